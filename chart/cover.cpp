#include "chart/cover.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "chart/legend_table.h"
#include "chart/pdf_draw.h"
#include "raster/error.h"

namespace kanvik::pdf {
namespace {

// The cover's parts, top to bottom, within the margins.
const double kCoverMargin = Mm(15);
const double kFigureHeight = Mm(70);  // at most; less when the legend needs the room
const double kLeastFigureHeight = Mm(18);
const double kFigureGap = Mm(8);
const double kFigureCaption = Mm(2.5);
const double kFigureBelow = Mm(9);
constexpr double kCentimetresPerInch = 2.54;

// The cloth's colour as the cover names it: a plain colour by its Russian name, any other by its
// RRGGBB; none when every entry is stitched, so that any cloth will do.
std::string ClothColourName(const Pattern& pattern) {
  if (pattern.ClothEntry() < 0) return "любого цвета";
  static const struct {
    Colour colour;
    const char* name;
  } kNamed[] = {{kWhite, "белая"},
                {MakeColour(0xF3, 0xEC, 0xD8), "кремовая"},
                {kBlack, "чёрная"},
                {MakeColour(0x80, 0x80, 0x80), "серая"},
                {MakeColour(0xFF, 0, 0), "красная"},
                {MakeColour(0xFF, 0xFF, 0), "жёлтая"},
                {MakeColour(0, 0xFF, 0), "зелёная"},
                {MakeColour(0, 0, 0xFF), "синяя"}};
  const Colour colour = pattern.ClothColour();
  for (const auto& named : kNamed)
    if (named.colour == colour) return named.name;
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", RedOf(colour), GreenOf(colour), BlueOf(colour));
  return std::string("цвета ") + hex;
}

double CoverHeader(cairo_t* cr, const CoverContent& c, PageSize size) {
  const PdfSettings& settings = *c.settings;
  const ThreadUseSettings& use = settings.use;
  double y = kCoverMargin + Mm(7);
  cairo_set_source_rgb(cr, 0, 0, 0);
  SelectTextFont(cr, 18, true);
  ShowFitted(cr, kCoverMargin, y,
             settings.title.empty() ? "Схема для вышивки крестом" : ValidUtf8(settings.title), 18,
             size.width - 2 * kCoverMargin);
  if (const std::string byline = Byline(settings); !byline.empty()) {
    y += Mm(6.5);
    SelectTextFont(cr, 11);
    ShowFitted(cr, kCoverMargin, y, byline, 11, size.width - 2 * kCoverMargin);
  }
  long stitches = 0;
  int skeins = 0;
  for (const EntryThread& used : c.threads) {
    stitches += used.stitches;
    skeins += used.skeins;
  }
  const auto stitched =
      std::count_if(c.threads.begin(), c.threads.end(), [](const EntryThread& used) { return !used.cloth; });
  const bool clothShown = static_cast<std::size_t>(stitched) < c.threads.size();
  // Over the stitches: the mean colour error, and how many stand alone among their neighbours.
  double errorSum = 0;
  long lone = 0;
  for (const EntryThread& used : c.threads) {
    if (used.thread) errorSum += used.thread->stitchDeltaE * static_cast<double>(used.stitches);
    lone += used.loneStitches;
  }
  const double perStitch = stitches > 0 ? 1.0 / static_cast<double>(stitches) : 0.0;
  const FabricSize fabric = FabricFor(c.columns, c.rows, use.fabricCount, settings.clothMargin);
  const std::string lines[] = {
      "Размер: " + std::to_string(c.columns) + " \u00D7 " + std::to_string(c.rows) +
          " крестиков, ниток: " + std::to_string(stitched) + (clothShown ? " и ткань" : "") + ", средняя ΔE: " + Decimal(errorSum * perStitch, 2) +
          ", одиночных крестиков: " + Decimal(100.0 * static_cast<double>(lone) * perStitch) + " %",
      "Готовая работа: " + Decimal(fabric.designWidth) + " \u00D7 " + Decimal(fabric.designHeight) +
          " см на канве " + std::to_string(use.fabricCount) + " клеток на дюйм",
      "Ткань: " + ClothColourName(*c.pattern) + ", " + Decimal(fabric.clothWidth) + " \u00D7 " +
          Decimal(fabric.clothHeight) + " см, с запасом " + Decimal(settings.clothMargin) + " см с каждой стороны",
      "Нитки " + c.pattern->brand + " в " + std::to_string(use.strands) + " сложения, запас " + std::to_string(use.wastePercent) +
          " %: всего крестиков " + std::to_string(stitches) + ", купить мотков: " + std::to_string(skeins),
  };
  SelectTextFont(cr, 10);
  y += Mm(3);
  for (const std::string& line : lines) {
    y += Mm(5.5);
    ShowFitted(cr, kCoverMargin, y, line, 10, size.width - 2 * kCoverMargin);
  }
  return y + Mm(6);
}

struct Corner {
  double x;
  double y;
};

using SurfacePointer = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture as it will look stitched, one pixel per stitch in its thread's colour, shown
// unsmoothed so that every stitch is a sharp square at any zoom. As an image it is a small part
// of the size (and time) of a rectangle per run of cells, which a busy picture makes by the
// hundred thousand.
SurfacePointer StitchedLook(const CoverContent& c) {
  SurfacePointer image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.columns, c.rows), &cairo_surface_destroy);
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  if (data == nullptr) throw Error("Out of memory");
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(image.get()));
  for (int y = 0; y < c.rows; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < c.columns; ++x) {
      const Colour colour = c.threadColours[static_cast<std::size_t>(c.pattern->model.grid.EntryAt(x, y))];
      row[x] = (std::uint32_t{RedOf(colour)} << 16) | (std::uint32_t{GreenOf(colour)} << 8) | BlueOf(colour);
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

void DrawLook(cairo_t* cr, cairo_surface_t* image, const CoverContent& c, const Corner& box, double cell) {
  cairo_save(cr);
  cairo_translate(cr, box.x, box.y);
  cairo_scale(cr, cell, cell);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, c.columns, c.rows);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, box.x, box.y, cell * c.columns, cell * c.rows);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
}

