#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "scheme/engine.h"

class QAction;
class QMenu;
class QWidget;

namespace kanvik {

/// The scheme's context menu (right button over the scheme): the printable pattern, the thread
/// list and the look of the finished embroidery, each saved through a save dialog of its own
/// type from what the window shows at that moment, swaps and outlines included. Its items are
/// enabled once a picture has been opened. One more item gives the symbols to read (touching
/// colours showing unlike symbols), as the tool's --symbols contrast does.
class SchemeMenu : public QObject {
  Q_OBJECT
 public:
  SchemeMenu(Engine& engine, QWidget* scheme);

  /// A picture has been opened from this file: the items are enabled, the pattern takes the
  /// file's name as its title, and each dialog proposes the picture's name with its own ending,
  /// in the picture's folder until a name of that type has been accepted, then in that one's.
  void PictureOpened(const QString& pictureFile);

  QMenu* Menu() const { return menu_; }
  QAction* PdfAction() const { return outputs_[0].action; }
  QAction* CsvAction() const { return outputs_[1].action; }
  QAction* PngAction() const { return outputs_[2].action; }
  QAction* ReadableSymbolsAction() const { return readableSymbols_; }

 signals:
  /// The symbols were given to read: the scheme and the table show other symbols now.
  void SymbolsRearranged();

 private:
  struct Output {
    QString title;       // the dialog's caption; the item adds an ellipsis
    QString filter;      // the dialog's one file type
    QString suffix;      // added to a name typed without one
    QString nameEnding;  // follows the picture's name in the name proposed
    std::function<std::vector<std::uint8_t>()> bytes;
    QAction* action = nullptr;
    QString lastFolder;  // the folder of the last name accepted, once there is one
  };

  void Save(Output& output);
  /// The name the dialog proposes: the picture's name with the output's ending and suffix.
  QString ProposedName(const Output& output) const;

  Engine& engine_;
  QWidget* scheme_;
  QMenu* menu_;
  QString pictureFile_;
  std::array<Output, 3> outputs_;
  QAction* readableSymbols_ = nullptr;
};

}  // namespace kanvik
