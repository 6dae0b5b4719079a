// The PDF pattern, checked through the PDF's own reading tools: qpdf, poppler's pdffonts,
// pdftotext and pdftoppm, pdfminer, MuPDF's mutool and fontTools (the last three through
// pdf_readers.py). A missing tool skips its tests with a message (it fails them in CI).
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_pages.h"
#include "chart/pattern_pdf.h"
#include "chart/pdf_draw.h"
#include "chart/symbol_font.h"
#include "chart/symbol_font_cmap.h"
#include "chart/symbol_font_data.h"
#include "engine/test_pictures.h"
#include "intake/intake.h"
#include "scheme/engine.h"
#include "support/opened_pattern.h"
#include "support/scratch_folder.h"
#include "threads/colour_science.h"
#include "threads/entry_threads.h"
#include "threads/thread_table.h"

namespace kanvik {
namespace {

namespace fs = std::filesystem;

struct Output {
  int exitCode;
  std::string text;
};

// Runs a shell command, returning its exit code and standard output.
Output RunTool(const std::string& command) {
  Output output{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.text.append(buffer, got);
  const int status = pclose(pipe);
  output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

bool HaveTool(const std::string& tool) { return RunTool("command -v " + tool + " >/dev/null 2>&1").exitCode == 0; }

#define REQUIRE(have, tool, packages)                                                         \
  do {                                                                                        \
    if (!(have)) {                                                                            \
      const char* ci = std::getenv("CI");                                                     \
      if (ci != nullptr && std::string(ci) == "true") FAIL() << (tool) << " is needed in CI"; \
      GTEST_SKIP() << (tool) << " is not installed (Debian: " << (packages) << ")";           \
    }                                                                                         \
  } while (false)
#define REQUIRE_TOOL(tool) REQUIRE(HaveTool(tool), tool, "poppler-utils, qpdf, mupdf-tools")

bool HavePythonModule(const std::string& module) {
  return RunTool(std::string(KANVIK_PYTHON) + " -c 'import " + module + "' 2>/dev/null").exitCode == 0;
}
#define REQUIRE_PYTHON(module) REQUIRE(HavePythonModule(module), "python3 " module, "python3-" module)

// Distinct colours for palette entries; entry 0 is the first colour met.
Colour EntryColour(int k) {
  return MakeColour(static_cast<std::uint8_t>(40 + k * 6), static_cast<std::uint8_t>(250 - k * 7),
                    static_cast<std::uint8_t>((k * 53) % 256));
}

// The cloth of the pictures made of EntryColour: entry 0's colour.
const Colour kBandsCloth = EntryColour(0);

// A picture of diagonal bands of `colours` colours.
Picture Bands(int width, int height, int colours) {
  return test::MakePicture(width, height, [colours](int x, int y) { return EntryColour((x / 3 + y / 4) % colours); });
}

// The symbol characters (U+E000 to U+E01F) of UTF-8 text, in order, as symbol numbers.
std::vector<int> SymbolsIn(const std::string& text) {
  std::vector<int> symbols;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    if (b0 == 0xEE && b1 == 0x80 && b2 >= 0x80 && b2 <= 0x9F) {
      symbols.push_back(b2 - 0x80);
      i += 2;
    }
  }
  return symbols;
}

// The whole numbers of text, sorted.
std::vector<int> NumbersIn(const std::string& text) {
  std::vector<int> numbers;
  std::size_t i = 0;
  while ((i = text.find_first_of("0123456789", i)) != std::string::npos) {
    const std::size_t end = text.find_first_not_of("0123456789", i);
    numbers.push_back(std::stoi(text.substr(i, end - i)));
    i = end;
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The chart headings of a whole document, in page order.
std::vector<std::string> Headings(const std::string& text) {
  std::vector<std::string> headings;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t at = line.find("столбцы ");
    if (at == std::string::npos) continue;
    const std::size_t end = line.find(" лист", at);
    headings.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return headings;
}

class PatternPdfTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeScratchFolder("kanvik-pdf"); }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes the engine's pattern and returns the file's quoted path for the tools.
  std::string Write(const Engine& engine, const PdfSettings& settings = {}) const {
    const std::vector<std::uint8_t> bytes = PatternPdf(engine.GetPattern(), settings);
    const fs::path file = folder_ / "pattern.pdf";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return "'" + file.string() + "'";
  }
  // The text of pages first to last (counted from 1).
  static std::string PageText(const std::string& pdf, int first, int last, const std::string& mode = "-raw") {
    return RunTool("pdftotext " + mode + " -f " + std::to_string(first) + " -l " + std::to_string(last) + " " + pdf +
                   " -")
        .text;
  }

  fs::path folder_;
};

struct PaperCase {
  Paper paper;
  bool colour;
};

class PdfPaperTest : public PatternPdfTest, public testing::WithParamInterface<PaperCase> {};

TEST_P(PdfPaperTest, ParsesWithItsFontsEmbeddedAndTheSymbolFontAsTrueTypeOnce) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdffonts");
  Engine engine;
  test::OpenWithThreads(engine, Bands(61, 89, 20), kBandsCloth);
  engine.OutlinePass(5);
  PdfSettings settings;
  settings.title = "узор.bmp";
  settings.paper = GetParam().paper;
  settings.colour = GetParam().colour;
  const std::string pdf = Write(engine, settings);
  EXPECT_EQ(RunTool("qpdf --check " + pdf + " >/dev/null").exitCode, 0);

  const Output fonts = RunTool("pdffonts " + pdf);
  ASSERT_EQ(fonts.exitCode, 0);
  std::istringstream lines(fonts.text);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  int type3 = 0;
  int dejaVu = 0;
  int symbolFonts = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line.substr(37));  // after the name column
    std::string type;
    fields >> type;
    if (type == "CID" || type == "Type") {
      std::string word;
      fields >> word;
      type += " " + word;
    }
    std::string encoding;
    std::string embedded;
    std::string subset;
    fields >> encoding >> embedded >> subset;
    EXPECT_EQ(embedded, "yes") << line;
    type3 += type == "Type 3" ? 1 : 0;
    dejaVu += line.find("DejaVuSans") != std::string::npos ? 1 : 0;
    if (line.find("KanvikSymbols ") != std::string::npos) {
      ++symbolFonts;
      EXPECT_EQ(type, "CID TrueType") << line;
      // Whole: named without a subset's tag, which is what pdffonts tells a subset by.
      EXPECT_TRUE(line.starts_with("KanvikSymbols ")) << line;
      EXPECT_EQ(subset, "no") << line;
    }
  }
  EXPECT_EQ(type3, 0) << fonts.text;
  EXPECT_EQ(symbolFonts, 1) << "the symbol font, embedded whole as TrueType once\n" << fonts.text;
  EXPECT_GT(dejaVu, 0) << fonts.text;
  EXPECT_NE(PageText(pdf, 1, 1).find("узор.bmp"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Papers, PdfPaperTest,
                         testing::Values(PaperCase{Paper::A4, false}, PaperCase{Paper::Letter, true}),
                         [](const testing::TestParamInfo<PaperCase>& info) {
                           return std::string(info.param.paper == Paper::A4 ? "A4" : "Letter") +
                                  (info.param.colour ? "Colour" : "Plain");
                         });

TEST_F(PatternPdfTest, CoverNamesEveryThreadWithItsStitchesAndFlagsPoorMatches) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  // Pure primaries and greys lie far from some threads and near others.
  const Colour colours[] = {MakeColour(0, 255, 0),     MakeColour(255, 0, 255),   MakeColour(0, 0, 0),
                            MakeColour(255, 255, 255), MakeColour(128, 128, 128), MakeColour(0, 255, 255)};
  test::OpenWithThreads(engine, test::MakePicture(30, 20, [&](int x, int y) { return colours[std::min(5, (x + y) / 8)]; }),
                        std::nullopt);
  engine.SwapSymbols(2, 9);
  engine.SwapSymbols(0, 20);  // every colour stitched: the blank on an unused entry
  const std::string cover = PageText(Write(engine), 1, 1);
  const std::vector<EntryThread> threads = EntryThreads(engine.GetPattern(), {});
  ASSERT_EQ(threads.size(), 6U);
  int poor = 0;
  for (const EntryThread& used : threads) {
    ASSERT_TRUE(used.thread);
    const PatternThread& thread = *used.thread;
    // The legend line: the entry's symbol, thread number and name, stitches, and the flag for a
    // poor match.
    const std::string row =
        " " + std::string(thread.number) + " " + std::string(thread.name) + " " + std::to_string(used.stitches) + " ";
    const std::size_t at = cover.find(row);
    ASSERT_NE(at, std::string::npos) << row << "\n" << cover;
    const std::size_t start = cover.rfind('\n', at) + 1;
    const std::string line = cover.substr(start, cover.find('\n', at) - start);
    EXPECT_EQ(SymbolsIn(line), std::vector<int>{used.symbol}) << line;
    const bool far = std::round(thread.deltaE * 10) > 50;
    EXPECT_EQ(line.back() == '!', far) << line;
    poor += far ? 1 : 0;
  }
  EXPECT_GT(poor, 0) << "the pure colours should include a poor match";
  EXPECT_NE(cover.find("30 × 20"), std::string::npos);
  EXPECT_NE(cover.find("5,4 × 3,6 см"), std::string::npos) << "30 and 20 stitches on 14-count fabric";
}

TEST_F(PatternPdfTest, CoverTellsTwinThreadsMeanErrorAndLoneStitches) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  // a: the cloth; b black and c near black both take 310; d is 321 Red, one stitch alone.
  const Colour red = MakeColour(199, 43, 59);
  test::OpenWithThreads(engine, test::PictureFromArt({"abbbaccca", "abbbaccca", "aaaaaaada", "aaaaaaaaa"},
                                                     {kWhite, kBlack, MakeColour(1, 1, 1), red}));
  const std::string cover = PageText(Write(engine), 1, 1);
  const std::vector<EntryThread> threads = EntryThreads(engine.GetPattern(), {});
  ASSERT_EQ(threads.size(), 4U);
  double errors = 0;
  for (const EntryThread& used : threads) {
    if (used.cloth) continue;
    errors += used.thread->stitchDeltaE * static_cast<double>(used.stitches);
    // The row of the entry's own symbol (each row carries its symbol alone in the text; the
    // twin's is drawn beside as shapes).
    std::istringstream lines(cover);
    std::string line;
    bool found = false;
    while (!found && std::getline(lines, line))
      found = line.find(" " + used.thread->number + " " + used.thread->name + " ") != std::string::npos &&
              SymbolsIn(line) == std::vector<int>{used.symbol};
    ASSERT_TRUE(found) << "symbol " << used.symbol << "\n" << cover;
    EXPECT_EQ(line.find("та же нитка, что у символа") != std::string::npos, used.thread->number == "310") << line;
  }
  EXPECT_GT(errors, 0.0);
  EXPECT_NE(cover.find("ниток: 3 и ткань, средняя ΔE: " + pdf::Decimal(errors / 13, 2) + ", одиночных крестиков: 7,7 %"),
            std::string::npos)
      << "13 stitches, 1 alone\n"
      << cover;
}

