/*
 * Finds the input type a file name stands for by comparing its extension with one constant table;
 * the file itself is not opened. The lookup that returns null and the one that throws share a
 * single search, so they accept the same names.
 */
#include "formats/inputs.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "raster/error.h"

namespace kanvik {
namespace {

// Inputs() hands the rows out in this order, and a search by name stops at the first match, so an
// extension repeated in a later row would not be reached.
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
  // With both ends given, std::equal also compares lengths: "jpg" does not match "jpeg".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
    // the casts.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool Names(const Input& input, std::string_view extension) {
  const std::span<const std::string_view> names = input.Extensions();
  return std::any_of(names.begin(), names.end(), [extension](std::string_view name) { return SameLetters(name, extension); });
}

}  // namespace

std::span<const Input> Inputs() { return kInputs; }

const Input* InputForName(std::string_view fileName) {
  const std::string extension = PictureExtension(fileName);
  const auto found =
      std::find_if(kInputs.begin(), kInputs.end(), [&extension](const Input& input) { return Names(input, extension); });
  // Points into the constant table, so it stays valid and the caller must not free it.
  return found == kInputs.end() ? nullptr : &*found;
}

const Input& InputNamedBy(std::string_view fileName) {
  const Input* input = InputForName(fileName);
  if (input == nullptr) throw Error(FormatMessage("Unknown picture file extension (.%s)", PictureExtension(fileName)));
  return *input;
}

}  // namespace kanvik
