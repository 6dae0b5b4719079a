// What the window makes of the threads: the scheme's context menu, whose four items save the
// printable pattern, the thread list, the stitched look and the OXS pattern through dialogs of
// their own, and the table's hint, which names the thread of the entry under the pointer.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "app/hints.h"
#include "app/scheme_menu.h"
#include "app/scheme_view.h"
#include "app/table_view.h"
#include "app/up_down.h"
#include "chart/legend.h"
#include "chart/look.h"
#include "chart/pattern_pdf.h"
#include "formats/oxs.h"
#include "formats/oxs_pattern.h"
#include "form_fixture.h"
#include "scheme/symbol_contrast.h"

namespace kanvik::test {
namespace {

const QString kFlower = QStringLiteral(KANVIK_SAMPLES_DIR "/flower.bmp");

QByteArray ToBytes(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// A PDF without its dates of creation and its /ID, which differ from one making to the next.
QByteArray WithoutDates(const QByteArray& pdf) {
  static const QRegularExpression dates(QStringLiteral("/(CreationDate|ModDate) \\(D:[^)]*\\)"));
  static const QRegularExpression id(QStringLiteral("/ID \\[<[0-9a-f]*> ?<[0-9a-f]*>\\]"));
  return QString::fromLatin1(pdf).remove(dates).remove(id).toLatin1();
}

class SchemeMenuTest : public FormTest {
 protected:
  SchemeMenu& Menu() { return *Form().SchemeMenu1; }
  // A right click on the scheme, as the window system delivers it.
  void RightClickOnScheme() {
    QTest::mouseClick(Form().windowHandle(), Qt::RightButton, {}, Form().DSTimage->mapTo(&Form(), QPoint(30, 30)));
  }
  // Right-clicks the scheme, clicks the item and answers the modal windows that follow.
  void ChooseItem(QAction* item, std::vector<Answer> answers) {
    RightClickOnScheme();
    ASSERT_TRUE(Menu().Menu()->isVisible());
    QMenu* menu = Menu().Menu();
    DoAndAnswer([menu, item] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center()); },
                std::move(answers));
  }
  // Swaps two symbols and outlines, so that what is saved must follow what is shown.
  void SwapAndOutline() {
    DragOnTable({13, 20}, {38, 20});
    for (int i = 0; i < 10; ++i) QTest::mouseClick(Form().UpDown1->LeftArrow(), Qt::LeftButton);
    ClickAndAnswer(Form().PreoButton, {});
  }
};

TEST_F(SchemeMenuTest, ARightClickOnTheSchemeShowsTheOutputsEnabledOnceAPictureIsOpen) {
  RightClickOnScheme();
  QMenu* menu = Menu().Menu();
  ASSERT_TRUE(menu->isVisible());
  EXPECT_TRUE(menu->geometry().contains(Form().DSTimage->mapToGlobal(QPoint(30, 30)) + QPoint(1, 1)));
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    texts << action->text();
    EXPECT_FALSE(action->isEnabled());
  }
  // In the output table's order, as the tool writes them, then the symbols for reading.
  EXPECT_EQ(texts,
            QStringList({QStringLiteral("Сохранить список ниток (CSV)…"), QStringLiteral("Сохранить вид вышивки (PNG)…"),
                         QStringLiteral("Сохранить для печати (PDF)…"),
                         QStringLiteral("Сохранить для других программ (OXS)…"),
                         QStringLiteral("Расставить символы для чтения")}));
  menu->hide();

  OpenThroughDialog(kFlower);
  for (const QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled());
  // The window's own controls are as they were.
  EXPECT_EQ(Form().DSTimage->toolTip(), QStringLiteral("Схема"));
}

struct ItemCase {
  const char* name;
  QString title;
  QString filter;
  QString suffix;
  QString proposedName;
};

