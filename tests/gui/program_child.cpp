/*
 * Runs the real program inside the test executable and drives it without a user. The answers to
 * the modal windows are queued first, then a timer clicks the open button once the event loop
 * runs, and what happens is printed to stdout line by line.
 */
#include "program_child.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/about_form.h"
#include "app/main_form.h"
#include "app/program.h"
#include "modal_driver.h"

namespace kanvik::test {
namespace {

void PrintLine(const QString& line) {
  std::puts(line.toUtf8().constData());
  // Flushed each time, since stdout to a pipe is block buffered and lines could arrive late.
  std::fflush(stdout);
}

template <typename Form>
Form* TopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<Form*>(widget)) return form;
  return nullptr;
}

void ReportDestruction(QWidget* window) {
  // The name is copied now because the lambda runs while the window is being destroyed.
  const QString name = window->objectName();
  QObject::connect(window, &QObject::destroyed, [name] { PrintLine(QStringLiteral("destroyed ") + name); });
}

}  // namespace

QStringList ProgramChildArguments(const QString& pictureFile, const QString& key) {
  return {QString::fromLatin1(kProgramChildFlag), pictureFile, key};
}

int RunProgramChild(int argc, char** argv) {
  // The program name, the flag, the picture and the key make four.
  if (argc < 4) return 2;
  const QString pictureFile = QString::fromLocal8Bit(argv[2]);
  // Any text but "Escape" means Return.
  const Qt::Key key = QString::fromLatin1(argv[3]) == QStringLiteral("Escape") ? Qt::Key_Escape : Qt::Key_Return;
  SetUpApplication(*qApp);

  ModalDriver driver;
  driver.Then(ChooseFile(pictureFile));
  driver.Then([&driver, key](QWidget* modal) {
    const SeenModal& box = driver.Seen().back();
    PrintLine(QStringLiteral("box|%1|%2|%3|%4")
                  .arg(box.title, box.text, QString::number(box.icon), box.buttons.join(QLatin1Char(','))));
    QTest::keyClick(modal, key);
  });
  QTimer::singleShot(0, [] {
    auto* mainForm = TopLevel<TMainForm>();
    ReportDestruction(mainForm);
    ReportDestruction(TopLevel<TAbout>());
    QTest::mouseClick(mainForm->OpenButton, Qt::LeftButton);
  });
  const int exitCode = RunProgram();
  return exitCode;
}

}  // namespace kanvik::test
