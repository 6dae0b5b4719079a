#include "app/about_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>

#include "app/fonts.h"
#include "app/help_text.h"
#include "app/program_icon.h"
#include "app/window_texts.h"

namespace kanvik {
namespace {

constexpr int kLeft = 148;
constexpr int kTop = 16;
constexpr int kClientWidth = 350;
constexpr int kClientHeight = 360;
constexpr int kFontHeight = 11;

class TabKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
  }
};

QPlainTextEdit* MakeHelpBox(QWidget* parent) {
  auto* help = new QPlainTextEdit(parent);
  help->setObjectName(QStringLiteral("Help"));
  help->setGeometry(8, 8, 337, 337);
  help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  help->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  help->setWordWrapMode(QTextOption::WordWrap);
  help->setTabChangesFocus(true);
  // The box is the window's only control, so Tab finds nowhere to move the focus and would
  // type a tab instead; it is kept out of the text.
  help->installEventFilter(new TabKeeper(help));

  QPalette palette = help->palette();
  palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
  // The selection shows only while the box has the focus.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
  help->setPalette(palette);

  help->setPlainText(HelpText());
  return help;
}

// The width a line of the box's text has before it wraps: the box within its edge and its
// scroll bar, less the text's margins.
int TextWidth(const QPlainTextEdit& box) {
  const auto margins = static_cast<int>(2 * box.document()->documentMargin());
  return box.width() - 2 * box.frameWidth() - box.verticalScrollBar()->sizeHint().width() - margins;
}

}  // namespace

TAbout::TAbout()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("About"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(Tr(texts::kAboutTitle));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont(kFontHeight));
  move(kLeft, kTop);
  setFixedSize(kClientWidth, kClientHeight);
  Help = MakeHelpBox(this);
  // The box takes the window's font, narrowed where a fallback font is wider than MS Sans Serif.
  setFont(NarrowedToFit(font(), HelpText().split(u'\n'), TextWidth(*Help)));
  Help->setFocus();
  // Escape hides the window, as its close button does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

void TAbout::ShowInFront() {
  show();
  raise();
  activateWindow();
}

}  // namespace kanvik
