#include "formats/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "formats/byte_cursor.h"
#include "formats/file_system.h"
#include "raster/error.h"

namespace kanvik {
namespace {

constexpr std::size_t kReadChunk = std::size_t{64} << 10;

// sizeHint (the file's size, when known) spares the regrowth of a large file's buffer.
std::vector<std::uint8_t> ReadAtMost(std::FILE* in, std::size_t limit, std::uintmax_t sizeHint) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(sizeHint, limit)));
  while (bytes.size() < limit && !std::feof(in) && !std::ferror(in)) {
    const std::size_t start = bytes.size();
    bytes.resize(start + std::min(kReadChunk, limit - start));
    bytes.resize(start + std::fread(bytes.data() + start, 1, bytes.size() - start, in));
  }
  if (std::ferror(in)) throw Error(kStreamReadError, SystemReason(errno));
  return bytes;
}

}  // namespace

FileHandle OpenFileForReading(const std::string& fileName) {
  std::string reason;
  FileHandle in = OpenRegularFileForReading(fileName, reason);
  if (!in) throw Error(FormatMessage("Cannot open file %s", fileName), reason);
  return in;
}

std::vector<std::uint8_t> LoadFileBytes(const std::string& fileName, std::size_t limit) {
  const FileHandle in = OpenFileForReading(fileName);
  // The size is only a hint: it may be unknown (then -1, taken as 0) or change while reading.
  std::error_code noSize;
  const std::uintmax_t size = std::filesystem::file_size(fileName, noSize);
  return ReadAtMost(in.get(), limit, noSize ? 0 : size);
}

}  // namespace kanvik
