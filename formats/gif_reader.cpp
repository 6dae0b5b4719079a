#include "formats/gif_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "formats/byte_cursor.h"
#include "formats/photo_pixels.h"
#include "raster/error.h"

namespace kanvik {
namespace {

constexpr const char* kNotValid = "GIF image is not valid";

// The file as giflib reads it. giflib does not always tell a failed read from a bad field (a
// short screen descriptor is "no screen descriptor"), so a short read is remembered here.
struct Source {
  std::span<const std::uint8_t> file;
  std::size_t position = 0;
  bool cutShort = false;
};

int ReadFromSource(GifFileType* gif, GifByteType* out, int wanted) {
  Source& source = *static_cast<Source*>(gif->UserData);
  const std::size_t count = std::min(static_cast<std::size_t>(wanted), source.file.size() - source.position);
  if (count > 0) std::memcpy(out, source.file.data() + source.position, count);
  source.position += count;
  if (count < static_cast<std::size_t>(wanted)) source.cutShort = true;
  return static_cast<int>(count);
}

// giflib also reports some bad fields as failed reads, so only a short read is a cut file.
[[noreturn]] void Refuse(int error, const Source& source) {
  if (source.cutShort) throw Error(kStreamReadError);
  if (error == D_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
  throw Error(kNotValid);
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using Gif = std::unique_ptr<GifFileType, CloseGif>;

void Check(const Gif& gif, int status) {
  if (status == GIF_ERROR) Refuse(gif->Error, *static_cast<const Source*>(gif->UserData));
}

// The transparent colour index of a graphic control extension, when it holds one; the other
// extensions are skipped.
int ReadExtension(const Gif& gif, int transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  Check(gif, DGifGetExtension(gif.get(), &code, &block));
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock control{};
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
  }
  while (block != nullptr) Check(gif, DGifGetExtensionNext(gif.get(), &block));
  return transparent;
}

// The rows of an interlaced image in the order they are stored: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
std::vector<int> StoredRowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr std::array<int, 4> kStart = {0, 4, 2, 1};
  constexpr std::array<int, 4> kStep = {8, 8, 4, 2};
  for (std::size_t pass = 0; pass < kStart.size(); ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  return rows;
}

Picture ReadImage(const Gif& gif, int transparent) {
  Check(gif, DGifGetImageDesc(gif.get()));
  const GifImageDesc& image = gif->Image;
  if (image.Width < 1 || image.Height < 1 || image.Left < 0 || image.Top < 0 ||
      image.Left > gif->SWidth - image.Width || image.Top > gif->SHeight - image.Height)
    throw Error(kNotValid);
  const ColorMapObject* map = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
  if (map == nullptr) throw Error(kNotValid);

  Picture picture = FilledPicture(gif->SWidth, gif->SHeight, kWhite);
  std::vector<GifPixelType> row(static_cast<std::size_t>(image.Width));
  for (const int y : StoredRowOrder(image.Height, image.Interlace)) {
    Check(gif, DGifGetLine(gif.get(), row.data(), image.Width));
    Colour* out = picture.pixels.data() +
                  static_cast<std::size_t>(image.Top + y) * static_cast<std::size_t>(gif->SWidth) +
                  static_cast<std::size_t>(image.Left);
    for (std::size_t x = 0; x < row.size(); ++x) {
      const int index = row[x];
      if (index == transparent) continue;
      // An index past the colour table has no colour of its own: black, as in a BMP.
      const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
      out[x] = MakeColour(c.Red, c.Green, c.Blue);
    }
  }
  return picture;
}

}  // namespace

Picture DecodeGif(std::span<const std::uint8_t> file, const PictureLimits& limits) {
  Source source{file};
  int error = 0;
  const Gif gif(DGifOpen(&source, ReadFromSource, &error));
  if (!gif) Refuse(error, source);
  if (gif->SWidth < 1 || gif->SHeight < 1) throw Error(kNotValid);
  CheckPictureSize(static_cast<std::uint64_t>(gif->SWidth), static_cast<std::uint64_t>(gif->SHeight), limits);

  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    Check(gif, DGifGetRecordType(gif.get(), &record));
    switch (record) {
      case IMAGE_DESC_RECORD_TYPE:
        return ReadImage(gif, transparent);
      case EXTENSION_RECORD_TYPE:
        transparent = ReadExtension(gif, transparent);
        break;
      default:  // the end of the file before any image
        throw Error(kNotValid);
    }
  }
}

}  // namespace kanvik
