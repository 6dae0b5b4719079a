/*
 * Builds test pictures, drives the real main window with mouse events and reads back what it shows
 * as plain values that can be compared. A test's action runs while the modal driver holds the
 * queued answers, and the driver's counts then tell whether the windows that came were the
 * expected ones. The free functions need no fixture, though those that touch widgets need a
 * running QApplication.
 */
#include "form_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "app/scheme_view.h"
#include "app/source_view.h"
#include "app/table_view.h"
#include "formats/scheme_files.h"
#include "raster/colour.h"
#include "support/bmp_builder.h"

namespace kanvik::test {

// Red alone keeps the letters apart; blue wraps at 256. 'A' (65) gives 65, 190, 195 and 'Z' (90)
// gives 90, 165, 14, as 270 - 256 is 14.
Colour LetterColour(char letter) {
  const auto code = static_cast<std::uint8_t>(letter);
  return MakeColour(code, static_cast<std::uint8_t>(255 - code), static_cast<std::uint8_t>(code * 3));
}

// The width is taken from the first row, so the rows must be equally long or the pixels no longer
// match width x height. No rows give a 0 x 0 picture.
Picture PictureFromArt(const std::vector<std::string>& rows) {
  Picture picture;
  picture.height = static_cast<int>(rows.size());
  picture.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  for (const std::string& row : rows)
    for (const char letter : row) picture.pixels.push_back(LetterColour(letter));
  return picture;
}

Picture MakePicture(int width, int height, Colour (*colourAt)(int x, int y)) {
  Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.pixels.push_back(colourAt(x, y));
  return picture;
}

MonoImage GrabMono(QWidget* widget) {
  const QImage grabbed = widget->grab().toImage();
  MonoImage mono(grabbed.width(), grabbed.height());
  // The match is with opaque pure white, so even 254, 255, 255 counts as ink.
  for (int y = 0; y < grabbed.height(); ++y)
    for (int x = 0; x < grabbed.width(); ++x) mono.SetPixel(x, y, grabbed.pixel(x, y) == qRgb(255, 255, 255));
  return mono;
}

// Gives -1 when the program does not start, does not finish in time or crashes, so a test can tell
// these from an ordinary exit code.
int RunCli(const QStringList& arguments) {
  QProcess cli;
  cli.start(QStringLiteral(KANVIK_CLI_PATH), arguments);
  if (!cli.waitForFinished(kGenerousWaitMs) || cli.exitStatus() != QProcess::NormalExit) return -1;
  return cli.exitCode();
}

// EXPECT is used because GoogleTest's ASSERT macros return from the function, which a constructor
// does not allow.
FormTest::FormTest() : form_(std::make_unique<TMainForm>()), driver_(std::make_unique<ModalDriver>()) {
  form_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get(), kGenerousWaitMs));
}

FormTest::~FormTest() { EXPECT_EQ(driver_->Unexpected(), 0) << "a modal window came up that the test did not expect"; }

QString FormTest::WritePicture(const QString& name, const Picture& picture) {
  QString fileName = Path(name);
  // encodeName turns the name into the bytes the file system uses, which matters for names outside
  // ASCII.
  WriteBytes(QFile::encodeName(fileName).toStdString(), Make24BitBmp(picture));
  return fileName;
}

// A file that cannot be opened and an empty one both give an empty array.
QByteArray FormTest::FileBytes(const QString& fileName) const {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

FormTest::Shown FormTest::WhatIsShown() {
  return {Form().SRCimage->Image(), SchemeFile(TheEngine().SchemeImage()),        TableFile(TheEngine().TableImage()),
          Form().DSTimage->size(),  Form().PreoButton->isEnabled(), Form().SaveButton->isEnabled()};
}

void FormTest::ClickAndAnswer(QAbstractButton* button, std::vector<Answer> answers) {
  DoAndAnswer([button] { QTest::mouseClick(button, Qt::LeftButton); }, std::move(answers));
}

void FormTest::DoAndAnswer(const std::function<void()>& action, std::vector<Answer> answers) {
  const int before = driver_->Unexpected();
  // The answers must be queued first: a modal window runs its own event loop inside the action,
  // which does not return until the window is closed.
  for (Answer& answer : answers) driver_->Then(std::move(answer));
  action();
  EXPECT_EQ(driver_->Unanswered(), 0) << "fewer modal windows came than the test answers";
  EXPECT_EQ(driver_->Unexpected(), before);
}

void FormTest::OpenThroughDialog(const QString& fileName) { ClickAndAnswer(form_->OpenButton, {ChooseFile(fileName)}); }

void FormTest::DragOnTable(QPoint from, QPoint to, Qt::MouseButton button) {
  QWindow* window = form_->windowHandle();
  QWidget* table = form_->TABimage;
  // The events go to the native window, so Qt itself picks the widget, and the release goes to the
  // widget that took the press even if it lies outside it.
  QTest::mousePress(window, button, {}, table->mapTo(form_.get(), from));
  QTest::mouseRelease(window, button, {}, table->mapTo(form_.get(), to));
}

QString HintAtTimer(QWidget* widget, QPoint point, int ms) {
  bool fired = false;
  QString shown;
  QTimer reference;
  reference.setSingleShot(true);
  // Qt's default coarse timers may be off by about five percent, too much for telling which of two
  // close moments came first.
  reference.setTimerType(Qt::PreciseTimer);
  QObject::connect(&reference, &QTimer::timeout, [&] {
    fired = true;
    // The hint is read inside the callback, since one could still appear before the wait below
    // returns.
    if (QToolTip::isVisible()) shown = QToolTip::text();
  });
  QTest::mouseMove(widget, point);
  reference.start(ms);
  EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, kGenerousWaitMs));
  return shown;
}

}  // namespace kanvik::test