// The page sizes the tests print on, in points.
const pdf::PageSize kA4{pdf::Mm(210), pdf::Mm(297)};

// «!» goes with the ΔE as the legend shows it: «5,0» is not flagged, «5,1» is. The cover's mean
// is over the stitches, from each thread's mean per stitch, not from the legend's ΔE.
TEST_F(PatternPdfTest, FlagsTheDeltaEAsShownAndAveragesThePerStitchErrorOnTheCover) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  const Colour red = MakeColour(199, 43, 59);
  test::OpenWithThreads(engine, test::PictureFromArt({"abbba", "accca", "aaaaa"}, {kWhite, kBlack, red}));
  engine.SetThread(1, {"310", "Black", kBlack, ThreadSource::Hand, 5.04, 9.0});
  engine.SetThread(2, {"321", "Red", red, ThreadSource::Hand, 5.06, 1.5});
  const std::string cover = PageText(Write(engine), 1, 1);
  const auto lineOf = [&](const std::string& thread) {
    const std::size_t at = cover.find(" " + thread + " ");
    const std::size_t start = cover.rfind('\n', at) + 1;
    return cover.substr(start, cover.find('\n', at) - start);
  };
  EXPECT_TRUE(lineOf("310").ends_with(" 5,0")) << lineOf("310");
  EXPECT_TRUE(lineOf("321").ends_with(" 5,1 !")) << lineOf("321");
  EXPECT_NE(cover.find("средняя ΔE: 5,25,"), std::string::npos) << "(3 x 9.0 + 3 x 1.5) / 6\n" << cover;
}

TEST_F(PatternPdfTest, EachChartPageReadsBackAsItsOwnCellsAfterSwapsInBothModes) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  test::OpenWithThreads(engine, Bands(130, 120, 24), kBandsCloth);
  engine.SwapSymbols(0, 17);  // the cloth shows K17 in the scheme, and entry 17 the blank
  engine.SwapSymbols(3, 31);
  engine.OutlinePass(8);
  const std::array<int, kPaletteSize> printed = engine.GetPattern().PrintedSymbols();
  ASSERT_EQ(printed[17], 3) << "the first symbol no entry shows in the scheme";
  const pdf::ChartLayout layout = pdf::LayOutChart(130, 120, kA4);
  ASSERT_EQ(layout.pages.size(), 4U) << "2 across and 2 down in landscape, each with its neighbours' overlap";
  for (const bool colour : {false, true}) {
    PdfSettings settings;
    settings.colour = colour;
    const std::string pdf = Write(engine, settings);
    for (std::size_t page = 0; page < layout.pages.size(); ++page) {
      // The text holds the page's own cells, each once: the overlap is drawn, not written.
      const pdf::ChartPage& own = layout.pages[page];
      std::vector<int> expected;
      for (int y = own.row; y < own.row + own.rows; ++y)
        for (int x = own.column; x < own.column + own.columns; ++x) {
          // The cloth's cells carry no character.
          const int symbol = printed[static_cast<std::size_t>(engine.Model().grid.EntryAt(x, y))];
          if (symbol != kBlankSymbol) expected.push_back(symbol);
        }
      const int number = static_cast<int>(page) + 2;  // after the cover
      const std::string text = PageText(pdf, number, number);
      EXPECT_EQ(SymbolsIn(text), expected) << "page " << number << " colour " << colour;
      // Beside the grid: every tenth line of the whole pattern that the shown cells' edges reach.
      const pdf::ChartPage shown = pdf::ShownArea(layout, own);
      std::vector<int> tens;
      for (int line = shown.column; line <= shown.column + shown.columns; ++line)
        if (line > 0 && line % 10 == 0) tens.push_back(line);
      for (int line = shown.row; line <= shown.row + shown.rows; ++line)
        if (line > 0 && line % 10 == 0) tens.push_back(line);
      std::sort(tens.begin(), tens.end());
      EXPECT_EQ(NumbersIn(text.substr(text.find('\n'))), tens) << "page " << number;
    }
  }
}

// Where chart page 1 of an A4 pattern `columns` wide puts its cells, in points from the page's
// top-left corner: 2.8 mm cells, the grid centred across the page and 27 mm below its top.
struct CellGrid {
  double left;
  double top;
  double cell;
};
// Where a one-page chart of this size lies on A4: centred across, below the heading.
CellGrid ChartGridOf(int columns, int rows) {
  const double cell = pdf::LayOutChart(columns, rows, {pdf::Mm(210), pdf::Mm(297)}).cell;
  return {(pdf::Mm(210) - cell * columns) / 2, pdf::Mm(27), cell};
}

class PdfReaderTest : public PatternPdfTest, public testing::WithParamInterface<std::string> {};

