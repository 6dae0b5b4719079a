#pragma once

#include <optional>
#include <utility>

#include "raster/picture.h"
#include "scheme/engine.h"
#include "threads/cloth_entry.h"
#include "threads/pattern_threads.h"

namespace kanvik::test {

/// Opens a picture as both programs open a BMP taken as it is: the pattern names each colour by
/// its nearest DMC thread, and the cloth is the colour nearest `cloth` (white unless told).
inline OpenSummary OpenWithThreads(Engine& engine, Picture picture, std::optional<Colour> cloth = kWhite) {
  Pattern pattern = PatternOf(picture, ThreadSelection(DmcRange()));
  FindCloth(pattern, cloth);
  return engine.Open(std::move(pattern), std::move(picture));
}

}  // namespace kanvik::test
