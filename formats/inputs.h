#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "formats/picture_file.h"

namespace kanvik {

/// What a file of a type is before anything is asked of it.
enum class InputKind {
  AsItIs,  ///< a chart as it stands: a BMP, or an icon or metafile, which gives an empty picture
  Photo,   ///< a photo or drawing: reduced to thread colours unless it already is a chart
  Oxs,     ///< a pattern of the OXS exchange format, with its threads and its cloth
};

/// Which row of the input table a description is; each has an open-dialog filter of its own.
enum class InputType { Bitmap, Icon, EnhancedMetafile, Metafile, Png, Jpeg, Gif, Webp, Oxs };

/// One type of file the programs open, described once for both: the extensions that name it (in
/// any letter case), its kind and its reader.
struct Input {
  InputType type;
  std::array<std::string_view, 2> extensions;  ///< without the dot; the second empty for a type of one
  InputKind kind;
  /// The picture reader (see DecodePicture); none for an OXS pattern, which oxs_reader reads.
  std::optional<PictureKind> reader;
  /// Read only to be checked: the picture opened is empty (0 x 0).
  bool emptyPicture;

  /// The extensions that name the type.
  [[nodiscard]] std::span<const std::string_view> Extensions() const {
    return {extensions.data(), extensions[1].empty() ? 1U : 2U};
  }
};

/// Every type that can be opened, in the order the open dialog lists them: the bitmaps, icons
/// and metafiles first, then the photos and the OXS pattern.
std::span<const Input> Inputs();

/// The type a file name's extension names (PictureExtension, any letter case); none for any
/// other extension or none.
const Input* InputForName(std::string_view fileName);

/// InputForName, refusing any other extension with Error "Unknown picture file extension (.%s)"
/// (the extension as typed).
const Input& InputNamedBy(std::string_view fileName);

}  // namespace kanvik
