#include "formats/picture_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "formats/bmp_reader.h"
#include "formats/byte_cursor.h"
#include "formats/file_system.h"
#include "formats/icon_file.h"
#include "formats/metafile.h"
#include "raster/error.h"

namespace kanvik {
namespace {

// A 500 x 500 picture needs about 1 MB at 32 bits per pixel; nothing a reader takes needs
// more than this, and a decoder that wants bytes past it reports the file as cut short.
constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::vector<std::uint8_t> ReadAtMost(std::FILE* in, std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < limit && !std::feof(in) && !std::ferror(in)) {
    const std::size_t start = bytes.size();
    bytes.resize(start + std::min(kReadChunk, limit - start));
    bytes.resize(start + std::fread(bytes.data() + start, 1, bytes.size() - start, in));
  }
  if (std::ferror(in)) throw Error(kStreamReadError, SystemReason(errno));
  return bytes;
}

}  // namespace

std::string PictureExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view extension = fileName.substr(dot + 1);
  if (extension.find_first_of("\\/:") != std::string_view::npos) return {};
  return std::string(extension);
}

PictureKind KindForName(std::string_view fileName) {
  const std::string extension = PictureExtension(fileName);
  if (SameLetters(extension, "bmp")) return PictureKind::Bitmap;
  if (SameLetters(extension, "ico")) return PictureKind::Icon;
  if (SameLetters(extension, "emf") || SameLetters(extension, "wmf")) return PictureKind::Metafile;
  throw Error(FormatMessage("Unknown picture file extension (.%s)", extension));
}

Picture DecodePicture(std::span<const std::uint8_t> bytes, PictureKind kind) {
  switch (kind) {
    case PictureKind::Bitmap:
      return DecodeBmp(bytes);
    case PictureKind::Icon:
      CheckIconFile(bytes);
      return {};
    case PictureKind::Metafile:
      CheckMetafile(bytes);
      return {};
  }
  return {};
}

Picture LoadPictureFile(const std::string& fileName) {
  const PictureKind kind = KindForName(fileName);
  // Only a regular file is read: a FIFO or a device named *.bmp would block the open or the read.
  std::string reason;
  const FileHandle in = OpenRegularFileForReading(fileName, reason);
  if (!in) throw Error(FormatMessage("Cannot open file %s", fileName), reason);
  return DecodePicture(ReadAtMost(in.get(), kMaxFileBytes), kind);
}

}  // namespace kanvik
