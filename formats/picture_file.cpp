#include "formats/picture_file.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/bmp_reader.h"
#include "formats/byte_cursor.h"
#include "formats/file_read.h"
#include "formats/gif_reader.h"
#include "formats/icon_file.h"
#include "formats/inputs.h"
#include "formats/jpeg_reader.h"
#include "formats/metafile.h"
#include "formats/png_reader.h"
#include "formats/webp_reader.h"
#include "raster/error.h"

namespace kanvik {
namespace {

// A 500 x 500 picture needs about 1 MB at 32 bits per pixel; nothing a reader takes needs
// more than this, and a decoder that wants bytes past it reports the file as cut short.
constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
// Read up to the photo limits, the largest file that needs every byte is an uncompressed BMP
// of 64 megapixels at 32 bits: 256 MiB and its headers. Compressed photos are far smaller.
constexpr std::size_t kMaxPhotoFileBytes = (std::size_t{256} << 20) + (std::size_t{64} << 10);

}  // namespace

std::string PictureExtension(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view extension = fileName.substr(dot + 1);
  // The last dot of charts.old/rose belongs to a folder name, so that file has no extension.
  if (extension.find_first_of("\\/:") != std::string_view::npos) return {};
  return std::string(extension);
}

PictureKind KindForName(std::string_view fileName) {
  const Input* input = InputForName(fileName);
  if (input == nullptr || !input->reader)
    throw Error(FormatMessage("Unknown picture file extension (.%s)", PictureExtension(fileName)));
  return *input->reader;
}

bool IsPhotoKind(PictureKind kind) {
  const std::span<const Input> inputs = Inputs();
  return std::any_of(inputs.begin(), inputs.end(),
                     [kind](const Input& input) { return input.reader == kind && input.kind == InputKind::Photo; });
}

// photoLimits raises the limits for every kind, icons and metafiles included, and through
// MaxPictureFileBytes the byte cap with them.
PictureLimits LimitsFor(PictureKind kind, const ReadOptions& options) {
  return IsPhotoKind(kind) || options.photoLimits ? kPhotoLimits : kSchemeLimits;
}

Picture DecodePictureWithin(std::span<const std::uint8_t> bytes, PictureKind kind, const PictureLimits& limits,
                            const ReadOptions& options) {
  switch (kind) {
    case PictureKind::Bitmap:
      return DecodeBmp(bytes, limits);
    case PictureKind::Icon:
      CheckIconFile(bytes);
      return {};
    case PictureKind::Metafile:
      CheckMetafile(bytes);
      return {};
    case PictureKind::Png:
      return DecodePng(bytes, limits);
    case PictureKind::Jpeg:
      return DecodeJpeg(bytes, limits, {options.minWidth, options.minHeight, options.minLongSide});
    case PictureKind::Gif:
      return DecodeGif(bytes, limits);
    case PictureKind::Webp:
      return DecodeWebp(bytes, limits);
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

Picture DecodePicture(std::span<const std::uint8_t> bytes, PictureKind kind, const ReadOptions& options) {
  return DecodePictureWithin(bytes, kind, LimitsFor(kind, options), options);
}

std::size_t MaxPictureFileBytes(PictureKind kind, const ReadOptions& options) {
  // kSchemeLimits has exactly kMaxPictureSide, so it fails the strict comparison and gets 32 MiB;
  // kPhotoLimits, at 16384 a side, gets 256 MiB plus 64 KiB.
  return LimitsFor(kind, options).maxSide > kMaxPictureSide ? kMaxPhotoFileBytes : kMaxFileBytes;
}

std::vector<std::uint8_t> LoadPictureBytes(const std::string& fileName, PictureKind kind, const ReadOptions& options) {
  return LoadFileBytes(fileName, MaxPictureFileBytes(kind, options));
}

Picture LoadPictureFile(const std::string& fileName, const ReadOptions& options) {
  // The kind is settled first, so an unknown extension throws before the file is read. Content
  // plays no part in the choice: a PNG named .jpg goes to the JPEG decoder.
  const PictureKind kind = KindForName(fileName);
  return DecodePicture(LoadPictureBytes(fileName, kind, options), kind, options);
}

}  // namespace kanvik