TEST_F(SchemeMenuTest, EachItemSavesWhatTheWindowShowsNowThroughADialogOfItsOwnType) {
  OpenThroughDialog(kFlower);
  SwapAndOutline();
  const std::vector<std::pair<QAction*, ItemCase>> items = {
      {Menu().Action(OutputKind::Pdf),
       {"pdf", QStringLiteral("Сохранить для печати (PDF)"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"),
        QStringLiteral("flower.pdf")}},
      {Menu().Action(OutputKind::Legend),
       {"csv", QStringLiteral("Сохранить список ниток (CSV)"), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"),
        QStringLiteral("flower-нитки.csv")}},
      {Menu().Action(OutputKind::Look),
       {"png", QStringLiteral("Сохранить вид вышивки (PNG)"), QStringLiteral("PNG (*.png)"), QStringLiteral("png"),
        QStringLiteral("flower-вышивка.png")}},
      {Menu().Action(OutputKind::Oxs),
       {"oxs", QStringLiteral("Сохранить для других программ (OXS)"), QStringLiteral("OXS (*.oxs)"),
        QStringLiteral("oxs"), QStringLiteral("flower.oxs")}},
  };
  for (const auto& [item, c] : items) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Seen().size();
    // Typed without its extension: the dialog adds it.
    ChooseItem(item, {ChooseFile(Path(QStringLiteral("out")))});
    ASSERT_EQ(Seen().size(), before + 1);
    const SeenModal& dialog = Seen().back();
    EXPECT_EQ(dialog.title, c.title);
    EXPECT_EQ(dialog.filters, QStringList{c.filter});
    EXPECT_EQ(dialog.defaultSuffix, c.suffix);
    EXPECT_EQ(dialog.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.proposedName, c.proposedName);
    EXPECT_EQ(dialog.directory, QFileInfo(kFlower).absolutePath());
    // The window asks itself, so that the files it wrote in this run are replaced without a question.
    EXPECT_FALSE(dialog.asksBeforeOverwriting);
    EXPECT_TRUE(dialog.qtOwnDialog);
  }
  PdfSettings settings;
  settings.title = "flower.bmp";
  const QByteArray pdf = FileBytes(Path(QStringLiteral("out.pdf")));
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(pdf.contains("/Title (flower.bmp)"));
  EXPECT_EQ(WithoutDates(pdf), WithoutDates(ToBytes(PatternPdf(TheEngine().GetPattern(), settings))));
  EXPECT_EQ(FileBytes(Path(QStringLiteral("out.csv"))), QByteArray::fromStdString(LegendCsv(TheEngine().GetPattern(), {})));
  EXPECT_EQ(FileBytes(Path(QStringLiteral("out.png"))), ToBytes(LookPng(TheEngine().GetPattern(), kDefaultLookScale)));
  EXPECT_EQ(FileBytes(Path(QStringLiteral("out.oxs"))), ToBytes(OxsBytes(OxsChartOf(TheEngine().GetPattern(), 14, 2))));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Paints() const { return paints_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  int paints_ = 0;
};

TEST_F(SchemeMenuTest, SymbolsForReadingAreGivenAsTheEngineGivesThemAndShown) {
  OpenThroughDialog(kFlower);
  DragOnTable({13, 20}, {38, 20});
  SymbolAssignment expected = TheEngine().Symbols();
  ChooseReadableSymbols(TheEngine().Model(), expected);
  ASSERT_NE(expected, TheEngine().Symbols());
  QCoreApplication::processEvents();
  const PaintCounter scheme(Form().DSTimage);
  const PaintCounter table(Form().TABimage);
  ChooseItem(Menu().ReadableSymbolsAction(), {});
  EXPECT_EQ(TheEngine().Symbols(), expected);
  // Both views are repainted with the new symbols, not only when something else redraws them.
  QCoreApplication::processEvents();
  EXPECT_GT(scheme.Paints(), 0);
  EXPECT_GT(table.Paints(), 0);
  EXPECT_EQ(GrabMono(Form().DSTimage), TheEngine().SchemeImage());
  // A drag still swaps on the result.
  DragOnTable({13, 20}, {38, 20});
  EXPECT_NE(TheEngine().Symbols(), expected);
}

TEST_F(SchemeMenuTest, TheThreadListFollowsASwap) {
  OpenThroughDialog(kFlower);
  const std::string before = LegendCsv(TheEngine().GetPattern(), {});
  DragOnTable({13, 20}, {38, 20});
  ChooseItem(Menu().Action(OutputKind::Legend), {ChooseFile(Path(QStringLiteral("threads.csv")))});
  const QByteArray saved = FileBytes(Path(QStringLiteral("threads.csv")));
  EXPECT_EQ(saved, QByteArray::fromStdString(LegendCsv(TheEngine().GetPattern(), {})));
  EXPECT_NE(saved, QByteArray::fromStdString(before));
}

TEST_F(SchemeMenuTest, AFailedWriteShowsTheErrorBoxAndTheNextDialogStartsInTheLastFolder) {
  OpenThroughDialog(kFlower);
  const QString missing = Path(QStringLiteral("no such folder/pattern.pdf"));
  ChooseItem(Menu().Action(OutputKind::Pdf), {ChooseFile(missing), PressKey(Qt::Key_Return)});
  ASSERT_EQ(Seen().size(), 3u);
  EXPECT_EQ(Seen().back().text, QStringLiteral("Cannot create file %1.").arg(missing));
  EXPECT_EQ(Seen().back().icon, QMessageBox::Critical);

  ChooseItem(Menu().Action(OutputKind::Pdf), {ChooseFile(Path(QStringLiteral("pattern.pdf")))});
  ChooseItem(Menu().Action(OutputKind::Pdf), {CancelDialog()});
  EXPECT_EQ(Seen().back().directory, QFileInfo(Path(QStringLiteral("pattern.pdf"))).absolutePath());
  EXPECT_EQ(Seen().back().proposedName, QStringLiteral("flower.pdf"));
  EXPECT_TRUE(FileBytes(Path(QStringLiteral("pattern.pdf"))).startsWith("%PDF-"));
}

TEST_F(SchemeMenuTest, AUsersFileIsAskedAboutAndAFileThisRunWroteIsNot) {
  OpenThroughDialog(kFlower);
  const QString csv = Path(QStringLiteral("threads.csv"));
  {
    QFile old(csv);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the user's list");
  }
  ChooseItem(Menu().Action(OutputKind::Legend), {ChooseFile(csv), PressKey(Qt::Key_Return), CancelDialog()});
  ASSERT_EQ(Seen().size(), 4u);
  EXPECT_EQ(Seen()[2].text, QStringLiteral("Файл %1 уже существует. Заменить?").arg(csv));
  EXPECT_EQ(Seen()[2].buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
  // "Нет" goes back to the dialog, with the name as it was typed.
  EXPECT_TRUE(Seen()[3].fileDialog);
  EXPECT_EQ(Seen()[3].proposedName, QStringLiteral("threads.csv"));
  EXPECT_EQ(FileBytes(csv), QByteArray("the user's list"));

  ChooseItem(Menu().Action(OutputKind::Legend), {ChooseFile(csv), ClickButton(QStringLiteral("Да"))});
  EXPECT_EQ(FileBytes(csv), QByteArray::fromStdString(LegendCsv(TheEngine().GetPattern(), {})));
  DragOnTable({13, 20}, {38, 20});
  ChooseItem(Menu().Action(OutputKind::Legend), {ChooseFile(csv)});
  EXPECT_EQ(FileBytes(csv), QByteArray::fromStdString(LegendCsv(TheEngine().GetPattern(), {})));
  EXPECT_EQ(Seen().size(), 7u);
}

// The legend's line for an entry, as "DMC number name: крестиков N, мотков M".
QString ThreadLineFromLegend(const std::string& legend, int entry) {
  for (const QString& line : QString::fromStdString(legend).split(QStringLiteral("\r\n"))) {
    const QStringList fields = line.split(u',');
    if (fields.size() == 11 && fields[0] == QString::number(entry))
      return QStringLiteral("DMC %1 %2: крестиков %3, мотков %4").arg(fields[2], fields[3], fields[8], fields[10]);
  }
  return {};
}

using TableHintTest = FormTest;

TEST_F(TableHintTest, OverAnEntryTheHintNamesItsThreadOnASecondLine) {
  const QString tableHint = QStringLiteral("Таблица цветов/значков");
  QTest::mouseMove(Form().widget(), QPoint(5, 400));
  EXPECT_EQ(HintAtTimer(Form().TABimage, {20, 20}, 2 * HintController::kPause), tableHint);

  OpenThroughDialog(kFlower);
  const std::string legend = LegendCsv(TheEngine().GetPattern(), {});
  QTest::mouseMove(Form().widget(), QPoint(5, 400));
  // Entry 0, the purple, shows the blank symbol but is stitched: the hint says so, and how to
  // make the scheme agree.
  EXPECT_EQ(HintAtTimer(Form().TABimage, {20, 20}, 2 * HintController::kPause),
            tableHint + u'\n' + ThreadLineFromLegend(legend, 0) +
                QStringLiteral("\nЭтот цвет вышивается, хотя в схеме его клетки пустые"
                               "\nПеретащите пустой значок на ткань, и схема совпадёт с вышивкой"));
  // Straight on to the next entry: its own thread, after the short pause.
  EXPECT_EQ(HintAtTimer(Form().TABimage, {45, 20}, 4 * HintController::kShortPause),
            tableHint + u'\n' + ThreadLineFromLegend(legend, 1));
  // Entry 2, the white, is the cloth.
  EXPECT_EQ(Form().TABimage->HintAt({70, 20}), tableHint + QStringLiteral("\nТкань (не вышивается)"));
  // Between the entries, and over an entry the picture does not use: the table's own hint alone.
  EXPECT_EQ(Form().TABimage->HintAt({100, 55}), tableHint);
  EXPECT_EQ(Form().TABimage->HintAt({13 + 25 * 15, 100}), tableHint);
  EXPECT_FALSE(ThreadLineFromLegend(legend, 1).isEmpty());
}

}  // namespace
}  // namespace kanvik::test
