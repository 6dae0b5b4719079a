#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/photo_dialog.h"
#include "raster/picture.h"
#include "scheme/engine.h"
#include "scheme/pattern.h"

class QWidget;

namespace kanvik {

/// A file read for the open flow: the pattern made of it, and the picture it was built from.
struct OpenedPicture {
  Pattern pattern;
  Picture picture;
  Engine::SymbolSource symbols = Engine::SymbolSource::Kept;
  /// What an OXS pattern held that could not be kept, one line a kind.
  std::vector<std::string> dropped{};
};

/// The window's open flow after the file dialog, through the open plan both programs share
/// (intake/open_plan.h), the file read once. A BMP (or an icon or metafile) and an OXS pattern
/// are taken as they are; a photo (PNG, JPEG, GIF, WebP) goes to the photo dialog, which starts
/// from `settings` and updates them when accepted. A file refused as it is (more than 32
/// colours, or a BMP over 500 x 500) shows the refusal and then the photo dialog too; an OXS
/// pattern keeps its title, author, copyright and cloth there, as the tool keeps them. A
/// cancelled dialog gives nothing and changes nothing. Throws the readers' errors.
std::optional<OpenedPicture> ReadPictureToOpen(const std::string& fileName, PhotoSettings& settings, QWidget* parent);

}  // namespace kanvik
