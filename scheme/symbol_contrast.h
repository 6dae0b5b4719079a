#pragma once

#include <array>

#include "glyphs/symbol_assignment.h"
#include "scheme/picture_model.h"

namespace kanvik {

/// How many cell edges each pair of palette entries shares (4-neighbour), symmetric, with
/// nothing on the diagonal.
using EntryContacts = std::array<std::array<long, kPaletteSize>, kPaletteSize>;

/// The cell edges between every two entries, counted in one pass over the grid.
EntryContacts CountContacts(const PictureModel& model);

/// True for two different symbols a reader takes for one another on a printed chart: two of
/// one family (the open, half and filled variants of a shape, the small sparse marks), two
/// whose ink, softened as the eye sees it at chart size, overlaps by 60 % or more, or one whose
/// ink lies inside the other's (| inside ||, - inside =, / inside //, the diamond inside the
/// circle).
bool LookAlike(int a, int b);

/// How alike symbols Ka and Kb look, as an integer cost: the overlap of their softened ink
/// (0 to 100), plus 1000 for a look-alike pair.
int SymbolLikeness(int a, int b);

/// Exchanges the symbols of the entries so that colours whose cells touch show symbols as
/// unlike as possible, each pair weighted by the cell edges it shares. The entry showing the
/// blank keeps it. The same model and assignment give the same result everywhere.
void ChooseReadableSymbols(const PictureModel& model, SymbolAssignment& symbols);

/// The share (0 to 1) of the cell edges between two different colours whose symbols look
/// alike; 0 when no two colours touch.
double LookAlikeShare(const PictureModel& model, const SymbolAssignment& symbols);

}  // namespace kanvik
