#include "app/open_flow.h"

#include <QDialog>
#include <QString>
#include <utility>

#include "app/message_boxes.h"
#include "app/window_texts.h"
#include "formats/inputs.h"
#include "intake/open_plan.h"
#include "raster/over_limit.h"
#include "scheme/picture_model.h"

namespace kanvik {
namespace {

OpenedPicture Opened(Intake taken) {
  return {std::move(taken.pattern), std::move(taken.picture), taken.symbols, std::move(taken.dropped)};
}

// The dialog's first settings for this file: the window's, with what a pattern file brings of
// its own (its cloth and margins, its author and copyright).
PhotoSettings StartFor(const OpenPlan& plan, const PhotoSettings& settings) {
  PhotoSettings start = settings;
  IntakeSettings asked;
  asked.cloth = settings.cloth;
  asked.keepMargins = settings.keepMargins;
  const IntakeSettings forFile = plan.ForReduction(asked);
  start.cloth = forFile.cloth;
  start.keepMargins = forFile.keepMargins;
  const FileDetails& details = plan.Details();
  if (details.author) start.author = QString::fromStdString(*details.author);
  if (details.copyright) start.copyright = QString::fromStdString(*details.copyright);
  return start;
}

// What the window keeps for the next photo: the settings accepted, except what the file brought
// and the user left as it came, which was the file's and not a choice.
PhotoSettings Remembered(const PhotoSettings& before, const PhotoSettings& start, PhotoSettings accepted) {
  if (accepted.cloth == start.cloth) accepted.cloth = before.cloth;
  if (accepted.keepMargins == start.keepMargins) accepted.keepMargins = before.keepMargins;
  if (accepted.author == start.author) accepted.author = before.author;
  if (accepted.copyright == start.copyright) accepted.copyright = before.copyright;
  return accepted;
}

std::optional<OpenedPicture> ReduceInPhotoDialog(OpenPlan& plan, PhotoSettings& settings, QWidget* parent) {
  const PhotoSettings start = StartFor(plan, settings);
  PhotoDialog dialog(plan.PictureToReduce(), start, parent, QString::fromStdString(plan.Details().title),
                     plan.SizedAsChart());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  settings = Remembered(settings, start, dialog.Settings());
  Pattern pattern = dialog.ResultPattern();
  plan.KeepFileCloth(pattern, dialog.ChosenIntake().cloth);
  return OpenedPicture{std::move(pattern), dialog.Result().picture, Engine::SymbolSource::FromPattern, plan.Dropped()};
}

// A file whose type is a chart as it is, refused past the photo limits: the refusal a BMP over
// 500 x 500 gets comes first, as when it is read for the scheme alone.
OpenPlan ReadPlan(const std::string& fileName, QWidget* parent) {
  try {
    return OpenPlan::Read(fileName, true, ReadFor::Dialog);
  } catch (const OverLimitError&) {
    if (InputNamedBy(fileName).kind == InputKind::AsItIs) ShowErrorBox(parent, Tr(kPictureTooLargeMessage));
    throw;
  }
}

}  // namespace

std::optional<OpenedPicture> ReadPictureToOpen(const std::string& fileName, PhotoSettings& settings, QWidget* parent) {
  // Read up to the photo limits, once: a bitmap the scheme refuses is then offered in the photo
  // dialog as it was read.
  OpenPlan plan = ReadPlan(fileName, parent);
  IntakeSettings intake;
  intake.stash = settings.stash;
  intake.cloth = settings.cloth;
  const OpenWay way = plan.Way(intake, PhotoAsking::InDialog);
  if (way != OpenWay::Reduce) {
    try {
      return Opened(plan.Take(way, intake));
    } catch (const TooManyColoursError& error) {
      // The engine and the window keep what they showed; the picture can still be had in
      // thread colours, at most 32 of them.
      ShowProgramMessage(Tr(error.what()));
    } catch (const OverLimitError& error) {
      // A bitmap over 500 x 500 is refused as before, and then offered in the photo dialog,
      // which sizes it in stitches.
      ShowErrorBox(parent, Tr(error.what()));
    }
  }
  return ReduceInPhotoDialog(plan, settings, parent);
}

}  // namespace kanvik
