#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "raster/picture.h"

namespace kanvik::test {

/// Letters standing for colours in picture art.
using Legend = std::map<char, Colour>;

/// Compares a whole picture with rows of letters, top row first, each letter a colour of the
/// legend; names the first wrong pixel and shows the picture as read.
testing::AssertionResult PictureIs(const Picture& picture, const std::vector<std::string>& art, const Legend& legend);

}  // namespace kanvik::test
