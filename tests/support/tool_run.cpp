/*
 * Runs a program through the shell with its two output streams redirected to files in the folder,
 * then reads those files back beside the exit status.
 */
#include "support/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kanvik::test {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ToolResult RunTool(const std::string& program, const std::filesystem::path& folder, const std::string& arguments,
                   const std::string& wrapper) {
  const std::string command = "cd '" + folder.string() + "' && timeout 60 " + wrapper + " '" + program + "' " +
                              arguments + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  // A run ended by a signal has no exit status, so -1 stands in.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(folder / "out.txt"), FileText(folder / "err.txt")};
}

}  // namespace kanvik::test
