#include "formats/jpeg_reader.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <array>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "formats/byte_cursor.h"
#include "formats/exif_orientation.h"
#include "formats/file_system.h"
#include "formats/photo_pixels.h"
#include "raster/error.h"

namespace kanvik {
namespace {

constexpr const char* kNotValid = "JPEG image is not valid";

// Real progressive files have about ten scans; a file of thousands of tiny scans is only slow.
constexpr int kMaxScans = 256;

// Above the whole-picture coefficient buffers that the stated size needs, what libjpeg may
// take for its working buffers.
constexpr long kWorkingMemory = 16L << 20;

// Why decoding stopped: the library's error (or a warning that spoils the pixels) is turned
// into a jump back to the guarded step, which throws this program's message from C++ code.
struct Failure {
  const char* message = nullptr;
  bool overLimit = false;
};

struct ErrorManager {
  jpeg_error_mgr library{};
  std::jmp_buf jump{};
  Failure failure;
};

ErrorManager& ErrorsOf(j_common_ptr info) {
  // The library's error manager is the first member of ErrorManager.
  return *reinterpret_cast<ErrorManager*>(info->err);
}

[[noreturn]] void Stop(j_common_ptr info, Failure failure) {
  ErrorsOf(info).failure = failure;
  std::longjmp(ErrorsOf(info).jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info) {
  switch (info->err->msg_code) {
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
      Stop(info, {kStreamReadError});
    case JERR_IMAGE_TOO_BIG:
      Stop(info, {nullptr, true});
    default:
      Stop(info, {kNotValid});
  }
}

// Warnings that leave every pixel as the file means it are let pass; a file that ends early is
// cut short; any other warning is corrupt data that libjpeg would paper over with grey.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  switch (info->err->msg_code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_JFIF_MAJOR:
      return;
    case JWRN_JPEG_EOF:
      Stop(info, {kStreamReadError});
    default:
      Stop(info, {kNotValid});
  }
}

void OnProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) Stop(info, {kNotValid});
}

// A file read as the decoder goes: the library's source manager (first, so that the library's
// pointer to it is one to this) over a buffer of the file's next bytes, at most `left` more.
struct FileSource {
  jpeg_source_mgr manager{};
  std::FILE* file = nullptr;
  std::size_t left = 0;
  std::array<JOCTET, std::size_t{64} << 10> buffer{};
};

FileSource& SourceOf(j_decompress_ptr info) { return *reinterpret_cast<FileSource*>(info->src); }

void StartFile(j_decompress_ptr) {}
void EndFile(j_decompress_ptr) {}

// The file's next bytes; at its end (or past the bytes allowed) the library is handed an end
// marker with its warning, which stops decoding as a file cut short, as a file held in memory is.
boolean FillFromFile(j_decompress_ptr info) {
  FileSource& source = SourceOf(info);
  const std::size_t wanted = std::min(source.buffer.size(), source.left);
  const std::size_t read = wanted == 0 ? 0 : std::fread(source.buffer.data(), 1, wanted, source.file);
  source.left -= read;
  if (read == 0) {
    WARNMS(info, JWRN_JPEG_EOF);
    source.buffer[0] = 0xFF;
    source.buffer[1] = JPEG_EOI;
    source.manager.bytes_in_buffer = 2;
  } else {
    source.manager.bytes_in_buffer = read;
  }
  source.manager.next_input_byte = source.buffer.data();
  return TRUE;
}

void SkipInFile(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& manager = *info->src;
  auto remaining = static_cast<std::size_t>(count);
  while (remaining > manager.bytes_in_buffer) {
    remaining -= manager.bytes_in_buffer;
    FillFromFile(info);
  }
  manager.next_input_byte += remaining;
  manager.bytes_in_buffer -= remaining;
}

// The library's decompressor with its error and progress hooks; destroyed however decoding ends.
class Decompressor {
 public:
  Decompressor(std::span<const std::uint8_t> file, const PictureLimits& limits) : limits_(limits) {
    Create([&] { jpeg_mem_src(&info_, file.data(), static_cast<unsigned long>(file.size())); });
  }
  Decompressor(const JpegStream& stream, const PictureLimits& limits)
      : limits_(limits), source_(std::make_unique<FileSource>()) {
    source_->manager.init_source = StartFile;
    source_->manager.fill_input_buffer = FillFromFile;
    source_->manager.skip_input_data = SkipInFile;
    source_->manager.resync_to_restart = jpeg_resync_to_restart;
    source_->manager.term_source = EndFile;
    source_->file = stream.file;
    source_->left = stream.maxBytes;
    Create([&] { info_.src = &source_->manager; });
  }
  ~Decompressor() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct& Info() { return info_; }