// Each reader must find every cell's symbol once, its box the cell's own within a hundredth of
// a point, on plain and colour charts (where rows are cut where the ink changes).
TEST_P(PdfReaderTest, PutsEverySymbolInItsOwnCell) {
  const std::string& reader = GetParam();
  if (reader == "poppler") REQUIRE_TOOL("pdftotext");
  if (reader == "mupdf") REQUIRE_TOOL("mutool");
  if (reader == "pdfminer") REQUIRE_PYTHON("pdfminer");
  constexpr int kColumns = 40;
  constexpr int kRows = 50;
  Engine engine;
  test::OpenWithThreads(engine, Bands(kColumns, kRows, 24), kBandsCloth);
  engine.SwapSymbols(0, 17);
  engine.SwapSymbols(3, 31);
  const std::array<int, kPaletteSize> printed = engine.GetPattern().PrintedSymbols();
  const CellGrid grid = ChartGridOf(kColumns, kRows);
  for (const bool colour : {false, true}) {
    PdfSettings settings;
    settings.colour = colour;
    const std::string pdf = Write(engine, settings);
    std::string command = KANVIK_PYTHON " " KANVIK_PDF_READERS " ";
    command += reader;
    command += " ";
    command += pdf;
    command += " 2";
    const Output boxes = RunTool(command);
    ASSERT_EQ(boxes.exitCode, 0) << reader;
    std::vector<int> found(std::size_t{kColumns} * kRows, 0);
    std::istringstream lines(boxes.text);
    int symbol = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int misplaced = 0;
    while (lines >> symbol >> left >> top >> right >> bottom) {
      const int column = static_cast<int>(std::floor(((left + right) / 2 - grid.left) / grid.cell));
      const int row = static_cast<int>(std::floor(((top + bottom) / 2 - grid.top) / grid.cell));
      ASSERT_TRUE(column >= 0 && column < kColumns && row >= 0 && row < kRows)
          << reader << ": a symbol outside the grid at " << left << "," << top;
      ++found[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
      const double cellLeft = grid.left + grid.cell * column;
      const double cellTop = grid.top + grid.cell * row;
      const bool own = std::abs(left - cellLeft) < 0.01 && std::abs(right - cellLeft - grid.cell) < 0.01 &&
                       std::abs(top - cellTop) < 0.01 && std::abs(bottom - cellTop - grid.cell) < 0.01;
      if (!own && ++misplaced <= 3)
        ADD_FAILURE() << reader << " colour " << colour << ": cell " << column << "," << row << " box " << left << " "
                      << top << " " << right << " " << bottom << ", the cell's " << cellLeft << " " << cellTop;
      EXPECT_EQ(symbol, printed[static_cast<std::size_t>(engine.Model().grid.EntryAt(column, row))])
          << reader << " cell " << column << "," << row;
    }
    EXPECT_EQ(misplaced, 0) << reader << " colour " << colour;
    // Every stitched cell's symbol once; the cloth's cells (the blank symbol) carry none.
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const bool cloth = engine.Model().grid.EntryAt(column, row) == engine.GetPattern().ClothEntry();
        EXPECT_EQ(found[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)], cloth ? 0 : 1)
            << reader << " colour " << colour << " cell " << column << "," << row;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, PdfReaderTest, testing::Values("poppler", "pdfminer", "mupdf"));

// Apps that read the symbols from the font itself look them up in its own character map: the
// embedded font is the whole of KanvikSymbols, every glyph mapped, the 33rd symbol's too, each
// symbol's character to its own glyph whichever symbols the chart uses (the swaps put them out
// of entry order), and named as itself.
TEST_F(PatternPdfTest, EmbeddedSymbolFontIsTheWholeFontEveryGlyphMappedAndNamed) {
  REQUIRE_PYTHON("pdfminer");
  REQUIRE_PYTHON("fontTools");
  Engine engine;
  test::OpenWithThreads(engine, Bands(30, 30, 12), kBandsCloth);
  engine.SwapSymbols(0, 20);
  engine.SwapSymbols(2, 31);
  engine.SwapSymbols(5, 9);
  const std::string pdf = Write(engine);
  const fs::path original = folder_ / "KanvikSymbols.ttf";
  const std::span<const unsigned char> font = SymbolFontBytes();
  std::ofstream(original, std::ios::binary)
      .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
  const Output cmap =
      RunTool(std::string(KANVIK_PYTHON) + " " + KANVIK_PDF_READERS + " cmap " + pdf + " '" + original.string() + "'");
  ASSERT_EQ(cmap.exitCode, 0);
  std::string expected;
  for (int k = 0; k < kPrintedSymbolCount; ++k) expected += std::to_string(k) + " same\n";
  EXPECT_EQ(cmap.text, expected + "name KanvikSymbols\nunmapped glyphs 0\ntables cmap OS/2 post name\n");
}

struct ReadBackCase {
  const char* name;
  Pattern (*make)();
  Paper paper;
  bool colour;
  bool extraSymbol = false;  // the case prints the 33rd symbol
  std::size_t leastPages = 1;  // of the chart
};

Pattern OpenedPattern(Picture picture, std::optional<Colour> cloth) {
  Engine engine;
  test::OpenWithThreads(engine, std::move(picture), cloth);
  return engine.GetPattern();
}

Pattern TakenIn(const char* name, int width, int colours) {
  IntakeSettings settings;
  settings.width = width;
  settings.colours = colours;
  return TakeIn(std::string(KANVIK_TEST_PICTURES) + "/" + name, settings).pattern;
}

// The thread number of each cell, row by row, "-" for the cloth: as read_back.py prints it.
std::string ThreadGrid(const Pattern& pattern, const PdfSettings& settings) {
  std::array<std::string, kPaletteSize> numbers;
  for (const EntryThread& entry : EntryThreads(pattern, settings.use))
    numbers[static_cast<std::size_t>(entry.entry)] = entry.cloth ? "-" : entry.thread->number;
  std::string grid;
  for (int y = 0; y < pattern.Rows(); ++y)
    for (int x = 0; x < pattern.Columns(); ++x)
      grid += numbers[static_cast<std::size_t>(pattern.model.grid.EntryAt(x, y))] +
              (x + 1 < pattern.Columns() ? " " : "\n");
  return grid;
}

class PdfReadBackTest : public PatternPdfTest, public testing::WithParamInterface<ReadBackCase> {};

TEST_P(PdfReadBackTest, RebuildsThePatternCellForCellFromTheLegendHeadingsAndSymbols) {
  REQUIRE_PYTHON("pdfminer");
  const ReadBackCase& c = GetParam();
  const Pattern pattern = c.make();
  ASSERT_FALSE(pattern.Empty());
  const std::array<int, kPaletteSize> printed = pattern.PrintedSymbols();
  ASSERT_EQ(std::count(printed.begin(), printed.end(), kExtraSymbol) > 0, c.extraSymbol) << c.name;
  const pdf::PageSize paper = c.paper == Paper::Letter ? pdf::PageSize{612, 792} : kA4;
  ASSERT_GE(pdf::LayOutChart(pattern.Columns(), pattern.Rows(), paper).pages.size(), c.leastPages) << c.name;
  PdfSettings settings;
  settings.paper = c.paper;
  settings.colour = c.colour;
  settings.title = "узор 2027";  // digits in the heading are not the grid's tens
  const std::vector<std::uint8_t> bytes = PatternPdf(pattern, settings);
  const fs::path file = folder_ / "pattern.pdf";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const Output read = RunTool(std::string(KANVIK_PYTHON) + " " + KANVIK_READ_BACK + " '" + file.string() + "' 2>&1");
  ASSERT_EQ(read.exitCode, 0) << c.name << ": " << read.text;
  EXPECT_TRUE(read.text == ThreadGrid(pattern, settings)) << c.name << " reads back otherwise";
}

INSTANTIATE_TEST_SUITE_P(
    Charts, PdfReadBackTest,
    testing::Values(
        ReadBackCase{"photo", [] { return TakenIn("chelsea.jpg", 70, 20); }, Paper::A4, true},
        ReadBackCase{"drawing", [] { return TakenIn("logo.png", 60, 12); }, Paper::Letter, false},
        // 2 across and 2 down, each page with its neighbours' edges drawn round it.
        ReadBackCase{"pages_a4", [] { return OpenedPattern(Bands(130, 120, 24), kBandsCloth); }, Paper::A4, false,
                     false, 4},
        ReadBackCase{"pages_letter", [] { return OpenedPattern(Bands(230, 170, 24), kBandsCloth); }, Paper::Letter,
                     true, false, 6},
        // Sheet numbers of two digits beside the tens.
        ReadBackCase{"twelve_pages", [] { return OpenedPattern(Bands(330, 200, 24), kBandsCloth); }, Paper::A4,
                     false, false, 12},
        // 32 stitched entries and no cloth: the one the scheme shows blank prints the 33rd symbol.
        ReadBackCase{"extra_symbol", [] { return OpenedPattern(Bands(60, 60, 32), std::nullopt); }, Paper::A4, true,
                     true}),
    [](const testing::TestParamInfo<ReadBackCase>& info) { return std::string(info.param.name); });

struct BreakCase {
  int width;
  int height;
  Paper paper;
  std::vector<int> widths;  // of the pages across, left to right
  std::vector<int> heights;  // of the bands of pages, top to bottom
  bool turned;               // the chart's pages in landscape, as that takes fewer
};

class PdfBreakTest : public PatternPdfTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(PdfBreakTest, TakesTheFewestEvenPagesBreakingOnTensOfCells) {
  REQUIRE_TOOL("pdftotext");
  const BreakCase& c = GetParam();
  Engine engine;
  test::OpenWithThreads(engine, Bands(c.width, c.height, 32), kBandsCloth);
  PdfSettings settings;
  settings.paper = c.paper;
  const std::string pdf = Write(engine, settings);
  std::vector<std::string> expected;
  for (int row = 0, down = 0; down < static_cast<int>(c.heights.size()); row += c.heights[down++])
    for (int column = 0, across = 0; across < static_cast<int>(c.widths.size()); column += c.widths[across++])
      expected.push_back("столбцы " + std::to_string(column + 1) + "–" + std::to_string(column + c.widths[across]) +
                         ", строки " + std::to_string(row + 1) + "–" + std::to_string(row + c.heights[down]));
  const std::string all = RunTool("pdftotext -raw " + pdf + " -").text;
  EXPECT_EQ(Headings(all), expected);
  const Output pages = RunTool("pdfinfo " + pdf + " | grep '^Pages:'");
  EXPECT_NE(pages.text.find(" " + std::to_string(expected.size() + 1) + "\n"), std::string::npos) << pages.text;
  EXPECT_EQ(PageText(pdf, 1, 1).find("Листы схемы") != std::string::npos, expected.size() > 1)
      << "a page map when the chart takes more than one page";
  // The cover stays upright; every chart page is turned or none is.
  const std::string sizes = RunTool("pdfinfo -f 1 -l " + std::to_string(expected.size() + 1) + " " + pdf).text;
  const std::string upright = c.paper == Paper::A4 ? "595.276 x 841.89 pts" : "612 x 792 pts";
  const std::string turned = c.paper == Paper::A4 ? "841.89 x 595.276 pts" : "792 x 612 pts";
  for (std::size_t page = 1; page <= expected.size() + 1; ++page) {
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "%4zu", page);
    const std::string size = "Page " + std::string(number.data()) + " size:  " + (page > 1 && c.turned ? turned : upright);
    EXPECT_NE(sizes.find(size), std::string::npos) << size << "\n" << sizes;
  }
}