// Page numbers are set as large as the boxes allow, up to this, on a white patch that keeps them
// readable over the picture. The patch reaches kPatchPad of the number's height beyond it on
// every side, and stays within kPatchShare of its box, inside the box's outline.
constexpr double kMostMapNumber = 14;
constexpr double kPatchPad = 0.2;
constexpr double kPatchShare = 0.8;
const double kMapOutline = 1.6;  // the white under the black outline of each box
// Text extents scale with the size; measured at a size large enough to be exact.
constexpr double kMeasuredSize = 100;

// The size at which the patch of `number` fits within a box of this width and height.
double FittedSize(cairo_t* cr, const std::string& number, double width, double height) {
  SelectTextFont(cr, kMeasuredSize, true);
  cairo_text_extents_t measured;
  cairo_text_extents(cr, number.c_str(), &measured);
  const double roomAcross = kPatchShare * (width - kMapOutline);
  const double roomDown = kPatchShare * (height - kMapOutline);
  const double patchWidth = measured.width + 2 * kPatchPad * measured.height;
  const double patchHeight = (1 + 2 * kPatchPad) * measured.height;
  return kMeasuredSize * std::min(roomAcross / patchWidth, roomDown / patchHeight);
}

// The number centred in its box, at the current font size, on its patch.
void DrawPageNumber(cairo_t* cr, const std::string& number, double x, double y, double width, double height) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, number.c_str(), &extents);
  const double left = x + (width - extents.width) / 2 - extents.x_bearing;
  const double baseline = y + (height - extents.height) / 2 - extents.y_bearing;
  const double pad = extents.height * kPatchPad;
  cairo_rectangle(cr, left + extents.x_bearing - pad, baseline + extents.y_bearing - pad, extents.width + 2 * pad,
                  extents.height + 2 * pad);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, left, baseline);
  cairo_show_text(cr, number.c_str());
}

// The chart's pages over the stitched look, each with its sheet number.
void DrawPageMap(cairo_t* cr, cairo_surface_t* image, const CoverContent& c, const ChartLayout& layout,
                 const Corner& box, double cell) {
  DrawLook(cr, image, c, box, cell);
  for (const ChartPage& page : layout.pages)
    cairo_rectangle(cr, box.x + cell * page.column, box.y + cell * page.row, cell * page.columns, cell * page.rows);
  // White under black, so that the outlines show on dark and light stitches alike.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, kMapOutline);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  // One size for all the numbers, the largest at which each fits its box.
  double size = kMostMapNumber;
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    const ChartPage& page = layout.pages[i];
    size = std::min(size, FittedSize(cr, std::to_string(i + 1), cell * page.columns, cell * page.rows));
  }
  SelectTextFont(cr, size, true);
  for (std::size_t i = 0; i < layout.pages.size(); ++i) {
    const ChartPage& page = layout.pages[i];
    DrawPageNumber(cr, std::to_string(i + 1), box.x + cell * page.column, box.y + cell * page.row,
                   cell * page.columns, cell * page.rows);
  }
}

