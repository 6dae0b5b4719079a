#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

namespace kanvik::test {

/// What a modal window looked like when it came up.
struct SeenModal {
  bool fileDialog = false;
  QString title;
  // Message boxes.
  QString text;
  QString informativeText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  // File dialogs.
  QString proposedName;  // the name field's text
  QString directory;
  QString selectedFilter;
  QStringList filters;
  QString defaultSuffix;
  QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
  QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
  bool asksBeforeOverwriting = false;
  bool qtOwnDialog = false;
};

/// How to answer one modal window.
using Answer = std::function<void(QWidget* modal)>;

/// Types the name into a file dialog's name field, selects the file type when one is given,
/// and accepts.
Answer ChooseFile(const QString& name, const QString& filter = {});
/// Accepts a file dialog with the name it proposes.
Answer AcceptProposal();
/// Presses Escape.
Answer CancelDialog();
/// Presses a key on a message box.
Answer PressKey(Qt::Key key);
/// Clicks the message box's button with this caption.
Answer ClickButton(const QString& caption);

/// Answers the modal windows of the program in order, from a timer, as a user would: each
/// is recorded when it comes up and then answered. A modal window that comes when no answer
/// is left is recorded as unexpected and rejected, so a test never hangs on it.
class ModalDriver : public QObject {
  Q_OBJECT
 public:
  ModalDriver();

  void Then(Answer answer) { answers_.push_back(std::move(answer)); }
  const std::vector<SeenModal>& Seen() const { return seen_; }
  int Unanswered() const { return static_cast<int>(answers_.size()); }
  int Unexpected() const { return unexpected_; }

 private:
  void Poll();

  QTimer timer_;
  std::deque<Answer> answers_;
  std::vector<SeenModal> seen_;
  int unexpected_ = 0;
};

}  // namespace kanvik::test
