#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>
#include <vector>

namespace kanvik {

/// The open dialog's file types, one for each type of the input table (formats/inputs.h) in its
/// order: bitmaps, icons and the two metafiles, then the photo types and the OXS pattern; all of
/// them in the first, which is selected to begin with.
QStringList OpenPictureFilters();

/// The save dialog's one file type: both saves write BMP files.
QStringList SavePictureFilters();

/// A Qt file dialog (Qt's own, not the desktop's) that proposes the name and file type last
/// accepted in it. A cancelled showing changes neither.
class PictureDialog : public QFileDialog {
  Q_OBJECT
 public:
  PictureDialog(QFileDialog::AcceptMode mode, QWidget* parent);

  /// Shows the dialog modally; the chosen full file name, or nothing when cancelled. A save
  /// dialog adds its default suffix to a name that does not end in it.
  std::optional<QString> Execute();
  /// Takes the name as if it had been accepted in the dialog: the next showing proposes it.
  void Remember(const QString& fileName);
  /// Until a name has been accepted, the next showing starts in this folder.
  void StartIn(const QString& folder);

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString WithDefaultSuffix(const QString& fileName) const;
  /// The name completers' lists, each a window of its own.
  std::vector<QWidget*> CompletionLists() const;

  QString lastName_;
  QString lastFilter_;
};

/// The open dialog: no title or default extension of its own; the typed name need not exist.
PictureDialog* MakeOpenDialog(QWidget* parent);
/// The save dialog: BMP only; Qt asks nothing before a file is replaced, the window asks itself.
PictureDialog* MakeSaveDialog(QWidget* parent);

}  // namespace kanvik
