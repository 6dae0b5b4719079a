/*
 * Watches for modal windows from a timer, records what each looked like and answers it with the
 * next function in a queue. The timer keeps firing while a modal window runs its own event loop,
 * which is how a test blocked inside a click still gets its answer. Answers must therefore be
 * queued before the action that brings up the window. The functions that return an Answer only
 * build it; it runs later, inside Poll, on the window found there.
 */
#include "modal_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace kanvik::test {
namespace {

constexpr int kPollInterval = 5;

// Looks the field up by the object name it has in Qt's own dialog; without such a child the result
// is null.
QLineEdit* NameField(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

SeenModal Describe(QWidget* modal) {
  SeenModal seen;
  seen.title = modal->windowTitle();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    seen.text = box->text();
    seen.informativeText = box->informativeText();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
  }
  if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
    seen.fileDialog = true;
    if (QLineEdit* field = NameField(dialog)) seen.proposedName = field->text();
    seen.directory = dialog->directory().absolutePath();
    seen.selectedFilter = dialog->selectedNameFilter();
    seen.filters = dialog->nameFilters();
    seen.defaultSuffix = dialog->defaultSuffix();
    seen.fileMode = dialog->fileMode();
    seen.acceptMode = dialog->acceptMode();
    seen.asksBeforeOverwriting = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    seen.qtOwnDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
  }
  return seen;
}

}  // namespace

// The name and filter are captured by value, since the answer runs after this call has returned.
// On a window that is not a file dialog the answer is used up without effect.
Answer ChooseFile(const QString& name, const QString& filter) {
  return [name, filter](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) return;
    if (!filter.isEmpty()) dialog->selectNameFilter(filter);
    // Typing into the focused field drops the file proposed in the list, as it does for a user;
    // the offscreen platform may not give the field the focus, so the list is cleared here.
    if (auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))) list->clearSelection();
    NameField(dialog)->setText(name);
    // accept() takes the typed name as Enter does, without racing the name completer's popup.
    static_cast<QDialog*>(dialog)->accept();
  };
}

Answer AcceptProposal() {
  // QFileDialog makes accept() protected while QDialog has it public; the cast gives access, and
  // the virtual call still runs the file dialog's version.
  return [](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) static_cast<QDialog*>(dialog)->accept();
  };
}

Answer CancelDialog() {
  return [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); };
}

Answer PressKey(Qt::Key key) {
  return [key](QWidget* modal) { QTest::keyClick(modal, key); };
}

Answer ClickButton(const QString& caption) {
  return [caption](QWidget* modal) {
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
      if (button->text() == caption) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
  };
}

ModalDriver::ModalDriver() {
  connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
  timer_.start(kPollInterval);
}

void ModalDriver::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // A tick without a visible modal window uses up no answer, so the answers wait until one comes.
  if (modal == nullptr || !modal->isVisible()) return;
  // Recorded before answering, because the answer may change or close the window.
  seen_.push_back(Describe(modal));
  if (answers_.empty()) {
    ++unexpected_;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    return;
  }
  // Moved out and taken off the queue before it runs, so Unanswered() no longer counts it.
  const Answer answer = std::move(answers_.front());
  answers_.pop_front();
  answer(modal);
}

}  // namespace kanvik::test
