/*
 * Asks the file system whether two names are one file, then falls back to comparing their resolved
 * paths.
 */
#include "formats/same_file.h"

#include <filesystem>
#include <system_error>

namespace kanvik {
namespace {

namespace fs = std::filesystem;

fs::path Resolved(const fs::path& name) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(name, error), error);
  // When links cannot be resolved, "." and ".." are still removed from the text.
  return error ? fs::absolute(name, error).lexically_normal() : resolved;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return Resolved(a) == Resolved(b);
}

}  // namespace kanvik
