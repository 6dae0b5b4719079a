#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QString>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "intake/intake.h"
#include "photo/photo_reduction.h"
#include "raster/picture.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace kanvik {

class StitchPreview;

/// What the photo dialog was last accepted with; the window keeps it for the rest of the run.
struct PhotoSettings {
  /// Stitches along the picture's longer side, once the user has chosen a size other than the
  /// proposed one; 0 until then, and each photo starts from its own fitted size.
  int longSide = 0;
  int colours = kDefaultColours;
  /// Areas of fewer stitches take a neighbouring colour; 1 leaves every stitch as reduced.
  int minArea = kDefaultMinArea;
  bool dither = false;
  /// The cloth stitched on; none for a pattern stitched all over.
  std::optional<Colour> cloth = kWhite;
  /// The threads one has (indices into the DMC range) and the list they came from; empty for all.
  std::vector<int> stash;
  QString stashFile;
  /// Keep the rows and columns along the edges that are only cloth.
  bool keepMargins = false;
  /// Who made the pattern and its copyright line: the same for the next photo, unlike the title.
  QString author;
  QString copyright;

  bool operator==(const PhotoSettings&) const = default;
};

/// The "Фотография" dialog: the size in stitches (width and height linked by the proportions of
/// the photo without its plain margins, unless they are kept), the number of thread colours, the
/// lone-stitch clean-up and dithering, the pattern's title, author and copyright, with a
/// preview of the result (whole, or zoomed to a few pixels a stitch) and its colour error and
/// confetti share, following the settings as they change. It can be resized; the preview takes
/// the room.
class PhotoDialog : public QDialog {
  Q_OBJECT
 public:
  /// Computes the first preview at once; a failure there leaves as an exception. `title` is the
  /// pattern's title the dialog proposes (the file's own, or its name). `chart`: the photo is
  /// proposed at one stitch a pixel whatever its colours, as an OXS pattern's chart is.
  PhotoDialog(IntakePicture photo, const PhotoSettings& settings, QWidget* parent = nullptr,
              const QString& title = {}, bool chart = false);
  ~PhotoDialog() override;

  /// The settings as the controls show them.
  PhotoSettings Settings() const;
  /// The size in stitches the controls show.
  StitchSize ChosenSize() const;
  /// The intake settings the controls show.
  IntakeSettings ChosenIntake() const;
  /// The exact reduction at the current settings, waited for if a change has not reached it yet:
  /// what the tool gives for the same settings.
  const Reduction& Result();
  /// The pattern of that reduction, as the tool makes it from the same settings, with the title,
  /// author and copyright the dialog shows.
  Pattern ResultPattern();
  /// The part of the photo the pattern is made from (in pixels at full size): without its plain
  /// margins unless they are kept.
  Rect ChosenPart() const { return part_; }
  /// True while the preview does not show the exact reduction for the settings yet (it may show
  /// a sketch of it).
  bool PreviewPending() const { return pending_; }

  void accept() override;

  // The controls, as the dialog publishes them.
  QLabel* SizeLabel;
  QSpinBox* WidthEdit;
  QSpinBox* HeightEdit;
  QSpinBox* ColoursEdit;
  QSpinBox* AreaEdit;
  QCheckBox* DitherCheck;
  StitchPreview* PreviewImage;
  /// The whole picture fitted into the preview, or a few pixels a stitch.
  QComboBox* ZoomBox;
  QComboBox* ClothBox;
  QCheckBox* StashCheck;
  QLabel* CountLabel;  // the threads the result takes, and the cloth when it shows
  QCheckBox* MarginsCheck;
  QLineEdit* TitleEdit;
  QLineEdit* AuthorEdit;
  QLineEdit* CopyrightEdit;
  QLabel* ErrorLabel;
  QLabel* ConfettiLabel;
  QDialogButtonBox* Buttons;

 protected:
  void showEvent(QShowEvent* event) override;
  /// Follows the preview's visible area as the dialog is resized.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MakeControls();
  void LayOut();
  void ApplySettings(const PhotoSettings& settings);
  /// The cloth box's choice; «своя…» asks for the colour, and a cancelled question keeps the last.
  void ClothChosen(int index);
  /// «Только мои нитки…»: checking it asks for the list, unchecking it takes every thread again.
  void StashToggled(bool on);
  void ShowCloth(const std::optional<Colour>& cloth);
  /// The part the cloth and «Оставить поля» give.
  Rect PartFor(const std::optional<Colour>& cloth, bool keepMargins) const;
  /// Follows a new part: its proportions, largest and proposed sizes, the size shown (the new
  /// proposal, or the same longer side when one was chosen) and the sketches' source.
  void UsePart(Rect part);
  void ShowPictureSize();
  void WidthChanged(int width);
  void HeightChanged(int height);
  void SettingsChanged();
  void ZoomChanged();

  /// The work for one change of the settings, done off the window's thread.
  struct PreviewWork {
    int generation = 0;
    bool done = false;  // false when superseded before it was done, or failed
    StitchSize size{0, 0};
    Rect part;
    std::shared_ptr<const Picture> sized;
    Reduction reduction;
    std::exception_ptr failure;
  };
  /// Sizes (unless the stages are at that size already) and reduces, through the stages kept
  /// from the changes before; nothing when stopped by a newer change. Runs on the pool's one
  /// thread, or on the window's (before the dialog shows, or when a wait runs it there), one at
  /// a time.
  PreviewWork WorkOut(int generation, StitchSize size, Rect part, const IntakeSettings& intake, std::stop_token stop);
  /// Shows a quick likeness of the change from the last exact result until the exact one comes.
  void ShowSketch(StitchSize size, int colours);
  void WorkFinished();
  /// Shows an exact result; rethrows its failure.
  void ShowExact(PreviewWork work);
  /// Waits for the newest change's exact result and shows it; rethrows its failure.
  void WaitForExact();
  /// WaitForExact with its failure in the error box.
  bool TryWaitForExact();
  StitchSize PreviewSize() const;
  void CentrePreview();

  // Decoded at another scale by the work alone, under the stages' lock, as a size needs it.
  IntakePicture photo_;
  // The photo as first decoded, that the margins are measured on, and whether it is a chart.
  ScaledPicture measured_;
  bool chart_;
  Rect part_;
  StitchSize proposal_;
  // The part as first decoded, that the sketches are taken from.
  std::shared_ptr<const Picture> shown_;
  StitchSize largest_;
  int previewBox_;
  QScrollArea* viewport_ = nullptr;
  std::optional<Colour> cloth_;
  std::vector<int> stash_;
  QString stashFile_;
  std::shared_ptr<const Picture> sized_;
  StitchSize sizedAt_{0, 0};
  Rect sizedPart_;
  Reduction reduction_;
  bool pending_ = false;
  int generation_ = 0;  // the newest change
  std::stop_source stop_;  // stops the newest change's work
  // The reduction's stages for one size, used by the work alone, under the lock.
  std::mutex stagesLock_;
  StitchSize stagesAt_{0, 0};
  Rect stagesPart_;
  std::shared_ptr<const Picture> stagesSized_;
  std::unique_ptr<ReductionCache> stages_;
  QThreadPool pool_;
  QFutureWatcher<PreviewWork> watcher_;
};

}  // namespace kanvik
