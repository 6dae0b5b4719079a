/*
 * Encodes pictures as JPEG files in memory with libjpeg, and builds EXIF blocks to put in them.
 * EncodeJpeg sets up the compressor, lets Configure choose the colour space, sampling and scans,
 * then feeds it the rows that Samples has laid out. ComponentsOf gives the bytes per pixel to both
 * Configure and Samples, so the rows match what the compressor is told to read. A block from
 * ExifWithOrientation goes in through the app1 option.
 */
#include "support/jpeg_writer.h"

#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace kanvik::test {
namespace {

// The encoder's errors end the test program: these files are always well formed.
void FailEncoding(j_common_ptr info) {
  (*info->err->output_message)(info);
  // libjpeg relies on error_exit never returning; it would carry on in a broken state.
  std::abort();
}

int ComponentsOf(JpegForm form) {
  switch (form) {
    case JpegForm::Grey:
    case JpegForm::ManyScans:
      return 1;
    case JpegForm::AdobeCmyk:
    case JpegForm::AdobeYcck:
    case JpegForm::PlainCmyk:
      return 4;
    default:
      return 3;
  }
}

// Inks that print the colour: the paper left by the black ink, then by each colour ink.
std::array<std::uint8_t, 4> InksOf(Colour colour, bool inverted) {
  const std::array<unsigned, 3> rgb = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
  const unsigned blackPaper = std::max({rgb[0], rgb[1], rgb[2]});
  std::array<std::uint8_t, 4> paper{};
  // Each channel is scaled so that the largest becomes 255, rounded to nearest: (200, 100, 50)
  // gives paper 255, 128, 64 and black 200, or plain inks 0, 127, 191 and 55. Pure black would
  // divide by zero, so it gets no colour ink.
  for (std::size_t i = 0; i < 3; ++i)
    paper[i] = static_cast<std::uint8_t>(blackPaper == 0 ? 255 : (rgb[i] * 255 + blackPaper / 2) / blackPaper);
  paper[3] = static_cast<std::uint8_t>(blackPaper);
  if (!inverted)
    for (std::uint8_t& p : paper) p = static_cast<std::uint8_t>(255 - p);
  return paper;
}

std::vector<std::uint8_t> Samples(const Picture& picture, JpegForm form) {
  std::vector<std::uint8_t> samples;
  for (const Colour c : picture.pixels) {
    switch (ComponentsOf(form)) {
      case 1:
        samples.push_back(RedOf(c));
        break;
      case 4: {
        const auto inks = InksOf(c, form != JpegForm::PlainCmyk);
        samples.insert(samples.end(), inks.begin(), inks.end());
        break;
      }
      default:
        samples.insert(samples.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  }
  return samples;
}

// DC in five steps of one bit, then each of the 63 bands on its own in four: 257 scans.
std::vector<jpeg_scan_info> ManyScans() {
  constexpr int kFirstBit = 3;
  std::vector<jpeg_scan_info> scans;
  // The last two numbers are the bit position before and after the scan: a 0 before marks a first
  // scan, and each refinement must go down by exactly one bit.
  scans.push_back({1, {0, 0, 0, 0}, 0, 0, 0, kFirstBit + 1});
  for (int al = kFirstBit; al >= 0; --al) scans.push_back({1, {0, 0, 0, 0}, 0, 0, al + 1, al});
  for (int band = 1; band <= 63; ++band) {
    scans.push_back({1, {0, 0, 0, 0}, band, band, 0, kFirstBit});
    for (int al = kFirstBit - 1; al >= 0; --al) scans.push_back({1, {0, 0, 0, 0}, band, band, al + 1, al});
  }
  return scans;
}

void Configure(jpeg_compress_struct& info, const JpegOptions& options, std::vector<jpeg_scan_info>& scans) {
  switch (options.form) {
    case JpegForm::Grey:
    case JpegForm::ManyScans:
      info.in_color_space = JCS_GRAYSCALE;
      break;
    case JpegForm::AdobeCmyk:
    case JpegForm::AdobeYcck:
    case JpegForm::PlainCmyk:
      info.in_color_space = JCS_CMYK;
      break;
    default:
      info.in_color_space = JCS_RGB;
  }
  info.input_components = ComponentsOf(options.form);
  // Needs the input colour space set first, and resets other settings, so the changes below have
  // to come after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, options.quality, TRUE);
  if (options.form == JpegForm::AdobeYcck) jpeg_set_colorspace(&info, JCS_YCCK);
  if (options.form == JpegForm::PlainCmyk) info.write_Adobe_marker = FALSE;
  // Runs after the colour space is set, since that fills in sampling factors of its own. Doubling
  // only the first component both ways leaves one sample of the others to every four of it.
  for (int c = 0; c < info.num_components; ++c) {
    const bool full = !options.subsampled || c != 0;
    info.comp_info[c].h_samp_factor = full ? 1 : 2;
    info.comp_info[c].v_samp_factor = full ? 1 : 2;
  }
  if (options.form == JpegForm::Progressive) jpeg_simple_progression(&info);
  if (options.form == JpegForm::Arithmetic) info.arith_code = TRUE;
  info.restart_in_rows = options.restartRows;
  if (options.form == JpegForm::ManyScans) {
    // info keeps only a pointer to the scans, so the caller's vector must outlive the compression.
    scans = ManyScans();
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Picture& picture, const JpegOptions& options) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  errors.error_exit = FailEncoding;
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the output itself; buffer and size are final only after
  // jpeg_finish_compress, and the memory is the caller's to free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  std::vector<jpeg_scan_info> scans;
  Configure(info, options, scans);
  jpeg_start_compress(&info, TRUE);
  // Markers go in after the start and before the first row.
  if (!options.app1.empty())
    jpeg_write_marker(&info, JPEG_APP0 + 1, options.app1.data(), static_cast<unsigned>(options.app1.size()));
  std::vector<std::uint8_t> samples = Samples(picture, options.form);
  const auto rowSize = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(info.input_components);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = samples.data() + info.next_scanline * rowSize;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> file(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return file;
}

std::vector<std::uint8_t> ExifWithOrientation(int orientation, bool bigEndian) {
  std::vector<std::uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
      block.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  };
  block.insert(block.end(),
               {static_cast<std::uint8_t>(bigEndian ? 'M' : 'I'), static_cast<std::uint8_t>(bigEndian ? 'M' : 'I')});
  put(42, 2);
  // The offset counts from the byte order mark: 2 + 2 + 4 = 8.
  put(8, 4);       // the first directory follows the header
  put(1, 2);       // one entry
  put(0x0112, 2);  // orientation
  put(3, 2);       // SHORT
  put(1, 4);       // one value
  // A SHORT fills the first two bytes of the value field in both byte orders; one 4-byte put would
  // leave it in the last two when big-endian.
  put(static_cast<std::uint32_t>(orientation), 2);
  put(0, 2);  // the rest of the 4-byte value field
  put(0, 4);  // no next directory
  return block;
}

}  // namespace kanvik::test
