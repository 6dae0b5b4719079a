#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kanvik {

/// A rectangle of pixels or cells: columns x to x + width - 1, rows y to y + height - 1.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

/// A rectangle whose cells share one key.
struct KeyedRect {
  int key = 0;
  Rect rect;
  bool operator==(const KeyedRect&) const = default;
};

/// Cuts `area` into rectangles of one key each: each row's runs of a key, a run merged into the
/// rectangle ending on the row above when that one starts at the same column with the same
/// width and key. Cells whose key is below 0 belong to no rectangle; together the rectangles
/// cover every other cell once. They come in the order of their first runs, row by row.
/// `keyAt(x, y)` gives the key of a cell of the area.
template <typename KeyAt>
std::vector<KeyedRect> RunRects(const Rect& area, KeyAt keyAt) {
  std::vector<KeyedRect> rects;
  // The rectangle that ends on the row above and starts at each column, or -1.
  std::vector<int> openAt(static_cast<std::size_t>(area.width > 0 ? area.width : 0), -1);
  std::vector<int> nextAt(openAt.size(), -1);
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::fill(nextAt.begin(), nextAt.end(), -1);
    int c = 0;
    while (c < area.width) {
      const int key = keyAt(area.x + c, y);
      const int first = c;
      while (c < area.width && keyAt(area.x + c, y) == key) ++c;
      if (key < 0) continue;
      const int open = openAt[static_cast<std::size_t>(first)];
      int index = open;
      if (open >= 0 && rects[static_cast<std::size_t>(open)].key == key &&
          rects[static_cast<std::size_t>(open)].rect.width == c - first) {
        ++rects[static_cast<std::size_t>(open)].rect.height;
      } else {
        index = static_cast<int>(rects.size());
        rects.push_back({key, {area.x + first, y, c - first, 1}});
      }
      nextAt[static_cast<std::size_t>(first)] = index;
    }
    std::swap(openAt, nextAt);
  }
  return rects;
}

}  // namespace kanvik