// 2.5 mm cells leave room for 68 columns and 100 rows on A4, 71 and 93 on Letter, less 2 cells
// of overlap on each side that has a neighbour.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PdfBreakTest,
    testing::Values(BreakCase{9, 9, Paper::A4, {9}, {9}, false}, BreakCase{10, 10, Paper::A4, {10}, {10}, false},
                    BreakCase{61, 89, Paper::A4, {61}, {89}, false},
                    BreakCase{61, 89, Paper::Letter, {61}, {89}, false},
                    // 2 pages upright, 1 turned; 10 upright (5 x 2), 9 turned (3 x 3).
                    BreakCase{80, 20, Paper::A4, {80}, {20}, true},
                    BreakCase{80, 20, Paper::Letter, {80}, {20}, true},
                    BreakCase{250, 167, Paper::A4, {80, 80, 90}, {60, 50, 57}, true},
                    BreakCase{250, 167, Paper::Letter, {80, 80, 90}, {60, 50, 57}, true},
                    // 6 pages either way up: upright.
                    BreakCase{130, 180, Paper::A4, {40, 40, 50}, {90, 90}, false},
                    BreakCase{500, 500, Paper::A4, {60, 60, 60, 60, 50, 50, 50, 50, 60}, {90, 80, 80, 80, 80, 90},
                              false}),
    [](const testing::TestParamInfo<BreakCase>& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
             (info.param.paper == Paper::A4 ? "A4" : "Letter");
    });

TEST_F(PatternPdfTest, CoverGivesTheClothToCutWithItsMargin) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  test::OpenWithThreads(engine, Bands(100, 101, 4), kBandsCloth);
  const struct {
    double margin;
    const char* cloth;
  } cases[] = {{kDefaultClothMargin, ", 33,1 × 33,3 см, с запасом 7,5 см с каждой стороны"},
               {0, ", 18,1 × 18,3 см, с запасом 0,0 см"},
               {7.62, ", 33,4 × 33,6 см, с запасом 7,6 см"}};
  for (const auto& c : cases) {
    PdfSettings settings;
    settings.clothMargin = c.margin;
    const std::string cover = PageText(Write(engine, settings), 1, 1, "-layout");
    EXPECT_NE(cover.find("Готовая работа: 18,1 × 18,3 см на канве 14 клеток на дюйм"), std::string::npos) << cover;
    EXPECT_NE(cover.find(c.cloth), std::string::npos) << cover;
  }
}

// The cover and the legend say their units: the cloth's colour by name (or its RRGGBB), the
// skeins to buy, and the legend's metres as single strand.
TEST_F(PatternPdfTest, CoverNamesTheClothsColourTheSkeinsToBuyAndTheLegendsStrand) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  test::OpenWithThreads(engine, test::PictureFromArt({"abbba", "accca", "aaaaa"}, {kWhite, kBlack, MakeColour(199, 43, 59)}));
  Pattern pattern = engine.GetPattern();
  const struct {
    Colour cloth;
    int clothEntry;
    const char* line;
  } cases[] = {{kWhite, 0, "Ткань: белая, "},
               {MakeColour(0xF1, 0xEA, 0xED), 0, "Ткань: цвета F1EAED, "},
               {kBlack, 0, "Ткань: чёрная, "},
               {kWhite, -1, "Ткань: любого цвета, "}};
  for (const auto& c : cases) {
    pattern.clothColour = c.cloth;
    pattern.clothEntry = c.clothEntry;
    int skeins = 0;
    for (const EntryThread& used : EntryThreads(pattern, {})) skeins += used.skeins;
    const std::vector<std::uint8_t> bytes = PatternPdf(pattern, {});
    const fs::path file = folder_ / "cloth.pdf";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string cover = PageText("'" + file.string() + "'", 1, 1, "-layout");
    EXPECT_NE(cover.find(c.line), std::string::npos) << cover;
    EXPECT_NE(cover.find("купить мотков: " + std::to_string(skeins)), std::string::npos) << cover;
    EXPECT_NE(cover.find("Метров (одна нить)"), std::string::npos) << cover;
  }
}

TEST_F(PatternPdfTest, LegendSaysWhatTheFramesAreOnlyWhenThereAreSome) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  test::OpenWithThreads(engine, Bands(40, 30, 3), kBandsCloth);
  const auto note = [&] {
    const std::string cover = PageText(Write(engine), 1, 1, "-layout");
    const std::size_t at = cover.find("обводка участков больше ");
    return at == std::string::npos ? std::string() : cover.substr(at, cover.find('\n', at) - at);
  };
  EXPECT_EQ(note(), "") << "no outline pass";
  ASSERT_GT(engine.OutlinePass(5), 0);
  EXPECT_EQ(note(), "обводка участков больше 5 крестиков, не шов назад.");
  ASSERT_GT(engine.OutlinePass(1), 0);
  EXPECT_EQ(note(), "обводка участков больше 1 крестика, не шов назад.");
  ASSERT_EQ(engine.OutlinePass(32767), 0);
  EXPECT_EQ(note(), "") << "a pass that frames nothing";
}

