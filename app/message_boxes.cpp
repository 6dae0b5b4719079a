#include "app/message_boxes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/window_texts.h"

namespace kanvik {

QString ApplicationTitle(const QString& programFile) {
  const QString name = QFileInfo(programFile).fileName();
  const QString stem = name.left(name.indexOf(u'.'));
  return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() { return ApplicationTitle(QCoreApplication::applicationFilePath()); }

QString WithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back() > u'.') return message + u'.';
  return message;
}

namespace {

// "OK" as written, whatever language Qt's own buttons are translated into.
void ShowBox(QMessageBox::Icon icon, const QString& text, QWidget* parent, const QString& details = {}) {
  QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::NoButton, parent);
  box.setInformativeText(details);
  QPushButton* ok = box.addButton(Tr(texts::kOk), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& message, const QString& details) {
  ShowBox(QMessageBox::Critical, WithFullStop(message), parent, details);
}

bool AskYesNo(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle(), question, QMessageBox::NoButton, parent);
  const QPushButton* yes = box.addButton(Tr(texts::kYes), QMessageBox::YesRole);
  QPushButton* no = box.addButton(Tr(texts::kNo), QMessageBox::NoRole);
  // The safe answer is the one a reflexive Enter gives.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return box.clickedButton() == yes;
}

// Without a parent the box is centred on the screen rather than over a window.
void ShowProgramMessage(const QString& message) { ShowBox(QMessageBox::NoIcon, message, nullptr); }

}  // namespace kanvik
