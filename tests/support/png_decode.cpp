/*
 * Decodes a PNG held in memory with libspng and copies it into plain colours. The result is filled
 * in only after decoding has succeeded, so a failure at any step returns the default one: no
 * pixels and colour type -1.
 */
#include "support/png_decode.h"

#include <spng.h>

#include <cstddef>
#include <memory>

namespace kanvik::test {

DecodedPng DecodePng(const std::vector<std::uint8_t>& png) {
  const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), &spng_ctx_free);
  spng_ctx* ctx = context.get();
  DecodedPng decoded;
  spng_ihdr header{};
  std::size_t size = 0;
  if (spng_set_png_buffer(ctx, png.data(), png.size()) != 0 || spng_get_ihdr(ctx, &header) != 0 ||
      spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) != 0)
    return decoded;
  std::vector<std::uint8_t> rgb(size);
  if (spng_decode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_RGB8, 0) != 0) return decoded;
  decoded.width = static_cast<int>(header.width);
  decoded.height = static_cast<int>(header.height);
  // The type stored in the file; the pixels are converted to RGB whatever it is.
  decoded.colourType = header.color_type;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    decoded.pixels.push_back(MakeColour(rgb[i], rgb[i + 1], rgb[i + 2]));
  return decoded;
}

}  // namespace kanvik::test