  // Runs a step of library calls. The step holds nothing that needs destroying: a jump out of
  // the library lands here, in a frame that is still live, and leaves as a C++ exception.
  template <typename Step>
  void Guarded(const Step& step) {
    if (setjmp(errors_.jump) != 0) {
      const Failure failure = errors_.failure;
      if (failure.overLimit) throw OverLimitError(limits_.message);
      throw Error(failure.message);
    }
    step();
  }

 private:
  template <typename SetSource>
  void Create(const SetSource& setSource) {
    info_.err = jpeg_std_error(&errors_.library);
    errors_.library.error_exit = OnError;
    errors_.library.emit_message = OnMessage;
    progress_.progress_monitor = OnProgress;
    // The destructor does not run for a constructor that throws, so a failure after the
    // decompressor exists (an empty file refused by jpeg_mem_src) destroys it here.
    try {
      Guarded([&] {
        jpeg_create_decompress(&info_);
        created_ = true;
        info_.progress = &progress_;
        setSource();
        jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
      });
    } catch (...) {
      if (created_) jpeg_destroy_decompress(&info_);
      throw;
    }
  }

  PictureLimits limits_;
  ErrorManager errors_;
  jpeg_progress_mgr progress_{};
  jpeg_decompress_struct info_{};
  std::unique_ptr<FileSource> source_;
  bool created_ = false;
};

int OrientationOf(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    const std::span<const std::uint8_t> data(marker->data, marker->data_length);
    if (marker->marker == JPEG_APP0 + 1 && IsExifBlock(data)) return ExifOrientation(data);
  }
  return 1;
}

// The whole-picture coefficient buffers a progressive file needs: 64 coefficients of 2 bytes for
// each block of each component.
long CoefficientBytes(const jpeg_decompress_struct& info) {
  long bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const long rows = (static_cast<long>(component.height_in_blocks) + component.v_samp_factor - 1) /
                      component.v_samp_factor * component.v_samp_factor;
    bytes += static_cast<long>(component.width_in_blocks) * rows * static_cast<long>(sizeof(JBLOCK));
  }
  return bytes;
}

// The 8 x 8 blocks of all the picture's components.
std::uint64_t BlocksOf(const jpeg_decompress_struct& info) {
  std::uint64_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c)
    blocks += std::uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
  return blocks;
}

// Every block of every component carries a Huffman-coded DC value of at least one bit, so a
// file of fewer bits than blocks cannot hold its picture: it is refused as cut before the
// picture's memory is taken. (Arithmetic coding can take less than a bit.)
void CheckFileCanHoldPicture(std::uint64_t fileBytes, const jpeg_decompress_struct& info) {
  if (!info.arith_code && fileBytes * 8 < BlocksOf(info)) throw Error(kStreamReadError);
}

// Photoshop and most others write CMYK inverted (0 = full ink) and mark it with an Adobe
// marker; without one the values are plain inks.
Colour FromInks(const std::uint8_t* cmyk, bool inverted) {
  const auto paper = [&](int i) { return inverted ? unsigned{cmyk[i]} : 255U - cmyk[i]; };
  const unsigned black = paper(3);
  const auto channel = [&](int i) { return static_cast<std::uint8_t>((paper(i) * black + 127) / 255); };
  return MakeColour(channel(0), channel(1), channel(2));
}

void ChooseOutput(jpeg_decompress_struct& info) {
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      info.out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      info.out_color_space = JCS_CMYK;
      break;
    default:
      info.out_color_space = JCS_EXT_RGBX;
      break;
  }
}

// RGBX rows lie in the picture's own storage: on a little-endian machine each pixel already
// reads as 0xXXBBGGRR and only its fourth byte is cleared.
void ConvertRgbxInPlace(Colour* row, std::size_t width) {
  if constexpr (std::endian::native == std::endian::little) {
    for (std::size_t x = 0; x < width; ++x) row[x] &= 0x00FFFFFF;
  } else {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
    for (std::size_t x = 0; x < width; ++x) row[x] = MakeColour(bytes[4 * x], bytes[4 * x + 1], bytes[4 * x + 2]);
  }
}

void ConvertRow(const jpeg_decompress_struct& info, const std::uint8_t* samples, Colour* out) {
  const std::size_t width = info.output_width;
  switch (info.out_color_space) {
    case JCS_GRAYSCALE:
      for (std::size_t x = 0; x < width; ++x) out[x] = MakeColour(samples[x], samples[x], samples[x]);
      break;
    case JCS_CMYK:
      for (std::size_t x = 0; x < width; ++x) out[x] = FromInks(samples + 4 * x, info.saw_Adobe_marker != 0);
      break;
    default:
      ConvertRgbxInPlace(out, width);
      break;
  }
}