// A word of `pdftotext -bbox`.
struct PlacedWord {
  std::string text;
  double xMin, yMin, xMax, yMax;
};

std::vector<PlacedWord> PlacedWords(const std::string& bbox) {
  std::vector<PlacedWord> words;
  const auto number = [&](std::size_t from, const char* name) {
    return std::stod(bbox.substr(bbox.find(std::string(name) + "=\"", from) + std::strlen(name) + 2));
  };
  for (std::size_t at = bbox.find("<word "); at != std::string::npos; at = bbox.find("<word ", at + 1)) {
    const std::size_t open = bbox.find('>', at) + 1;
    words.push_back({bbox.substr(open, bbox.find('<', open) - open), number(at, "xMin"), number(at, "yMin"),
                     number(at, "xMax"), number(at, "yMax")});
  }
  return words;
}

TEST_F(PatternPdfTest, PageMapNumbersFitTheirPagesBoxes) {
  REQUIRE_TOOL("pdftotext");
  // 400 x 60: five landscape pages in one band, the map as wide as its half of the cover
  // allows, so that its scale is known: 86 mm for 400 cells, from 109 mm.
  Engine engine;
  test::OpenWithThreads(engine, Bands(400, 60, 8), kBandsCloth);
  const pdf::ChartLayout layout = pdf::LayOutChart(400, 60, kA4);
  ASSERT_EQ(layout.pages.size(), 5U);
  const std::vector<PlacedWord> words = PlacedWords(PageText(Write(engine), 1, 1, "-bbox"));
  const auto caption = std::find_if(words.begin(), words.end(), [](const PlacedWord& w) { return w.text == "Листы"; });
  ASSERT_NE(caption, words.end());
  const double left = pdf::Mm(109);
  const double cell = pdf::Mm(86) / 400;
  const double bottom = caption->yMax + pdf::Mm(2.5) + cell * 60;
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    const pdf::ChartPage& page = layout.pages[i];
    const auto found = std::find_if(words.begin(), words.end(), [&](const PlacedWord& w) {
      return w.text == std::to_string(i + 1) && w.yMin > caption->yMax && w.yMax < bottom + 2 && w.xMin > left - 1;
    });
    ASSERT_NE(found, words.end()) << "page " << i + 1;
    EXPECT_GE(found->xMin, left + cell * page.column) << "page " << i + 1;
    EXPECT_LE(found->xMax, left + cell * (page.column + page.columns)) << "page " << i + 1;
  }
}

// 350 x 500 in 32 threads: 36 pages in 6 bands of 6, the map as small as the cover makes it beside
// the longest legend. Each number and its patch lie within its page's box, inside the box's
// outline: the numbers are centred, so the boxes' place and scale follow from the first and the
// last of a band.
TEST_F(PatternPdfTest, PageMapNumbersFitTheirBoxesOnAThirtySixPageCover) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  test::OpenWithThreads(engine, Bands(350, 500, 32));
  const pdf::ChartLayout layout = pdf::LayOutChart(350, 500, kA4);
  ASSERT_EQ(layout.pages.size(), 36U);
  ASSERT_EQ(layout.across, 6);
  const std::vector<PlacedWord> words = PlacedWords(PageText(Write(engine), 1, 1, "-bbox"));
  const auto caption = std::find_if(words.begin(), words.end(), [](const PlacedWord& w) { return w.text == "Листы"; });
  ASSERT_NE(caption, words.end());
  // Each number's highest showing right of the caption's start: the legend's numbers lie below.
  std::vector<PlacedWord> numbers;
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    const PlacedWord* found = nullptr;
    for (const PlacedWord& w : words)
      if (w.text == std::to_string(i + 1) && w.yMin > caption->yMax && w.xMin > caption->xMin - 1 &&
          (found == nullptr || w.yMin < found->yMin))
        found = &w;
    ASSERT_NE(found, nullptr) << "page " << i + 1;
    numbers.push_back(*found);
  }
  const double outline = 0.8;
  // The white patch under a number reaches a fifth of its digits' height beyond them; DejaVu Sans
  // Bold's digits are 0.729 of its size, its line (the word's box) 1.164.
  const auto patch = [](const PlacedWord& w) { return 0.2 * 0.729 * (w.yMax - w.yMin) / 1.164; };
  for (std::size_t band = 0; band < numbers.size(); band += 6) {
    const auto centre = [&](std::size_t i) { return (numbers[i].xMin + numbers[i].xMax) / 2; };
    const auto middle = [&](std::size_t i) { return layout.pages[i].column + layout.pages[i].columns / 2.0; };
    const double scale = (centre(band + 5) - centre(band)) / (middle(band + 5) - middle(band));
    const double left = centre(band) - scale * middle(band);
    for (std::size_t i = band; i < band + 6; ++i) {
      const pdf::ChartPage& page = layout.pages[i];
      EXPECT_GE(numbers[i].xMin - patch(numbers[i]), left + scale * page.column + outline) << "page " << i + 1;
      EXPECT_LE(numbers[i].xMax + patch(numbers[i]), left + scale * (page.column + page.columns) - outline)
          << "page " << i + 1;
      if (i >= 6) {
        EXPECT_GT(numbers[i].yMin, numbers[i - 6].yMax) << "page " << i + 1 << " below page " << i - 5;
      }
    }
  }
}

TEST_F(PatternPdfTest, ThirtyTwoThreadsAndEveryNoteFitTheCoverOnBothPapersUnderAByline) {
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  test::OpenWithThreads(engine, Bands(130, 120, 32), kBandsCloth);
  ASSERT_GT(engine.OutlinePass(10), 0);
  for (const Paper paper : {Paper::A4, Paper::Letter}) {
    PdfSettings settings;
    settings.paper = paper;
    settings.author = "Анна Петрова";  // the byline's line too
    settings.copyright = "2027 Анна Петрова";
    const std::string words = PageText(Write(engine, settings), 1, 1, "-bbox");
    const double height = paper == Paper::Letter ? 792 : pdf::Mm(297);
    double lowest = 0;
    for (std::size_t at = words.find("yMax=\""); at != std::string::npos; at = words.find("yMax=\"", at + 1))
      lowest = std::max(lowest, std::stod(words.substr(at + 6)));
    EXPECT_LE(lowest, height - pdf::Mm(15)) << "within the cover's margin";
    // The page map's order, in the words of the chart apps' import help, within the margin too.
    const double width = paper == Paper::Letter ? 612 : pdf::Mm(210);
    double rightmost = 0;
    for (std::size_t at = words.find("xMax=\""); at != std::string::npos; at = words.find("xMax=\"", at + 1))
      rightmost = std::max(rightmost, std::stod(words.substr(at + 6)));
    EXPECT_LE(rightmost, width - pdf::Mm(15)) << "within the cover's margin";
    EXPECT_NE(PageText(Write(engine, settings), 1, 1).find("Листы схемы по порядку: слева направо, сверху вниз"),
              std::string::npos);
    EXPECT_NE(words.find(">обводка<"), std::string::npos);
    EXPECT_NE(words.find(">Серые<"), std::string::npos);
  }
}

TEST_F(PatternPdfTest, AnEmptyPictureOrNoneGivesACoverAlone) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdftotext");
  Engine empty;
  empty.Open(Picture{});
  const Engine none;
  for (const Engine* engine : {static_cast<const Engine*>(&empty), &none}) {
    const std::string pdf = Write(*engine);
    EXPECT_EQ(RunTool("qpdf --check " + pdf + " >/dev/null").exitCode, 0);
    const std::string text = RunTool("pdftotext -raw " + pdf + " -").text;
    EXPECT_TRUE(Headings(text).empty());
    EXPECT_NE(text.find("0 × 0"), std::string::npos) << text;
  }
}

// A page from pdftoppm: binary PGM (-gray) or PPM.
struct RenderedPage {
  int width = 0;
  int height = 0;
  int channels = 1;
  std::vector<std::uint8_t> pixels;
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
  }
  int Grey(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 255 : *At(x, y); }
  Colour Rgb(int x, int y) const { return MakeColour(At(x, y)[0], At(x, y)[1], At(x, y)[2]); }
};

