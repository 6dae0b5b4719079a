#include "formats/picture_file.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <vector>

#include "formats/bmp_reader.h"
#include "formats/byte_cursor.h"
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

std::vector<std::uint8_t> ReadAtMost(std::ifstream& in, std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < limit && in) {
    const std::size_t start = bytes.size();
    bytes.resize(start + std::min(kReadChunk, limit - start));
    in.read(reinterpret_cast<char*>(bytes.data() + start), static_cast<std::streamsize>(bytes.size() - start));
    bytes.resize(start + static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw Error(kStreamReadError);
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
  std::error_code ignored;
  std::ifstream in;
  // A folder opens as a stream on some systems; it is no file to read.
  if (!std::filesystem::is_directory(fileName, ignored)) in.open(fileName, std::ios::binary);
  if (!in.is_open()) throw Error(FormatMessage("Cannot open file %s", fileName));
  return DecodePicture(ReadAtMost(in, kMaxFileBytes), kind);
}

}  // namespace kanvik
