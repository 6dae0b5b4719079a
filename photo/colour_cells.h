#pragma once

#include <cstdint>
#include <vector>

#include "raster/colour.h"
#include "threads/colour_science.h"

namespace kanvik::photo {

/// One distinct colour of a picture and how many pixels have it.
struct ColourCount {
  Colour colour;
  std::int32_t count;
};

/// A picture's distinct colours in increasing order of their value, with their pixel counts, and
/// for each pixel the number of its colour.
struct CountedColours {
  std::vector<ColourCount> colours;
  std::vector<std::int32_t> colourOfPixel;
};

CountedColours CountColours(const std::vector<Colour>& pixels);

/// The picture's colours gathered into small boxes of RGB space, so that choosing threads compares
/// a few hundred cells with the threads rather than every distinct colour.
struct ColourCells {
  std::vector<Lab> centre;      ///< pixel-weighted mean CIELAB colour of each cell
  std::vector<double> weight;        ///< pixels in each cell
  std::vector<std::int32_t> cellOf;  ///< for each distinct colour, its cell
  /// Mean colours of boxes four times as wide as the cells' and more, down to the whole picture's:
  /// the medians of large groups of colours, which choices of few threads need, lie near them
  /// rather than near any one cell.
  std::vector<Lab> coarseCentres;
};

/// Gathers the colours into cells of 8 x 8 x 8 sRGB levels, or coarser ones when there would be more
/// than maxCells; cells are numbered in increasing order of their box.
ColourCells GatherCells(const std::vector<ColourCount>& colours, const std::vector<Lab>& labs, int maxCells);

}  // namespace kanvik::photo
