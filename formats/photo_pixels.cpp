/*
 * Lets a decoder write RGBA bytes into a picture's own pixel storage, then turns them into Colours
 * there without a second buffer.
 */
#include "formats/photo_pixels.h"

#include <cstddef>
#include <vector>

namespace kanvik {

Picture FilledPicture(int width, int height, Colour fill) {
  return {width, height, std::vector<Colour>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)};
}

std::span<std::uint8_t> PixelBytes(Picture& picture) {
  return {reinterpret_cast<std::uint8_t*>(picture.pixels.data()), picture.pixels.size() * sizeof(Colour)};
}

void CompositeRgbaOnWhite(Picture& picture) {
  const std::span<std::uint8_t> bytes = PixelBytes(picture);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint8_t* rgba = bytes.data() + 4 * i;
    const unsigned alpha = rgba[3];
    // All four bytes are read before the assignment overwrites them. Black at alpha 128 becomes
    // 127 in each channel.
    picture.pixels[i] = MakeColour(OverWhite(rgba[0], alpha), OverWhite(rgba[1], alpha), OverWhite(rgba[2], alpha));
  }
}

}  // namespace kanvik