// The header read and checked against the limits and the file's length.
void ReadHeader(Decompressor& decompressor, std::uint64_t fileBytes, const PictureLimits& limits) {
  jpeg_decompress_struct& info = decompressor.Info();
  decompressor.Guarded([&] { jpeg_read_header(&info, TRUE); });
  CheckPictureSize(info.image_width, info.image_height, limits);
  CheckFileCanHoldPicture(fileBytes, info);
}

// What a stream may still give: the rest of its file, within the bytes allowed.
std::uint64_t BytesLeftIn(const JpegStream& stream) {
  return std::min<std::uint64_t>(kanvik::BytesLeftIn(stream.file).value_or(stream.maxBytes), stream.maxBytes);
}

JpegSize ShownSize(Decompressor& decompressor, std::uint64_t fileBytes, const PictureLimits& limits) {
  ReadHeader(decompressor, fileBytes, limits);
  const jpeg_decompress_struct& info = decompressor.Info();
  const int width = static_cast<int>(info.image_width);
  const int height = static_cast<int>(info.image_height);
  return SwapsSides(OrientationOf(info)) ? JpegSize{height, width} : JpegSize{width, height};
}

Picture Decode(Decompressor& decompressor, std::uint64_t fileBytes, const PictureLimits& limits,
               const JpegScaling& least) {
  jpeg_decompress_struct& info = decompressor.Info();
  ReadHeader(decompressor, fileBytes, limits);

  const int orientation = OrientationOf(info);
  const bool swapped = SwapsSides(orientation);
  info.scale_num = 1;
  const JpegScaling stored{swapped ? least.minHeight : least.minWidth, swapped ? least.minWidth : least.minHeight,
                           least.minLongSide};
  info.scale_denom = JpegScaleDenominator(info.image_width, info.image_height, stored);
  ChooseOutput(info);
  info.mem->max_memory_to_use = CoefficientBytes(info) + kWorkingMemory;
  decompressor.Guarded([&] { jpeg_start_decompress(&info); });

  Picture picture = FilledPicture(static_cast<int>(info.output_width), static_cast<int>(info.output_height), kBlack);
  // RGB rows are decoded straight into the picture (4 bytes a pixel) and converted in place;
  // grey and CMYK rows go through one row of their own.
  std::vector<std::uint8_t> samples(
      info.out_color_space == JCS_EXT_RGBX ? 0 : static_cast<std::size_t>(info.output_width) * info.output_components);
  decompressor.Guarded([&] {
    while (info.output_scanline < info.output_height) {
      Colour* out = picture.pixels.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width;
      JSAMPROW row = samples.empty() ? reinterpret_cast<JSAMPROW>(out) : samples.data();
      if (jpeg_read_scanlines(&info, &row, 1) != 1) Stop(reinterpret_cast<j_common_ptr>(&info), {kStreamReadError});
      ConvertRow(info, row, out);
    }
  });
  // Not finished: once the last row is decoded the picture is whole, and what follows is not read.
  return Oriented(std::move(picture), orientation);
}

}  // namespace

unsigned JpegScaleDenominator(unsigned width, unsigned height, const JpegScaling& least) {
  if (least.minWidth <= 0 && least.minHeight <= 0 && least.minLongSide <= 0) return 1;
  for (unsigned denominator = 8; denominator > 1; denominator /= 2) {
    const auto scaledWidth = (width + denominator - 1) / denominator;
    const auto scaledHeight = (height + denominator - 1) / denominator;
    if (scaledWidth >= static_cast<unsigned>(std::max(least.minWidth, 0)) &&
        scaledHeight >= static_cast<unsigned>(std::max(least.minHeight, 0)) &&
        std::max(scaledWidth, scaledHeight) >= static_cast<unsigned>(std::max(least.minLongSide, 0)))
      return denominator;
  }
  return 1;
}

JpegSize ReadJpegSize(std::span<const std::uint8_t> file, const PictureLimits& limits) {
  Decompressor decompressor(file, limits);
  return ShownSize(decompressor, file.size(), limits);
}

JpegSize ReadJpegSize(const JpegStream& stream, const PictureLimits& limits) {
  Decompressor decompressor(stream, limits);
  return ShownSize(decompressor, BytesLeftIn(stream), limits);
}

Picture DecodeJpeg(std::span<const std::uint8_t> file, const PictureLimits& limits, const JpegScaling& least) {
  Decompressor decompressor(file, limits);
  return Decode(decompressor, file.size(), limits, least);
}

Picture DecodeJpeg(const JpegStream& stream, const PictureLimits& limits, const JpegScaling& least) {
  Decompressor decompressor(stream, limits);
  return Decode(decompressor, BytesLeftIn(stream), limits, least);
}

}  // namespace kanvik
