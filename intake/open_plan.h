#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/inputs.h"
#include "intake/intake.h"
#include "intake/intake_picture.h"
#include "intake/oxs_intake.h"

namespace kanvik {

/// What is made of a file.
enum class OpenWay {
  AsItIs,  ///< a chart at its own size, or resized keeping its colours
  Reduce,  ///< sized and reduced to thread colours
  Oxs,     ///< an OXS pattern with its threads, cloth and, for a file of ours, symbols
};

/// How a shell asks what a photo becomes: the tool by its options alone, so that a photo that
/// already is a chart stays as it is unless a reduction is asked for; the window in its photo
/// dialog, which every photo goes through (proposed at one stitch a pixel when it is a chart).
enum class PhotoAsking { ByOptions, InDialog };

/// How a file is read: for one pattern (a JPEG decoded as it is read), or for the photo dialog,
/// which reduces it at setting after setting (a JPEG kept as its bytes, decoded at each scale).
enum class ReadFor { OnePattern, Dialog };

/// What a file says of the pattern made of it.
struct FileDetails {
  std::string title;  ///< the file's own title, or else its name without the folder
  /// An OXS pattern's author and copyright line (empty when it gives none); none for a picture.
  std::optional<std::string> author;
  std::optional<std::string> copyright;
};

/// One file opened for either program: read once, it says what the settings make of it (its
/// type from the input table, formats/inputs.h) and makes it.
class OpenPlan {
 public:
  /// Reads the file: its type by its extension (Error "Unknown picture file extension (.%s)"),
  /// then an OXS pattern as a chart, a picture up to the photo limits where `photoLimits` or it
  /// is a photo, else a BMP up to 500 x 500. Throws the readers' errors.
  static OpenPlan Read(const std::string& fileName, bool photoLimits, ReadFor use);

  /// As it is, reduced or as an OXS pattern: an OXS pattern and a picture that is no photo keep
  /// their colours unless a reduction is asked for (settings.colours); an empty picture always
  /// does; a photo is reduced unless the tool is asked nothing and it already is a chart.
  OpenWay Way(const IntakeSettings& settings, PhotoAsking asking);

  /// The file made into a pattern the way given, titled as the file says (see Details). As it
  /// is and as an OXS pattern: at its own size, or resized keeping its colours; throws
  /// TooManyColoursError past 32 colours and OverLimitError past 500 x 500. Reduced: see
  /// ForReduction; its plain margins cut unless kept, sized and reduced to thread colours
  /// (kDefaultColours unless asked).
  Intake Take(OpenWay way, const IntakeSettings& settings);

  /// The settings a reduction of this file is made with: for an OXS pattern its own cloth
  /// (none where every cell is stitched or no cloth is asked for) and its margins kept, the
  /// chart's layout being its maker's; for any other file `settings` as they are.
  IntakeSettings ForReduction(IntakeSettings settings) const;
  /// True when a reduction sizes the file as a chart, one stitch a cell unless asked otherwise,
  /// whatever its colours: an OXS pattern.
  [[nodiscard]] bool SizedAsChart() const { return oxs_.has_value(); }
  /// The picture to reduce, for the photo dialog: the picture read, or the OXS chart as a
  /// picture. Moved out: the plan then only gives its details.
  IntakePicture PictureToReduce();
  /// Gives a pattern reduced on `cloth` the file's cloth colour, where the file has one (an OXS
  /// pattern's palette item 0) and no other cloth was chosen.
  void KeepFileCloth(Pattern& pattern, const std::optional<Colour>& cloth) const;

  [[nodiscard]] const FileDetails& Details() const { return details_; }
  /// What an OXS file held that the pattern cannot keep, one line a kind (see ReadOxs).
  [[nodiscard]] const std::vector<std::string>& Dropped() const { return dropped_; }

 private:
  OpenPlan(const Input& input, FileDetails details) : input_(&input), details_(std::move(details)) {}
  IntakePicture& Reducible();
  Intake TakeAsItIs(const IntakeSettings& settings);
  Intake TakeOxs(const IntakeSettings& settings) const;
  Intake TakeReduced(const IntakeSettings& settings);
  void GiveDetails(Pattern& pattern) const;

  const Input* input_;
  FileDetails details_;
  std::optional<IntakePicture> picture_;  // the picture read, or the OXS chart once a reduction asks
  std::optional<OxsPicture> oxs_;         // an OXS pattern's chart
  std::vector<std::string> dropped_;
};

}  // namespace kanvik
