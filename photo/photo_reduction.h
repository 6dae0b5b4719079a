#pragma once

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

/// How a picture is reduced to thread colours.
struct ReductionSettings {
  int colours = 24;     ///< at most this many thread colours, 1 to 32
  int minArea = 1;      ///< areas of fewer stitches take a neighbouring colour; 1 = no clean-up
  bool dither = false;  ///< error diffusion where it does not break up flat areas
};

/// A picture reduced to thread colours, and how close it stays to the picture it came from.
struct Reduction {
  Picture picture;           ///< every pixel a colour of the thread table
  double meanDeltaE = 0;     ///< mean CIEDE2000 between the sized picture and this one
  double confettiShare = 0;  ///< stitches without a 4-neighbour of their colour, over all stitches
  long cleanedStitches = 0;  ///< stitches the clean-up of small areas changed
};

/// Reduces the picture to at most settings.colours thread colours chosen for it, working in CIELAB
/// with CIEDE2000. The same picture and settings give the same result on every run and machine.
/// Throws Error when the settings are out of range.
Reduction ReduceToThreads(const Picture& sized, const ReductionSettings& settings);

}  // namespace kanvik
