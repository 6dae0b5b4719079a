// Decoding a 4000 x 3000 JPEG photo: in full, and scaled down by libjpeg's DCT scaling to the
// least size that still gives 150 (and 500) stitches across, beside djpeg decoding the same
// file in full (and scaled), each as a whole process, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "formats/picture_file.h"
#include "support/jpeg_writer.h"

namespace kanvik {
namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

// A photo-like picture: soft light over the whole frame, shapes with hard edges, and fine
// grain, so the file has the detail (about 2 bits a pixel at quality 90) of a real photo.
Picture SyntheticPhoto() {
  std::mt19937 random(11);
  Picture picture{kPhotoWidth, kPhotoHeight, {}};
  picture.pixels.reserve(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight);
  for (int y = 0; y < kPhotoHeight; ++y) {
    for (int x = 0; x < kPhotoWidth; ++x) {
      const int grain = static_cast<int>(random() % 24);
      const bool shape = ((x / 250) + (y / 190)) % 3 == 0;
      const int red = (x * 200 / kPhotoWidth) + grain + (shape ? 30 : 0);
      const int green = (y * 180 / kPhotoHeight) + grain;
      const int blue = shape ? 200 - grain : 60 + grain;
      picture.pixels.push_back(MakeColour(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                          static_cast<std::uint8_t>(blue)));
    }
  }
  return picture;
}

const std::vector<std::uint8_t>& PhotoFile() {
  static const std::vector<std::uint8_t> file =
      test::EncodeJpeg(SyntheticPhoto(), {.form = test::JpegForm::Baseline, .quality = 90, .subsampled = true});
  return file;
}

std::string PhotoPath() {
  static const std::string path = [] {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kanvik-bench-photo.jpg";
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(PhotoFile().data()), static_cast<std::streamsize>(PhotoFile().size()));
    return file.string();
  }();
  return path;
}

void BM_JpegDecode(benchmark::State& state) {
  const ReadOptions options{.minWidth = static_cast<int>(state.range(0))};
  PhotoFile();  // made once, before timing
  Picture picture;
  for (auto _ : state) {
    picture = DecodePicture(PhotoFile(), PictureKind::Jpeg, options);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.counters["width"] = picture.width;
  state.counters["height"] = picture.height;
  state.counters["file_bits_per_pixel"] =
      8.0 * static_cast<double>(PhotoFile().size()) / (static_cast<double>(kPhotoWidth) * kPhotoHeight);
}
// 0: the full 4000 x 3000; 150 and 500: the least DCT scaling keeping that width.
BENCHMARK(BM_JpegDecode)->Arg(0)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_DjpegProcess(benchmark::State& state) {
  if (std::system("command -v djpeg >/dev/null 2>&1") != 0) {
    state.SkipWithError("djpeg is not installed (libjpeg-turbo-progs)");
    return;
  }
  const std::string scale = state.range(0) == 1 ? "" : " -scale 1/" + std::to_string(state.range(0));
  const std::string command = "djpeg" + scale + " -outfile /dev/null '" + PhotoPath() + "'";  // made before timing
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
  }
}
// 1: the whole file in full, as the baseline; 8: scaled to 500 x 375, as the 150-stitch decode.
BENCHMARK(BM_DjpegProcess)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kanvik
