#pragma once

#include <filesystem>
#include <string>

namespace kanvik::test {

/// What a run of a program gave: its exit status and what it wrote to each stream.
struct ToolResult {
  int exitCode;
  std::string out;
  std::string err;
};

/// The whole content of a file; empty when there is none.
std::string FileText(const std::filesystem::path& file);

/// Runs `program` with `arguments` (as a shell would split them) in `folder`, after `wrapper`
/// (a command that runs it, as another user say; none when empty), its output kept in out.txt and
/// err.txt there. A program that hangs (blocked on a FIFO, say) gives exit 124 after a minute
/// instead of stalling the test.
ToolResult RunTool(const std::string& program, const std::filesystem::path& folder, const std::string& arguments,
                   const std::string& wrapper = "");

}  // namespace kanvik::test
