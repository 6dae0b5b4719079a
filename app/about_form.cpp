#include "app/about_form.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>

#include "app/fonts.h"
#include "app/help_text.h"
#include "app/program_icon.h"

namespace kanvik {
namespace {

constexpr int kLeft = 148;
constexpr int kTop = 16;
constexpr int kClientWidth = 350;
constexpr int kClientHeight = 360;
constexpr int kFontHeight = 11;

QPlainTextEdit* MakeHelpBox(QWidget* parent) {
  auto* help = new QPlainTextEdit(parent);
  help->setObjectName(QStringLiteral("Help"));
  help->setGeometry(8, 8, 337, 337);
  help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  help->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  help->setWordWrapMode(QTextOption::WordWrap);
  help->setTabChangesFocus(true);

  QPalette palette = help->palette();
  palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
  // The selection shows only while the box has the focus.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
  help->setPalette(palette);

  help->setPlainText(HelpText());
  return help;
}

}  // namespace

TAbout::TAbout()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      Help(nullptr) {
  setObjectName(QStringLiteral("About"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("О программе"));
  setWindowIcon(ProgramIcon());
  setFont(DesignFont(kFontHeight));
  move(kLeft, kTop);
  setFixedSize(kClientWidth, kClientHeight);
  Help = MakeHelpBox(this);
  Help->setFocus();
}

void TAbout::ShowInFront() {
  show();
  raise();
  activateWindow();
}

}  // namespace kanvik