RenderedPage ReadNetpbm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  RenderedPage image;
  int maximum = 0;
  in >> magic >> image.width >> image.height >> maximum;
  in.get();
  image.channels = magic == "P6" ? 3 : 1;
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                      static_cast<std::size_t>(image.channels));
  in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
  if ((magic != "P5" && magic != "P6") || !in) image = {};
  return image;
}

// Where the chart's cells land on a page rendered at kDpi: cells of the largest size on a chart
// of one page, the grid centred across the page and 27 mm below its top edge.
constexpr double kDpi = 600;
constexpr double kPixelsPerMm = kDpi / 25.4;
constexpr double kCell = pdf::kMostCellMm * kPixelsPerMm;
constexpr double kPageWidth = 210 * kPixelsPerMm;
constexpr double kGridTop = 27 * kPixelsPerMm;

// The middle of glyph pixel `g` (column or row, 0 to 9) as a share of the cell, from its left or
// top: the glyph's 10 pixels are centred in the cell.
double GlyphPixelMiddle(int g) { return 0.5 + (g + 0.5 - kSymbolSize / 2.0) * SymbolFont::kInkPixel; }

class RenderedChartTest : public PatternPdfTest {
 protected:
  // Renders chart page 1 (the document's page 2) of a pattern `columns` wide.
  RenderedPage RenderChart(const Engine& engine, int columns, bool colour = false) const {
    PdfSettings settings;
    settings.colour = colour;
    const std::string pdf = Write(engine, settings);
    gridLeft_ = (kPageWidth - kCell * columns) / 2;
    const fs::path out = folder_ / "page";
    RunTool("pdftoppm -f 2 -l 2 -r " + std::to_string(static_cast<int>(kDpi)) + (colour ? "" : " -gray") +
            " -singlefile " + pdf + " '" + out.string() + "'");
    return ReadNetpbm(out.string() + (colour ? ".ppm" : ".pgm"));
  }
  // Pixels darker than mid-grey within `reach` pixels either side of the vertical grid line at
  // `column`, along the middle of `row`.
  int DarkAcrossLine(const RenderedPage& image, int column, int row, int reach) const {
    const int x = static_cast<int>(gridLeft_ + kCell * column);
    const int y = static_cast<int>(kGridTop + kCell * (row + 0.5));
    int dark = 0;
    for (int dx = -reach; dx <= reach; ++dx) dark += image.Grey(x + dx, y) < 100 ? 1 : 0;
    return dark;
  }

  mutable double gridLeft_ = 0;
};

TEST_F(RenderedChartTest, ShowsBoldLinesEveryTenCellsAndTheSchemesGlyphs) {
  REQUIRE_TOOL("pdftoppm");
  // Row 2 holds entries 1 to 31 in columns 1 to 31; everything else is entry 0 (empty glyph).
  Engine engine;
  test::OpenWithThreads(engine, test::MakePicture(40, 12, [](int x, int y) { return EntryColour(y == 2 && x < 32 ? x : 0); }),
                        kBandsCloth);
  engine.SwapSymbols(1, 2);
  engine.SwapSymbols(5, 30);
  const RenderedPage page = RenderChart(engine, 40);
  ASSERT_GT(page.width, 0);

  for (int column = 0; column <= 40; ++column) {
    const int dark = DarkAcrossLine(page, column, 0, 8);
    if (column % 10 == 0)
      EXPECT_GE(dark, 6) << "bold line at column " << column;
    else
      EXPECT_EQ(dark, 0) << "thin grey line at column " << column;
  }

  for (int x = 0; x < 32; ++x) {
    const GlyphRows& glyph = PrintedSymbolRows(engine.GetPattern().PrintedSymbols()[static_cast<std::size_t>(x)]);
    // The glyphs' outer ring of pixels is always paper and lies under the grid lines.
    for (int gy = 1; gy + 1 < kSymbolSize; ++gy)
      for (int gx = 1; gx + 1 < kSymbolSize; ++gx) {
        const int px = static_cast<int>(gridLeft_ + kCell * (x + GlyphPixelMiddle(gx)));
        const int py = static_cast<int>(kGridTop + kCell * (2 + GlyphPixelMiddle(gy)));
        const bool ink = ((glyph.rows[static_cast<std::size_t>(gy)] >> (kSymbolSize - 1 - gx)) & 1U) != 0;
        const int grey = page.Grey(px, py);
        EXPECT_TRUE(ink ? grey < 80 : grey > 170)
            << "cell " << x << " glyph pixel " << gx << "," << gy << " grey " << grey;
      }
  }
}

TEST_F(RenderedChartTest, ShowsTheLastOutlinePassFramesUntilARedraw) {
  REQUIRE_TOOL("pdftoppm");
  // A 6 x 6 square of entry 1 in columns and rows 4 to 9 on entry 0.
  Engine engine;
  test::OpenWithThreads(engine, test::MakePicture(
      20, 20, [](int x, int y) { return EntryColour(x >= 4 && x <= 9 && y >= 4 && y <= 9 ? 1 : 0); }), kBandsCloth);
  engine.OutlinePass(5);
  const RenderedPage framed = RenderChart(engine, 20);
  ASSERT_GT(framed.width, 0);
  EXPECT_GE(DarkAcrossLine(framed, 4, 6, 10), 11) << "the square's left frame, thicker than a bold line";
  EXPECT_EQ(DarkAcrossLine(framed, 6, 6, 10), 0) << "inside the square";
  EXPECT_EQ(DarkAcrossLine(framed, 4, 12, 10), 0) << "below the square";

  engine.SwapSymbols(0, 1);
  EXPECT_EQ(DarkAcrossLine(RenderChart(engine, 20), 4, 6, 10), 0) << "a swap redraws the scheme without frames";
}

TEST_F(RenderedChartTest, FillsEachCellWithItsThreadsOwnColourAndTellsDarkThreadsApart) {
  REQUIRE_TOOL("pdftoppm");
  // Column c of the top row holds dark threads that a lightened fill made one grey: 310 black,
  // 3371 black brown, 413 dark pewter and 939 very dark navy, after a white cell (entry 0, the
  // blank symbol) and before a light yellow.
  const std::vector<std::string> numbers = {"White", "310", "3371", "413", "939", "3078"};
  std::vector<Colour> colours;
  for (const std::string& number : numbers)
    for (const Thread& thread : DmcThreads())
      if (thread.number == number) colours.push_back(thread.colour);
  ASSERT_EQ(colours.size(), numbers.size());
  Engine engine;
  test::OpenWithThreads(engine, test::MakePicture(20, 20, [&](int x, int y) {
                          return colours[static_cast<std::size_t>(y == 0 && x < 6 ? x : 0)];
                        }),
                        colours[0]);
  const RenderedPage page = RenderChart(engine, 20, true);
  ASSERT_EQ(page.channels, 3);
  std::vector<Colour> fills;
  for (int cell = 0; cell < static_cast<int>(colours.size()); ++cell) {
    // The cell's corner, inside the grid lines and clear of the symbol's ink: its fill.
    const double left = gridLeft_ + kCell * cell;
    const Colour shown = page.Rgb(static_cast<int>(left + kCell * 0.07), static_cast<int>(kGridTop + kCell * 0.07));
    for (const auto channel : {RedOf, GreenOf, BlueOf})
      EXPECT_NEAR(channel(shown), channel(colours[static_cast<std::size_t>(cell)]), 3)
          << numbers[static_cast<std::size_t>(cell)] << std::hex << " shown " << shown;
    fills.push_back(shown);
    // The symbol's ink: white on the four dark threads, black on the light yellow.
    if (cell == 0) continue;
    const GlyphRows& glyph = PrintedSymbolRows(engine.GetPattern().PrintedSymbols()[static_cast<std::size_t>(cell)]);
    const bool light = cell == 5;
    for (int gy = 0; gy < kSymbolSize; ++gy)
      for (int gx = 0; gx < kSymbolSize; ++gx) {
        if (((glyph.rows[static_cast<std::size_t>(gy)] >> (kSymbolSize - 1 - gx)) & 1U) == 0) continue;
        const Colour ink = page.Rgb(static_cast<int>(left + kCell * GlyphPixelMiddle(gx)),
                                    static_cast<int>(kGridTop + kCell * GlyphPixelMiddle(gy)));
        EXPECT_EQ(ink, light ? kBlack : kWhite)
            << numbers[static_cast<std::size_t>(cell)] << " glyph pixel " << gx << "," << gy << std::hex << " " << ink;
      }
  }
  for (std::size_t a = 1; a < 5; ++a)
    for (std::size_t b = a + 1; b < 5; ++b) EXPECT_NE(fills[a], fills[b]) << numbers[a] << " and " << numbers[b];
}

