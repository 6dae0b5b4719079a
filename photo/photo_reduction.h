#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "raster/colour.h"
#include "raster/picture.h"

namespace kanvik {

/// A pattern's size in stitches.
struct StitchSize {
  int width;
  int height;
};

/// The largest side, in stitches, a photo may be given.
constexpr int kMaxStitchSide = 500;
/// The most thread colours a reduction may choose.
constexpr int kMaxThreadColours = 32;
/// The largest smallest-area setting of the clean-up.
constexpr int kMaxMinArea = 100;
/// The most threads of the machine a reduction uses: beyond this its stages gain little.
constexpr int kMaxReductionWorkers = 8;

/// Throws Error unless the picture holds exactly width x height pixels.
void CheckPixels(const Picture& picture);

/// The size in stitches for a picture of pictureWidth x pictureHeight pixels. width and height are the
/// sides asked for (0 = not given, otherwise 1 to 500); a side not given follows the picture's
/// proportions, rounded, at least 1 and at most 500. With neither given, a picture that fits in
/// 500 x 500 keeps one stitch per pixel and a larger one is fitted into 500 x 500.
StitchSize FitStitchSize(int pictureWidth, int pictureHeight, int width, int height);

/// The picture resized to the given stitches: each stitch is the area average, in linear light, of the
/// source pixels it covers, those cut by its edges counting by the part they cover.
Picture ResizeToStitches(const Picture& picture, StitchSize size);

/// The picture resized to the given stitches without new colours, as a chart is: each stitch takes
/// the colour that covers the most of it (by the same shares of the source pixels as
/// ResizeToStitches), the lower colour value on a tie.
Picture ResizeKeepingColours(const Picture& picture, StitchSize size);

/// How a picture is reduced to thread colours.
struct ReductionSettings {
  int colours = 24;     ///< at most this many colours in the result, the cloth included when used; 1 to 32
  int minArea = 1;      ///< areas of fewer stitches take a neighbouring colour; 1 = no clean-up
  bool dither = false;  ///< error diffusion where it does not break up flat areas
  /// The fabric: one more colour to choose, costing no thread, whose stitches are left unstitched.
  /// While it is set, threads of exactly its colour are not chosen, so no thread shares it.
  std::optional<Colour> cloth{};
  /// The threads to choose among (numbers in DmcThreads(), as from a stash); empty = every thread.
  std::vector<int> threads{};
  /// Threads of the machine to work on; 0 = as many as it has, at most kMaxReductionWorkers. The
  /// result is the same for any number.
  int workers = 0;
  /// When a stop is asked for, the reduction ends early by throwing ReductionCancelled.
  std::stop_token stop{};
};

/// One colour of a reduced picture: a thread, or the cloth.
struct ReducedColour {
  Colour colour;
  int thread;         ///< number in DmcThreads(), or -1 for the cloth
  long stitches = 0;  ///< the stitches of this colour
  double deltaE = 0;  ///< mean CIEDE2000 from the sized picture's colours at those stitches to this one
  /// CIEDE2000 from the mean (in CIELAB) of the sized picture's colours at those stitches to this one.
  double meanColourDeltaE = 0;
};

/// A picture reduced to thread colours, and how close it stays to the picture it came from.
struct Reduction {
  Picture picture;                     ///< every pixel a colour of the thread table, or the cloth's
  std::vector<ReducedColour> colours;  ///< the colours used: the cloth first when used, then threads in table order
  double meanDeltaE = 0;               ///< mean CIEDE2000 between the sized picture and this one
  double confettiShare = 0;            ///< stitches without a 4-neighbour of their colour, over all stitches
  long cleanedStitches = 0;            ///< stitches the clean-up of small areas changed
};

/// Thrown by a reduction whose settings' stop token was asked to stop.
class ReductionCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "The reduction was cancelled"; }
};

/// Reduces the picture to at most settings.colours colours chosen for it among the threads (and the
/// cloth), working in CIELAB with CIEDE2000. The same picture and settings give the same result on
/// every run and machine, whatever the number of workers. Throws Error when the settings are out
/// of range.
Reduction ReduceToThreads(const Picture& sized, const ReductionSettings& settings);

/// One picture's reduction kept in its stages, so that a change of settings redoes only what it
/// changes: another number of colours keeps the picture's colours, their cells, the candidate
/// threads and their distance table; another clean-up or dithering keeps the chosen threads too.
/// Reduce gives exactly what ReduceToThreads gives for the same settings. A cancelled Reduce keeps
/// what it finished. One thread at a time may use a cache.
class ReductionCache {
 public:
  explicit ReductionCache(Picture sized);
  ReductionCache(ReductionCache&&) noexcept;
  ReductionCache& operator=(ReductionCache&&) noexcept;
  ~ReductionCache();

  const Picture& Sized() const;
  Reduction Reduce(const ReductionSettings& settings);

 private:
  struct Stages;
  std::unique_ptr<Stages> stages_;
};

}  // namespace kanvik
