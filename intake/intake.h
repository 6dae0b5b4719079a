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

/// The reduction a picture gets when none is asked for: the tool's for a picture that is not a
/// chart yet, and the photo dialog's first settings. 24 thread colours; areas of a single stitch
/// take a neighbouring colour (measured in docs/photo-reduction.md).
constexpr int kDefaultColours = 24;
constexpr int kDefaultMinArea = 2;

/// How a picture is made into a pattern: its size in stitches and its reduction to threads.
/// Both programs take a picture in with these, so the same picture and settings give the
/// same pattern in each.
struct IntakeSettings {
  int width = 0;    ///< stitches across, 1 to 500; 0 = follow the height, or the default size
  int height = 0;   ///< rows of stitches likewise
  /// Reduce to at most this many colours, 1 to 32; 0 = the default: a chart, a BMP and an OXS
  /// pattern keep their own colours, any other picture is reduced to kDefaultColours.
  int colours = 0;
  int minArea = kDefaultMinArea;  ///< when reduced: areas of fewer stitches take a neighbouring colour
  bool dither = false;
  /// Keep the rows and columns along the edges that are only cloth; by default a picture that is
  /// reduced loses them before it is sized.
  bool keepMargins = false;
  /// The cloth the pattern is stitched on: a colour that costs no thread, white Aida unless
  /// chosen otherwise; none for a pattern stitched all over.
  std::optional<Colour> cloth = kWhite;
  /// The threads one has (indices into the thread range); empty for the whole range.
  std::vector<int> stash;
};

/// The size in stitches of the part `part` (in pixels at full size) of a picture: the sides
/// asked for (a side not given follows the part's proportions); with neither, one stitch a pixel
/// for a chart (`chart`: IntakePicture::IsChart), else DefaultStitchSize.
StitchSize IntakeStitchSize(Rect part, bool chart, int width, int height);

/// The part of the picture a pattern is made from: without its plain margins unless they are to
/// be kept (or there is no cloth).
Rect IntakePart(IntakePicture& picture, const IntakeSettings& settings);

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
  bool reduced = false;  ///< reduced to thread colours, asked for or by default
  /// The picture's sides, and those left once its plain margins were cut (the same when none were).
  StitchSize pictureSize{0, 0};
  StitchSize partSize{0, 0};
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

/// The whole intake for one file, made into a pattern titled with the file's name, the way the
/// open plan (intake/open_plan.h) gives for the tool's options. A chart (at most 500 x 500
/// pixels and 32 colours), a BMP and an OXS pattern (.oxs) keep their colours unless a reduction
/// is asked for: at their own size, or resized by the most frequent colour of each stitch
/// (ResizeKeepingColours); an OXS pattern also keeps its threads, its cloth, title, author and
/// copyright (see intake/oxs_intake.h), reduced or not. Any other picture, or one asked to be
/// reduced, loses its plain margins (unless kept; an OXS pattern keeps them), is sized
/// (DefaultStitchSize unless a size is asked for; an OXS pattern one stitch a cell) and reduced
/// to thread colours (kDefaultColours unless asked). Throws the readers' errors, OverLimitError
/// and TooManyColoursError.
Intake TakeIn(const std::string& fileName, const IntakeSettings& settings);

}  // namespace kanvik
