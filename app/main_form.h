#pragma once

#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <optional>

#include "app/app_cursor.h"
#include "app/open_flow.h"
#include "app/photo_dialog.h"
#include "app/written_files.h"
#include "scheme/engine.h"

class QLabel;
class QMenu;
class QPushButton;

namespace kanvik {

class PictureDialog;
class SchemeMenu;
class SchemeView;
class SourceView;
class TAbout;
class TableView;
class UpDown;

/// The main window: the three images, the command buttons, the threshold arrows with their
/// label, the help button and both file dialogs. It owns the engine and only forwards events
/// to it; the client area scrolls when the controls reach beyond it.
class TMainForm : public QScrollArea {
  Q_OBJECT
 public:
  TMainForm();
  ~TMainForm() override;

  /// The window the help button shows.
  void SetAbout(TAbout* about) { about_ = about; }
  /// The open flow after the dialog: reads the file and opens the picture. Throws kanvik::Error
  /// with everything as it was. A bitmap or an OXS pattern of more than 32 colours, or a bitmap
  /// over 500 x 500, shows its message and then the photo dialog for it (see open_flow.h);
  /// cancelling that keeps what was shown.
  void OpenPictureFile(const QString& fileName);
  /// A picture named at start, opened through the open flow as if chosen in the open dialog:
  /// the dialog then proposes it, and a failure shows the error box with its full name.
  void OpenNamedPicture(const QString& name);

  const Engine& GetEngine() const { return engine_; }
  /// The table entry's menu, shown by a right click on an entry of the picture.
  QMenu* EntryMenu() const { return entryMenu_; }
  Cursor CurrentCursor() const { return cursor_.Current(); }

  // The controls, as the form publishes them.
  SourceView* SRCimage;
  SchemeView* DSTimage;
  TableView* TABimage;
  QLabel* NSos;
  QPushButton* OpenButton;
  QPushButton* PreoButton;
  QPushButton* SaveButton;
  UpDown* UpDown1;
  QPushButton* HelpButton;
  PictureDialog* OpenPictureDialog1;
  PictureDialog* SavePictureDialog1;
  /// The scheme's context menu: it adds to the window's controls and changes none of them.
  SchemeMenu* SchemeMenu1;

 private:
  void FormCreate();
  /// Ctrl+O opens, Ctrl+S saves once a picture is open, F1 shows the help.
  void AddKeys();
  void SaveKeyPressed();
  void OpenButtonClick();
  void PreoButtonClick();
  void SaveButtonClick();
  void UpDown1Click();
  void HelpButtonClick();
  void TABimageMouseDown(QPoint position);
  void TABimageMouseUp(QPoint position);
  /// The table entry's own menu: choosing the entry's thread by hand.
  void TABimageMenu(QPoint position, QPoint globalPosition);
  /// «Ткань» in the entry menu: marks the entry as the cloth, or unmarks it so that every entry
  /// is stitched.
  void MarkCloth(int entry, bool cloth);
  void ChooseThread(int entry);

  /// The scheme question; asks before it replaces a file this window did not write.
  std::optional<QString> AskSchemeFile();
  /// The table question; asks before the table replaces the scheme just written, or a file this
  /// window did not write.
  std::optional<QString> AskTableFile(const QString& schemeFile);
  QPushButton* MakeButton(const QString& caption, const QString& hint, QRect geometry);
  void UpdateScrollRange();
  /// Runs a handler's work; an error ends it and is shown in the error box.
  template <typename Work>
  void Guarded(Work&& work);

  ApplicationCursor cursor_;
  Engine engine_;
  QWidget* client_;
  TAbout* about_ = nullptr;
  QString pictureFile_;  // the full name of the file the open picture came from
  QMenu* entryMenu_;
  int menuEntry_ = -1;  // the entry the entry menu was opened on
  QAction* clothItem_ = nullptr;  // «Ткань» in the entry menu, checked on the cloth's entry
  PhotoSettings photoSettings_;
  WrittenFiles written_;
};

}  // namespace kanvik
