#pragma once

#include <utility>

#include "raster/picture.h"
#include "scheme/engine.h"
#include "threads/pattern_threads.h"

namespace kanvik::test {

/// Opens a picture as both programs open one taken as it is: the pattern names each colour by
/// its nearest DMC thread.
inline OpenSummary OpenWithThreads(Engine& engine, Picture picture) {
  Pattern pattern = PatternOf(picture, ThreadSelection(DmcRange()));
  return engine.Open(std::move(pattern), std::move(picture));
}

}  // namespace kanvik::test