// The stitched look, and the page map beside it, as high as the legend below leaves room for:
// 32 entries still fit one A4 or Letter page.
double CoverFigures(cairo_t* cr, const CoverContent& c, const ChartLayout& layout, PageSize size, double top) {
  if (c.columns <= 0 || c.rows <= 0) return top;
  const bool withMap = layout.pages.size() > 1;
  const double width = size.width - 2 * kCoverMargin;
  const double boxWidth = withMap ? (width - kFigureGap) / 2 : width;
  const double room =
      size.height - kCoverMargin - top - kFigureCaption - kFigureBelow - LegendTableHeight(c.threads.size());
  const double height = std::clamp(room, kLeastFigureHeight, kFigureHeight);
  const double cell = std::min(boxWidth / c.columns, height / c.rows);
  const SurfacePointer image = StitchedLook(c);
  SelectTextFont(cr, 9, true);
  cairo_set_source_rgb(cr, 0, 0, 0);
  ShowText(cr, kCoverMargin, top, "Вид вышивки");
  const Corner look{kCoverMargin, top + kFigureCaption};
  DrawLook(cr, image.get(), c, look, cell);
  if (withMap) {
    const Corner map{kCoverMargin + boxWidth + kFigureGap, look.y};
    SelectTextFont(cr, 9, true);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const std::string caption = "Листы схемы";
    ShowText(cr, map.x, top, caption);
    // The order in the words chart-reading apps' import help gives, so that a stitcher can tell
    // the pages come as the app expects them.
    const double after = map.x + TextWidth(cr, caption + " ");
    SelectTextFont(cr, 8);
    ShowText(cr, after, top, "по порядку: слева направо, сверху вниз");
    DrawPageMap(cr, image.get(), c, layout, map, cell);
  }
  return look.y + cell * c.rows + kFigureBelow;
}

// Frames are explained only when the chart shows some.
bool AnyFrame(const FrameLines& frames, int columns, int rows) {
  if (frames.Empty()) return false;
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= columns; ++x)
      if (frames.Has(x, y, FrameLines::kLeft) || frames.Has(x, y, FrameLines::kTop)) return true;
  return false;
}

// What a copyright line may start with that already says it is one.
bool HasCopyrightSign(std::string_view text) {
  const auto startsWith = [text](std::string_view start) {
    return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return startsWith("\u00A9") || startsWith("(c)") || startsWith("copyright");
}

// The texts given, each made valid UTF-8, joined by a middle dot.
std::string Joined(std::initializer_list<std::string> parts) {
  std::string line;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!line.empty()) line += " \u00B7 ";
    line += ValidUtf8(part);
  }
  return line;
}

std::string CopyrightLine(const std::string& copyright) {
  if (copyright.empty() || HasCopyrightSign(copyright)) return copyright;
  return "\u00A9 " + copyright;
}

}  // namespace

std::string Byline(const PdfSettings& settings) {
  return Joined({settings.author.empty() ? std::string() : "Автор: " + settings.author,
                 CopyrightLine(settings.copyright)});
}

std::string PageLabel(const PdfSettings& settings) {
  return Joined({settings.title, settings.author, CopyrightLine(settings.copyright)});
}

FabricSize FabricFor(int columns, int rows, int fabricCount, double margin) {
  FabricSize size;
  size.designWidth = kCentimetresPerInch * columns / fabricCount;
  size.designHeight = kCentimetresPerInch * rows / fabricCount;
  size.clothWidth = size.designWidth + 2 * margin;
  size.clothHeight = size.designHeight + 2 * margin;
  return size;
}

void DrawCover(cairo_t* cr, const CoverContent& content, const ChartLayout& layout, const SymbolFont& font,
               PageSize size) {
  const double figures = CoverHeader(cr, content, size);
  const double legend = CoverFigures(cr, content, layout, size, figures);
  LegendNotes notes;
  const Pattern& pattern = *content.pattern;
  if (AnyFrame(pattern.frames, content.columns, content.rows)) notes.frameThreshold = pattern.frameThreshold;
  notes.overlap = layout.pages.size() > 1;
  DrawLegendTable(cr, content.threads, pattern.brand, pattern.ClothColour(), font, layout.cell, notes, kCoverMargin,
                  legend);
}

}  // namespace kanvik::pdf
