/*
 * Reads the header first, so a picture beyond the limits is refused before its pixels are
 * allocated, then decodes a still image straight into the picture's own storage and blends it onto
 * white. An animation goes through the demuxer instead, which gives the canvas size and the first
 * frame; that frame is decoded the same way, as a picture of its own, and copied to its place on a
 * white canvas.
 */
#include "formats/webp_reader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstddef>
#include <memory>

#include "formats/byte_cursor.h"
#include "formats/photo_pixels.h"
#include "raster/error.h"

namespace kanvik {
namespace {

constexpr const char* kNotValid = "WebP image is not valid";

// Only missing data counts as cut short; every other failure, running out of memory included, is
// reported as not valid.
void Check(VP8StatusCode status) {
  if (status == VP8_STATUS_OK) return;
  throw Error(status == VP8_STATUS_NOT_ENOUGH_DATA ? kStreamReadError : kNotValid);
}

// Decodes a still image (or one frame's bitstream) as R, G, B, A bytes into the picture's own
// storage, which has its size.
void DecodeInto(std::span<const std::uint8_t> bitstream, Picture& picture) {
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) throw Error(kNotValid);
  const std::span<std::uint8_t> bytes = PixelBytes(picture);
  config.output.colorspace = MODE_RGBA;
  // libwebp writes into the picture's bytes, so the stride must match its rows: 400 bytes for a
  // width of 100.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = bytes.data();
  config.output.u.RGBA.stride = 4 * picture.width;
  config.output.u.RGBA.size = bytes.size();
  const VP8StatusCode status = WebPDecode(bitstream.data(), bitstream.size(), &config);
  // Comes before Check, which may throw; external memory is left alone, so the pixels stay.
  WebPFreeDecBuffer(&config.output);
  Check(status);
  // A bitstream smaller than the picture would fit the buffer and decode without error, leaving
  // part of it unfilled.
  if (config.output.width != picture.width || config.output.height != picture.height) throw Error(kNotValid);
  CompositeRgbaOnWhite(picture);
}

struct DeleteDemuxer {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// An animation's first frame, drawn over a white canvas at its place.
Picture FirstFrame(std::span<const std::uint8_t> file, const PictureLimits& limits) {
  const WebPData data{file.data(), file.size()};
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  const std::unique_ptr<WebPDemuxer, DeleteDemuxer> demuxer(WebPDemuxPartial(&data, &state));
  if (state == WEBP_DEMUX_PARSE_ERROR || !demuxer) throw Error(kNotValid);
  if (state != WEBP_DEMUX_DONE) throw Error(kStreamReadError);
  const std::uint32_t width = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH);
  const std::uint32_t height = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT);
  CheckPictureSize(width, height, limits);

  WebPIterator frame{};
  // Frame numbers start at 1; 0 would ask for the last frame.
  if (WebPDemuxGetFrame(demuxer.get(), 1, &frame) == 0) throw Error(kNotValid);
  const std::unique_ptr<WebPIterator, decltype(&WebPDemuxReleaseIterator)> release(&frame, WebPDemuxReleaseIterator);
  // The demuxer has checked that the frame lies within the canvas.
  Picture piece = FilledPicture(frame.width, frame.height, kWhite);
  DecodeInto({frame.fragment.bytes, frame.fragment.size}, piece);
  Picture canvas = FilledPicture(static_cast<int>(width), static_cast<int>(height), kWhite);
  // The piece is already blended, so a plain copy does. On a canvas 100 wide, with offsets x 10
  // and y 5, its first pixel lands at 5 * 100 + 10 = 510.
  for (int y = 0; y < piece.height; ++y)
    for (int x = 0; x < piece.width; ++x)
      canvas
          .pixels[static_cast<std::size_t>(frame.y_offset + y) * width + static_cast<std::size_t>(frame.x_offset + x)] =
          piece.At(x, y);
  return canvas;
}

}  // namespace

Picture DecodeWebp(std::span<const std::uint8_t> file, const PictureLimits& limits) {
  if (file.empty()) throw Error(kStreamReadError);
  WebPBitstreamFeatures features;
  Check(WebPGetFeatures(file.data(), file.size(), &features));
  if (features.has_animation != 0) return FirstFrame(file, limits);
  CheckPictureSize(static_cast<std::uint64_t>(features.width), static_cast<std::uint64_t>(features.height), limits);
  Picture picture = FilledPicture(features.width, features.height, kWhite);
  DecodeInto(file, picture);
  return picture;
}

}  // namespace kanvik
