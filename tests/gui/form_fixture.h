#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "modal_driver.h"
#include "raster/picture.h"

namespace kanvik::test {

/// How long a window test waits for what it expects (a window shown or active, a result painted)
/// before it gives up: far beyond what it takes on a busy machine under the sanitizers, as the
/// wait ends as soon as the condition holds.
inline constexpr int kGenerousWaitMs = 60000;

/// A picture drawn as rows of letters; each letter is one colour (see LetterColour).
Picture PictureFromArt(const std::vector<std::string>& rows);
/// A distinct colour for each letter.
Colour LetterColour(char letter);
/// A picture of `width` x `height` whose colour is chosen per pixel.
Picture MakePicture(int width, int height, Colour (*colourAt)(int x, int y));

/// Rests the pointer on a point of a widget and returns the hint shown when a timer of `ms`,
/// started at the same moment, fires (empty when none). Timers fire in the order they fall due,
/// however late a loaded machine runs them, so this tells whether the hint came before or after
/// that moment.
QString HintAtTimer(QWidget* widget, QPoint point, int ms);

/// The grabbed pixels of a widget as a 1-bit image: white stays paper, anything else is ink.
MonoImage GrabMono(QWidget* widget);

/// Runs kanvik-cli with the arguments; returns its exit code.
int RunCli(const QStringList& arguments);

/// The shown main window, a scratch folder and a driver for its modal windows.
class FormTest : public testing::Test {
 protected:
  FormTest();
  ~FormTest() override;

  TMainForm& Form() { return *form_; }
  const Engine& TheEngine() { return form_->GetEngine(); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  /// Writes the picture as a 24-bit BMP in the scratch folder; returns its full name.
  QString WritePicture(const QString& name, const Picture& picture);
  QByteArray FileBytes(const QString& fileName) const;

  /// Everything the user sees of an opened picture.
  struct Shown {
    QImage source;
    std::vector<std::uint8_t> scheme;
    std::vector<std::uint8_t> table;
    QSize schemeSize;
    bool preoEnabled;
    bool saveEnabled;
    bool operator==(const Shown&) const = default;
  };
  Shown WhatIsShown();

  /// Clicks the button and answers the modal windows it brings up, in order; checks that each
  /// answer was used and that no other modal window came.
  void ClickAndAnswer(QAbstractButton* button, std::vector<Answer> answers);
  /// The same for any action.
  void DoAndAnswer(const std::function<void()>& action, std::vector<Answer> answers);
  /// The open flow through the real dialog with the given name typed in.
  void OpenThroughDialog(const QString& fileName);
  /// The modal windows seen so far.
  const std::vector<SeenModal>& Seen() const { return driver_->Seen(); }

  /// Presses the left button at `from` and releases it at `to` (table-image pixels), through
  /// the window as the platform delivers them.
  void DragOnTable(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton);

 private:
  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<ModalDriver> driver_;
};

}  // namespace kanvik::test