TEST_F(PatternPdfTest, RepeatsTheNeighboursEdgesShadedWithTheirSymbolsInGrey) {
  REQUIRE_TOOL("pdftoppm");
  // Entry 0 (the empty glyph) everywhere but a band of entry 1 across the first page's right edge;
  // upright pages, as turning them takes no fewer.
  Engine engine;
  test::OpenWithThreads(engine, test::MakePicture(130, 180, [](int x, int) { return EntryColour(x >= 36 && x < 46 ? 1 : 0); }),
                        kBandsCloth);
  const pdf::ChartLayout layout = pdf::LayOutChart(130, 180, kA4);
  const pdf::ChartPage& own = layout.pages.at(0);
  const pdf::ChartPage shown = pdf::ShownArea(layout, own);
  ASSERT_EQ(layout.page.width, kA4.width);
  ASSERT_EQ(own.columns, 40);
  ASSERT_EQ(own.rows, 90);
  ASSERT_EQ(shown.columns, 42) << "2 columns from the page on the right";
  ASSERT_EQ(shown.rows, 92) << "2 rows from the page below";

  const std::string pdf = Write(engine);
  const fs::path out = folder_ / "page";
  RunTool("pdftoppm -f 2 -l 2 -r " + std::to_string(static_cast<int>(kDpi)) + " -gray -singlefile " + pdf + " '" +
          out.string() + "'");
  const RenderedPage page = ReadNetpbm(out.string() + ".pgm");
  ASSERT_GT(page.width, 0);
  const double cell = layout.cell / 72 * kDpi;
  const double left = (kPageWidth - cell * shown.columns) / 2;
  // The grey at glyph pixel (gx, gy) of the cell at (column, row).
  const auto grey = [&](int column, int row, int gx, int gy) {
    return page.Grey(static_cast<int>(left + cell * (column + (gx + 1.0) / 11)),
                     static_cast<int>(kGridTop + cell * (row + (gy + 1.0) / 11)));
  };
  const GlyphRows& glyph = PrintedSymbolRows(engine.GetPattern().PrintedSymbols()[1]);
  for (int gy = 0; gy < kSymbolSize; ++gy)
    for (int gx = 0; gx < kSymbolSize; ++gx) {
      const bool ink = ((glyph.rows[static_cast<std::size_t>(gy)] >> (kSymbolSize - 1 - gx)) & 1U) != 0;
      const int mine = grey(38, 5, gx, gy);
      const int repeated = grey(41, 5, gx, gy);
      EXPECT_TRUE(ink ? mine < 80 : mine > 240) << "own cell, glyph pixel " << gx << "," << gy << ": " << mine;
      EXPECT_TRUE(ink ? repeated > 80 && repeated < 160 : repeated > 190 && repeated < 240)
          << "repeated cell, glyph pixel " << gx << "," << gy << ": " << repeated;
    }
  for (const int row : {90, 91}) {
    const int shade = grey(5, row, 4, 4);
    EXPECT_TRUE(shade > 190 && shade < 240) << "row " << row << " repeated from the page below: " << shade;
  }
  EXPECT_GT(grey(5, 89, 4, 4), 240) << "the page's own last row";
}

TEST(EntryBlocks, CoverEveryCellOnceWithItsEntry) {
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    const int width = 1 + static_cast<int>(random() % 50);
    const int height = 1 + static_cast<int>(random() % 50);
    Colour current = 0;
    const Picture picture = test::MakePicture(width, height, [&](int, int) {
      if (random() % 4 == 0) current = static_cast<Colour>(random() % 3);
      return current;
    });
    PictureModel model;
    BuildPaletteAndGrid(picture, model);
    const int column = static_cast<int>(random() % static_cast<unsigned>(width));
    const int row = static_cast<int>(random() % static_cast<unsigned>(height));
    const pdf::ChartPage part{column, row, width - column, height - row};
    const auto index = [width](int x, int y) {
      return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    std::vector<int> covered(index(0, height), 0);
    for (const auto& [entry, b] : pdf::EntryBlocks(model, part))
      for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x) {
          ++covered[index(x, y)];
          EXPECT_EQ(model.grid.At(x, y), entry) << x << "," << y;
        }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) EXPECT_EQ(covered[index(x, y)], x >= column && y >= row ? 1 : 0) << x << "," << y;
  }
}

TEST_F(PatternPdfTest, ATitleThatIsNotUtf8OrTooLongStillPrints) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdftotext");
  Engine engine;
  test::OpenWithThreads(engine, Bands(5, 5, 2), kBandsCloth);
  PdfSettings settings;
  settings.title = "рисунок\xFF\xC0\xAF" + std::string(200, 'w') + ".bmp";
  const std::string pdf = Write(engine, settings);
  EXPECT_EQ(RunTool("qpdf --check " + pdf + " >/dev/null").exitCode, 0);
  EXPECT_NE(PageText(pdf, 1, 1).find("рисунок\uFFFD\uFFFD\uFFFDwww"), std::string::npos);
}

TEST_F(PatternPdfTest, TheTitleAuthorAndCopyrightHeadTheCoverAndEveryChartPage) {
  REQUIRE_TOOL("pdftotext");
  REQUIRE_TOOL("pdfinfo");
  Engine engine;
  test::OpenWithThreads(engine, Bands(130, 120, 6));
  PdfSettings settings;
  settings.title = "Маки";
  settings.author = "Анна";
  settings.copyright = "2027 Анна";
  const std::string pdf = Write(engine, settings);
  const std::string cover = PageText(pdf, 1, 1);
  EXPECT_EQ(cover.rfind("Маки\nАвтор: Анна · © 2027 Анна\n", 0), 0U) << cover;
  const std::size_t pages = pdf::LayOutChart(130, 120, kA4).pages.size();
  ASSERT_GT(pages, 1U);
  // The heading's line: the readers may give its parts as lines of their own, before the cells.
  const auto headingOf = [](const std::string& text) { return text.substr(0, text.find('\n', text.find('\n') + 1)); };
  for (std::size_t page = 0; page < pages; ++page) {
    const int number = static_cast<int>(page) + 2;
    const std::string heading = headingOf(PageText(pdf, number, number));
    EXPECT_NE(heading.find("Маки · Анна · © 2027 Анна"), std::string::npos) << heading;
    EXPECT_NE(heading.find("лист " + std::to_string(page + 1) + " из "), std::string::npos) << heading;
  }
  EXPECT_NE(RunTool("pdfinfo " + pdf).text.find("Author:          Анна\n"), std::string::npos);

  // A copyright line that says what it is keeps its own words; a label longer than the heading's
  // room is cut, on the heading's line.
  settings.copyright = "(c) Анна";
  settings.title = std::string(300, 'w');
  const std::string cut = Write(engine, settings);
  EXPECT_NE(PageText(cut, 1, 1).find("Автор: Анна · (c) Анна\n"), std::string::npos);
  const std::string heading = headingOf(PageText(cut, 2, 2));
  EXPECT_NE(heading.find("лист 1 из"), std::string::npos) << heading;
  EXPECT_NE(heading.find("www\u2026"), std::string::npos) << heading;
  EXPECT_EQ(heading.find("Анна"), std::string::npos) << heading;
}

