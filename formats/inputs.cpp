#include "formats/inputs.h"

#include <algorithm>
#include <cctype>

#include "raster/error.h"

namespace kanvik {
namespace {

constexpr std::array kInputs{
    Input{InputType::Bitmap, {"bmp", ""}, InputKind::AsItIs, PictureKind::Bitmap, false},
    Input{InputType::Icon, {"ico", ""}, InputKind::AsItIs, PictureKind::Icon, true},
    Input{InputType::EnhancedMetafile, {"emf", ""}, InputKind::AsItIs, PictureKind::Metafile, true},
    Input{InputType::Metafile, {"wmf", ""}, InputKind::AsItIs, PictureKind::Metafile, true},
    Input{InputType::Png, {"png", ""}, InputKind::Photo, PictureKind::Png, false},
    Input{InputType::Jpeg, {"jpg", "jpeg"}, InputKind::Photo, PictureKind::Jpeg, false},
    Input{InputType::Gif, {"gif", ""}, InputKind::Photo, PictureKind::Gif, false},
    Input{InputType::Webp, {"webp", ""}, InputKind::Photo, PictureKind::Webp, false},
    Input{InputType::Oxs, {"oxs", ""}, InputKind::Oxs, std::nullopt, false},
};

bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::span<const Input> Inputs() { return kInputs; }

const Input* InputForName(std::string_view fileName) {
  const std::string extension = PictureExtension(fileName);
  for (const Input& input : kInputs) {
    const auto names = input.Extensions();
    if (std::any_of(names.begin(), names.end(), [&](std::string_view name) { return SameLetters(name, extension); }))
      return &input;
  }
  return nullptr;
}

const Input& InputNamedBy(std::string_view fileName) {
  const Input* input = InputForName(fileName);
  if (input == nullptr) throw Error(FormatMessage("Unknown picture file extension (.%s)", PictureExtension(fileName)));
  return *input;
}

}  // namespace kanvik
