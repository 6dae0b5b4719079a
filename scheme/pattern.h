#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "glyphs/symbol_assignment.h"
#include "raster/colour.h"
#include "raster/picture.h"
#include "scheme/outline.h"
#include "scheme/picture_model.h"

namespace kanvik {

/// The symbol with no ink: its cells are the cloth, left unstitched.
constexpr int kBlankSymbol = 0;

/// How an entry's thread was chosen.
enum class ThreadSource {
  Nearest,    ///< the nearest thread to the entry's colour
  Reduction,  ///< chosen for the picture by the reduction to thread colours
  Hand,       ///< chosen by the stitcher
};

/// The thread an entry is stitched in, named as its maker names it.
struct PatternThread {
  std::string number;  ///< "310", "B5200", "Ecru"
  std::string name;
  Colour colour = kBlack;
  ThreadSource source = ThreadSource::Nearest;
  /// CIEDE2000 from the colour the entry stands for to the thread: the mean colour (taken in
  /// CIELAB) of the picture's own colours over the entry's stitches where the pattern keeps
  /// them, else the entry's colour. Far from 0 only when a thread nearer that colour could exist.
  double deltaE = 0;
  /// The mean over the entry's stitches of the CIEDE2000 from the picture's own colour there to
  /// the thread (the entry's colour where the picture is not kept): how far the stitches lie
  /// from the picture, variation inside the area included.
  double stitchDeltaE = 0;

  bool operator==(const PatternThread&) const = default;
};

/// The document every output is made from: what the stitcher will stitch, and nothing of how
/// the window shows it.
struct Pattern {
  PictureModel model;
  SymbolAssignment symbols;
  /// The cell edges framed by the last outline pass, as the scheme shows them; empty once the
  /// scheme has been redrawn without them.
  FrameLines frames;
  /// The threshold of the pass that drew `frames`: areas of more than this many cells.
  int frameThreshold = 0;
  /// The thread range's maker, "DMC"; empty until threads are chosen.
  std::string brand;
  /// The thread of each entry that occurs; none for unused entries.
  std::array<std::optional<PatternThread>, kPaletteSize> threads;
  /// The cloth's colour: the fabric the pattern is stitched on, white unless chosen (an OXS
  /// pattern's own). The look shows it between the stitches and the OXS file names it.
  Colour clothColour = kWhite;
  /// The entry whose cells are the cloth, left unstitched, or -1 when every entry is stitched.
  /// It is decided by colour when the picture is taken in (the entry within CIEDE2000 2 of the
  /// cloth's colour), or by the stitcher; never by the symbol the scheme shows for it.
  int clothEntry = -1;
  /// The picture at stitch size before it was reduced to thread colours; empty when the
  /// picture was opened as it is.
  Picture stitchPicture;
  /// The pattern's title (the picture's file name unless given), author and copyright line,
  /// for the PDF's headings and the OXS properties; author and copyright empty unless given.
  std::string title;
  std::string author;
  std::string copyright;

  int Columns() const { return model.lastColumn + 1; }
  int Rows() const { return model.lastRow + 1; }
  /// True when there is no cell to stitch (no picture, or an empty one).
  bool Empty() const { return Columns() <= 0 || Rows() <= 0; }
  /// The entry whose cells are the cloth, or -1.
  int ClothEntry() const { return clothEntry; }
  /// The colour of the cloth.
  Colour ClothColour() const { return clothColour; }
  /// The symbol each entry has on the printed chart (the PDF, the OXS, the thread list): the
  /// blank for the cloth's entry, whatever the scheme shows for it; for a stitched entry that the
  /// scheme shows blank, the first of the 32 symbols that no entry of the picture shows, or
  /// kExtraSymbol when all are taken; for every other entry the symbol the scheme shows.
  std::array<int, kPaletteSize> PrintedSymbols() const;
  /// The number of cells of each entry.
  std::array<long, kPaletteSize> CellsPerEntry() const;
};

}  // namespace kanvik