TEST(CutAtTens, TakesTheFewestPiecesThatFitAndEvensThemOut) {
  const struct {
    int cells;
    int room;
    std::vector<int> widths;
  } cases[] = {
      {0, 68, {}},
      {9, 68, {9}},
      {68, 68, {68}},
      {69, 68, {30, 39}},
      {61, 60, {30, 31}},
      {130, 68, {40, 40, 50}},
      {167, 100, {80, 87}},
      {500, 68, {60, 60, 60, 60, 50, 50, 50, 50, 60}},
      {21, 14, {10, 11}},
  };
  for (const auto& c : cases) EXPECT_EQ(pdf::CutAtTens(c.cells, c.room), c.widths) << c.cells << " in " << c.room;
}

TEST(CutAtTens, EveryCutFitsBreaksOnTensIsBalancedAndNeedsAllItsPieces) {
  for (const int room : {68, 71, 93, 100})
    for (int cells = 1; cells <= 500; ++cells) {
      const std::vector<int> widths = pdf::CutAtTens(cells, room);
      const auto n = static_cast<int>(widths.size());
      int sum = 0;
      for (int i = 0; i < n; ++i) {
        const int overlap = 2 * ((i > 0 ? 1 : 0) + (i + 1 < n ? 1 : 0));
        EXPECT_LE(widths[static_cast<std::size_t>(i)] + overlap, room) << cells << " piece " << i;
        if (i + 1 < n) {
          EXPECT_EQ(widths[static_cast<std::size_t>(i)] % 10, 0) << cells << " piece " << i;
        }
        sum += widths[static_cast<std::size_t>(i)];
      }
      EXPECT_EQ(sum, cells);
      const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
      EXPECT_GE(2 * *narrowest, *widest) << cells << " in " << room;
      // One piece fewer cannot hold the cells: each of the first takes at most whole tens of its
      // room less its overlap, the last at most its room less its overlap.
      if (n > 1) {
        const int fewer = n - 1;
        int most = 0;
        for (int i = 0; i < fewer; ++i) {
          const int free = room - 2 * ((i > 0 ? 1 : 0) + (i + 1 < fewer ? 1 : 0));
          most += i + 1 < fewer ? free / 10 * 10 : free;
        }
        EXPECT_GT(cells, most) << cells << " in " << room << " would fit " << fewer << " pieces";
      }
    }
}

TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEachBadByte) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"узор-1.bmp", "узор-1.bmp"},
      {"\xF0\x9F\x8C\xB8", "\xF0\x9F\x8C\xB8"},  // U+1F338, four bytes
      {"a\xFF"
       "b",
       "a\uFFFD"
       "b"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xD1", "\uFFFD"},                                // cut short
      {"\xD1\x83\xD1", "у\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(pdf::ValidUtf8(c.in), c.out) << c.in;
}

// The built font has the metrics the chart places its glyphs by: one em advances, ascent and
// descent that add up to one em, and each glyph's ink where its pixels are.
TEST(SymbolFontFile, HasTheMetricsAndInkTheChartPlacesItsGlyphsBy) {
  const std::span<const unsigned char> bytes = SymbolFontBytes();
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
  const double em = face->units_per_EM;
  EXPECT_STREQ(face->family_name, "KanvikSymbols");
  EXPECT_DOUBLE_EQ(face->ascender / em, SymbolFont::kAscent);
  EXPECT_DOUBLE_EQ(face->descender / em, SymbolFont::kAscent - 1);
  for (int k = 0; k < kSymbolCount; ++k) {
    const GlyphRows& glyph = kSymbolRows[static_cast<std::size_t>(k)];
    // The ink's extent in pixels: columns first to last, rows top to bottom.
    int first = kSymbolSize;
    int last = -1;
    int top = kSymbolSize;
    int bottom = -1;
    for (int y = 0; y < kSymbolSize; ++y)
      for (int x = 0; x < kSymbolSize; ++x)
        if (((glyph.rows[static_cast<std::size_t>(y)] >> (kSymbolSize - 1 - x)) & 1U) != 0) {
          first = std::min(first, x);
          last = std::max(last, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    const FT_UInt index = FT_Get_Char_Index(face, kFirstSymbolCharacter + static_cast<FT_ULong>(k));
    ASSERT_EQ(index, static_cast<FT_UInt>(k + 1));
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE), 0);
    EXPECT_DOUBLE_EQ(face->glyph->metrics.horiAdvance / em, 1.0) << k;
    if (last < 0) {
      EXPECT_EQ(face->glyph->outline.n_points, 0) << "symbol " << k << " has no ink";
      continue;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    // From the cell's left and top, in ems; the baseline lies kAscent below the top.
    const double pixel = SymbolFont::kInkPixel;
    EXPECT_NEAR(box.xMin / em, GlyphPixelMiddle(first) - pixel / 2, 1e-3) << k;
    EXPECT_NEAR(box.xMax / em, GlyphPixelMiddle(last) + pixel / 2, 1e-3) << k;
    EXPECT_NEAR(SymbolFont::kAscent - box.yMax / em, GlyphPixelMiddle(top) - pixel / 2, 1e-3) << k;
    EXPECT_NEAR(SymbolFont::kAscent - box.yMin / em, GlyphPixelMiddle(bottom) + pixel / 2, 1e-3) << k;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// The content's codes (cairo's subset glyphs) through the ToUnicode map to the whole font's
// glyphs: bfchar pairs and bfrange triples, symbol k's glyph k + 1, and a code or character that
// is no symbol's refused rather than drawn as .notdef.
TEST(WholeFontGlyphs, MapsEachCodeThroughItsSymbolsCharacterAndRefusesOthers) {
  const std::string pairs = "2 beginbfchar\n<0001> <E01F>\n<0002> <E020>\nendbfchar\n";
  const std::string range = "1 beginbfrange\n<0001> <0003> <E004>\nendbfrange\n";
  EXPECT_EQ(WholeFontGlyphs(pairs, 3), (std::vector<std::uint16_t>{0, 32, 33}));
  EXPECT_EQ(WholeFontGlyphs(range, 4), (std::vector<std::uint16_t>{0, 5, 6, 7}));
  EXPECT_EQ(WholeFontGlyphs(range + pairs, 4), (std::vector<std::uint16_t>{0, 32, 33, 7}));
  EXPECT_EQ(WholeFontGlyphs("", 1), (std::vector<std::uint16_t>{0}));
  for (const auto& [cmap, glyphs] : std::vector<std::pair<std::string, int>>{
           {pairs, 4},                                         // code 3 has no character
           {range, 3},                                         // a code beyond the subset
           {"1 beginbfchar\n<0001> <0041>\nendbfchar\n", 2},  // 'A', no symbol
           {"1 beginbfchar\n<0001> <E021>\nendbfchar\n", 2}})  // past the 33rd symbol
    EXPECT_THROW(WholeFontGlyphs(cmap, glyphs), Error) << cmap << glyphs << " glyphs";
}

TEST(SymbolInkOn, GivesEveryDmcThreadAContrastOfAtLeast4Point5) {
  for (const Thread& thread : DmcThreads()) {
    const Colour ink = pdf::SymbolInkOn(thread.colour);
    ASSERT_TRUE(ink == kBlack || ink == kWhite);
    EXPECT_GE(pdf::ContrastRatio(ink, thread.colour), 4.5) << thread.number;
    const Colour other = ink == kBlack ? kWhite : kBlack;
    EXPECT_GE(pdf::ContrastRatio(ink, thread.colour), pdf::ContrastRatio(other, thread.colour)) << thread.number;
  }
  // WCAG's own figures: black on white 21 : 1, mid-grey #777777 on white 4.48 : 1.
  EXPECT_NEAR(pdf::ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
  EXPECT_NEAR(pdf::ContrastRatio(MakeColour(0x77, 0x77, 0x77), kWhite), 4.48, 0.01);
  // Near the crossing (luminance 0.179) each side takes its better ink.
  EXPECT_EQ(pdf::SymbolInkOn(MakeColour(0x75, 0x75, 0x75)), kWhite);
  EXPECT_EQ(pdf::SymbolInkOn(MakeColour(0x77, 0x77, 0x77)), kBlack);
}

}  // namespace
}  // namespace kanvik
