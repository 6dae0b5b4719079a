#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "chart/outputs.h"
#include "scheme/engine.h"

class QAction;
class QMenu;
class QWidget;

namespace kanvik {

class WrittenFiles;

/// The scheme's context menu (right button over the scheme): every output the output table
/// offers the window, each saved through a save dialog of its own type from what the window
/// shows at that moment, swaps, outlines and threads chosen by hand included. Its items are
/// enabled once a picture has been opened. One more item gives the symbols to read (touching
/// colours showing unlike symbols), as the tool's --symbols contrast does.
class SchemeMenu : public QObject {
  Q_OBJECT
 public:
  /// `written` is the window's record of the files it wrote in this run, which the menu shares.
  SchemeMenu(Engine& engine, WrittenFiles& written, QWidget* scheme);

  /// A picture has been opened from this file: the items are enabled, and each dialog proposes
  /// the picture's name with its own ending, in the picture's folder until a name of that type
  /// has been accepted, then in that one's.
  void PictureOpened(const QString& pictureFile);

  QMenu* Menu() const { return menu_; }
  /// The item that saves this output; none for an output the menu does not offer.
  QAction* Action(OutputKind kind) const;
  QAction* ReadableSymbolsAction() const { return readableSymbols_; }

 signals:
  /// The symbols were given to read: the scheme and the table show other symbols now.
  void SymbolsRearranged();

 private:
  struct Item {
    const Output* output;
    QString title;       // the dialog's caption; the item adds an ellipsis
    QString nameEnding;  // follows the picture's name in the name proposed
    QAction* action = nullptr;
    QString lastFolder;  // the folder of the last name accepted, once there is one
  };

  void Save(Item& item);
  /// The name the dialog proposes: the picture's name with the output's ending and suffix.
  QString ProposedName(const Item& item) const;
  /// Shows the dialog until a name is accepted that may be written; nothing when cancelled.
  std::optional<QString> AskFileName(const Item& item);

  Engine& engine_;
  WrittenFiles& written_;
  QWidget* scheme_;
  QMenu* menu_;
  QString pictureFile_;
  std::vector<Item> items_;
  QAction* readableSymbols_ = nullptr;
};

}  // namespace kanvik
