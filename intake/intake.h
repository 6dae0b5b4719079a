#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "intake/intake_picture.h"
#include "photo/photo_reduction.h"
#include "raster/colour.h"
#include "raster/picture.h"
#include "scheme/engine.h"
#include "scheme/pattern.h"
#include "threads/thread_range.h"

namespace kanvik {

/// How a picture is made into a pattern: its size in stitches and its reduction to threads.
/// Both programs take a picture in with these, so the same picture and settings give the
/// same pattern in each.
struct IntakeSettings {
  int width = 0;    ///< stitches across, 1 to 500; 0 = follow the height, or the default size
  int height = 0;   ///< rows of stitches likewise
  int colours = 0;  ///< reduce to at most this many colours, 1 to 32; 0 = keep the picture's own
  int minArea = 1;  ///< with colours: areas of fewer stitches take a neighbouring colour
  bool dither = false;
  /// The cloth the pattern is stitched on: a colour that costs no thread, white Aida unless
  /// chosen otherwise; none for a pattern stitched all over.
  std::optional<Colour> cloth = kWhite;
  /// The threads one has (indices into the thread range); empty for the whole range.
  std::vector<int> stash;
};

/// The side a picture that is not a chart yet is first fitted into.
constexpr int kDefaultStitchSide = 150;

/// The size in stitches: the sides asked for (a side not given follows the proportions of the
/// picture at full size); with neither, one stitch a pixel for a chart, else fitted into 150 x 150.
StitchSize IntakeStitchSize(IntakePicture& picture, int width, int height);

/// The picture at the given size in stitches: resized when the size differs from its own.
Picture SizedToStitches(const Picture& picture, StitchSize size);

/// What the reduction is asked for: the colours, clean-up and dithering, the cloth and the stash.
/// `colours` counts threads: with a cloth one colour more is asked for, which the cloth may take
/// (at most 32 in all); without one at most 31 threads, so that an entry is left for the blank.
ReductionSettings ReductionSettingsFor(const IntakeSettings& settings);

/// The reduction to thread colours the settings ask for (settings.colours above 0), through
/// `reduce` (ReduceToThreads, or a ReductionCache's Reduce): at most settings.colours threads
/// and the cloth. Should the colour meant for the cloth go to a thread, it is asked again
/// without it, so that the count of threads is the one asked for and no stitched colour has to
/// show the blank symbol.
template <typename Reduce>
Reduction ReduceKeepingTheBlank(const IntakeSettings& settings, Reduce&& reduce);

/// ReduceKeepingTheBlank through ReduceToThreads.
Reduction ReduceForIntake(const Picture& sized, const IntakeSettings& settings);

/// The threads the settings allow: the stash, or the whole range.
ThreadSelection SelectedThreads(const IntakeSettings& settings, const ThreadRange& range);

/// The pattern of a sized picture as it is, each colour named by its nearest thread among those
/// the settings allow, the cloth found by its colour. The symbols are left as they start.
Pattern PatternOfPicture(const Picture& sized, const IntakeSettings& settings);
/// PatternOfPicture for a chart that is not a BMP (a PNG or GIF, taken as it is): the blank
/// goes to the cloth's entry, or else to an unused one, and the other symbols go where touching
/// colours show symbols that look unlike.
Pattern PatternOfChart(const Picture& sized, const IntakeSettings& settings);
/// The pattern of a reduction: each colour named by the thread the reduction chose, the
/// picture at stitch size kept for colour errors. The blank symbol goes to the cloth's entry,
/// or where there is none to an unused entry, so that no stitched colour shows it; the inked
/// symbols go where touching colours show symbols that look unlike.
Pattern PatternOfReduction(const Reduction& reduction, Picture sized, const IntakeSettings& settings,
                           const ThreadRange& range);

/// A picture file made into a pattern, and how, for the tool's summary.
struct Intake {
  Pattern pattern;
  Picture picture;  ///< the picture the pattern was built from, as the window shows it
  StitchSize size;
  bool resized = false;
  long cleanedStitches = 0;
  /// A reduced pattern brings its own symbols; a picture taken as it is keeps the engine's.
  Engine::SymbolSource symbols = Engine::SymbolSource::Kept;
  /// What an OXS file held that the pattern could not keep, one line a kind (see ReadOxs).
  std::vector<std::string> dropped;
};

template <typename Reduce>
Reduction ReduceKeepingTheBlank(const IntakeSettings& settings, Reduce&& reduce) {
  ReductionSettings asked = ReductionSettingsFor(settings);
  Reduction reduction = reduce(asked);
  const bool clothUsed = !reduction.colours.empty() && reduction.colours.front().thread < 0;
  const auto threads = static_cast<int>(reduction.colours.size()) - (clothUsed ? 1 : 0);
  if (threads <= std::min(settings.colours, kPaletteSize - 1)) return reduction;
  asked.colours = std::min(settings.colours, kPaletteSize - 1);
  return reduce(asked);
}

/// The title a pattern takes from its file: the name without the folder.
std::string PatternTitle(const std::string& fileName);

/// The threads of a stash list file (indices into `range`). Throws the file's read errors,
/// UnknownThreadsError and EmptyStashError (threads/stash.h).
std::vector<int> LoadStash(const std::string& fileName, const ThreadRange& range);

/// The whole intake for one file: read, sized, reduced when asked, made into a pattern titled
/// with the file's name. An OXS pattern (.oxs) keeps its own size unless one is asked for, its
/// threads and its cloth (see intake/oxs_intake.h). Throws the readers' errors, OverLimitError
/// and TooManyColoursError.
Intake TakeIn(const std::string& fileName, const IntakeSettings& settings);

}  // namespace kanvik
