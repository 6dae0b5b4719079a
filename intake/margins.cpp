#include "intake/margins.h"

#include <algorithm>
#include <cstddef>

#include "threads/colour_science.h"

namespace kanvik {
namespace {

// Tells cloth pixels from the others, remembering the last colour asked about: margins are
// mostly one colour, or a few colours in long runs.
class ClothTest {
 public:
  explicit ClothTest(Colour cloth) : cloth_(LabFromColour(cloth)) {}

  bool operator()(Colour colour) {
    if (colour != last_ || !known_) {
      last_ = colour;
      known_ = true;
      lastIsCloth_ = Ciede2000(LabFromColour(colour), cloth_) <= kClothDeltaE;
    }
    return lastIsCloth_;
  }

 private:
  Lab cloth_;
  Colour last_ = 0;
  bool known_ = false;
  bool lastIsCloth_ = false;
};

bool PlainRow(const Picture& picture, int y, int left, int right, ClothTest& isCloth) {
  for (int x = left; x < right; ++x)
    if (!isCloth(picture.At(x, y))) return false;
  return true;
}

bool PlainColumn(const Picture& picture, int x, int top, int bottom, ClothTest& isCloth) {
  for (int y = top; y < bottom; ++y)
    if (!isCloth(picture.At(x, y))) return false;
  return true;
}

// Where the first `end` pixels of a scaled side end at full size.
int UpTo(int end, unsigned denominator, int fullSide) {
  return std::min(static_cast<int>(static_cast<unsigned>(end) * denominator), fullSide);
}

}  // namespace

Rect PartWithoutPlainMargins(const ScaledPicture& measured, int fullWidth, int fullHeight,
                             const std::optional<Colour>& cloth) {
  const Rect whole = WholePicture(fullWidth, fullHeight);
  const Picture& picture = *measured.picture;
  if (!cloth || picture.Empty()) return whole;
  ClothTest isCloth(*cloth);
  int top = 0;
  int bottom = picture.height;
  while (top < bottom && PlainRow(picture, top, 0, picture.width, isCloth)) ++top;
  if (top == bottom) return whole;  // nothing but cloth: nothing to cut down to
  while (PlainRow(picture, bottom - 1, 0, picture.width, isCloth)) --bottom;
  int left = 0;
  int right = picture.width;
  // The rows cut are plain already; only the rows kept are looked at.
  while (PlainColumn(picture, left, top, bottom, isCloth)) ++left;
  while (PlainColumn(picture, right - 1, top, bottom, isCloth)) --right;
  const unsigned d = measured.denominator;
  const int x = UpTo(left, d, fullWidth);
  const int y = UpTo(top, d, fullHeight);
  return {x, y, UpTo(right, d, fullWidth) - x, UpTo(bottom, d, fullHeight) - y};
}

std::shared_ptr<const Picture> CutToPart(const ScaledPicture& scaled, int fullWidth, int fullHeight, Rect part) {
  const Picture& picture = *scaled.picture;
  if (part == WholePicture(fullWidth, fullHeight) || picture.Empty()) return scaled.picture;
  const auto d = static_cast<int>(scaled.denominator);
  const int left = std::min(part.x / d, picture.width);
  const int top = std::min(part.y / d, picture.height);
  const int right = std::clamp((part.x + part.width + d - 1) / d, left, picture.width);
  const int bottom = std::clamp((part.y + part.height + d - 1) / d, top, picture.height);
  auto cut = std::make_shared<Picture>();
  cut->width = right - left;
  cut->height = bottom - top;
  cut->pixels.reserve(static_cast<std::size_t>(cut->width) * static_cast<std::size_t>(cut->height));
  for (int y = top; y < bottom; ++y) {
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    cut->pixels.insert(cut->pixels.end(), row + left, row + right);
  }
  return cut;
}

}  // namespace kanvik
