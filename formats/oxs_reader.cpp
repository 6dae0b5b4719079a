// The OXS reader, on expat: only the attributes of a few elements are looked at, every value is
// checked before use, and the counts of what is listed are bounded while parsing.
#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/oxs.h"
#include "formats/oxs_text.h"
#include "raster/error.h"
#include "raster/over_limit.h"
#include "raster/picture.h"

namespace kanvik {
namespace {

// The description's defaults for what a file leaves out.
constexpr int kDefaultChartSide = 100;
constexpr double kDefaultStitchesPerInch = 14;
// Cloth counts run from about 5 (chunky Aida) to 72 (silk gauze): beyond this no value is one.
constexpr double kMostStitchesPerInch = 1000;
constexpr Colour kDefaultClothColour = kWhite;
constexpr Colour kDefaultThreadColour = MakeColour(0xFF, 0x00, 0xFF);

// The most full stitches kept while reading, before the chart's size is known for certain (the
// properties may come after them): as many as the largest chart may have.
constexpr std::size_t kMaxListedStitches =
    kOxsMaxStitchesPerCell * static_cast<std::size_t>(kMaxPictureSide) * static_cast<std::size_t>(kMaxPictureSide);

// A stitch as listed: its thread still the file's own palette index.
struct ListedStitch {
  int x = 0;
  int y = 0;
  int palindex = 0;
};

// What is counted and left out, in the order it is reported.
struct Losses {
  std::size_t partStitches = 0;
  std::size_t backStitches = 0;
  std::size_t knots = 0;
  std::size_t beads = 0;
  std::size_t otherOrnaments = 0;
  std::size_t blends = 0;
  std::size_t outsideChart = 0;
  std::size_t unknownThread = 0;
};

std::vector<std::string> LossTexts(const Losses& losses) {
  const std::pair<const char*, std::size_t> kinds[] = {
      {"частичные стежки", losses.partStitches},
      {"бэкстич", losses.backStitches},
      {"французские узелки", losses.knots},
      {"бисер", losses.beads},
      {"прочие элементы", losses.otherOrnaments},
      {"смешанные нитки (взята первая нитка смеси)", losses.blends},
      {"стежки за краем схемы", losses.outsideChart},
      {"стежки нитки, которой нет в палитре", losses.unknownThread},
  };
  std::vector<std::string> texts;
  for (const auto& [what, count] : kinds)
    if (count > 0) texts.push_back(std::string(what) + ": " + std::to_string(count));
  return texts;
}

// The attributes of one element, as expat gives them: name, value, ..., null.
class Attributes {
 public:
  explicit Attributes(const XML_Char** list) : list_(list) {}
  std::optional<std::string_view> Find(std::string_view name) const {
    for (const XML_Char** a = list_; *a != nullptr; a += 2)
      if (name == *a) return std::string_view(a[1]);
    return std::nullopt;
  }
  std::string_view Text(std::string_view name) const { return Find(name).value_or(std::string_view()); }
  /// True when no attribute has a value.
  bool Empty() const {
    for (const XML_Char** a = list_; *a != nullptr; a += 2)
      if (*a[1] != '\0') return false;
    return true;
  }

 private:
  const XML_Char** list_;
};

bool IsBlendedNumber(std::string_view number) { return number.find("[+]") != std::string_view::npos; }

// A blend is written as its threads joined by " [+] ", or with the second thread's colour as
// the item's blend colour ("nil" where there is none).
bool IsBlend(const Attributes& item) {
  const std::string_view blendColour = item.Text("blendcolor");
  return IsBlendedNumber(item.Text("number")) || (!blendColour.empty() && blendColour != "nil");
}

std::string_view FirstThreadOf(std::string_view number) { return number.substr(0, number.find("[+]")); }

class OxsParser {
 public:
  OxsParser() : parser_(XML_ParserCreate(nullptr)) {
    if (parser_ == nullptr) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &OxsParser::OnStart, &OxsParser::OnEnd);
    // No entity of a DTD is expanded, and no external one is read: expat reads no file itself,
    // and an external entity would need a handler, which is not set. A document type naming an
    // external subset, a declaration of any entity, or a reference to one not declared stops
    // the parse.
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetStartDoctypeDeclHandler(parser_, &OxsParser::OnDocumentType);
    XML_SetEntityDeclHandler(parser_, &OxsParser::OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser_, &OxsParser::OnSkippedEntity);
  }
  ~OxsParser() { XML_ParserFree(parser_); }
  OxsParser(const OxsParser&) = delete;
  OxsParser& operator=(const OxsParser&) = delete;

  OxsRead Parse(std::span<const std::uint8_t> file) {
    const auto status = XML_Parse(parser_, reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size()),
                                  XML_TRUE);
    if (refusal_) std::rethrow_exception(refusal_);
    if (status != XML_STATUS_OK || !chartClosed_) throw Error(kOxsInvalidMessage);
    return Finish();
  }

 private:
  static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<OxsParser*>(self)->Start(name, Attributes(attributes));
  }
  static void OnEnd(void* self, const XML_Char* /*name*/) { static_cast<OxsParser*>(self)->End(); }
  static void OnDocumentType(void* self, const XML_Char* /*name*/, const XML_Char* systemId,
                             const XML_Char* publicId, int /*hasInternalSubset*/) {
    if (systemId != nullptr || publicId != nullptr) static_cast<OxsParser*>(self)->Refuse(kOxsInvalidMessage);
  }
  static void OnEntityDeclaration(void* self, const XML_Char* /*name*/, int /*isParameter*/,
                                  const XML_Char* /*value*/, int /*length*/, const XML_Char* /*base*/,
                                  const XML_Char* /*systemId*/, const XML_Char* /*publicId*/,
                                  const XML_Char* /*notation*/) {
    static_cast<OxsParser*>(self)->Refuse(kOxsInvalidMessage);
  }
  static void OnSkippedEntity(void* self, const XML_Char* /*name*/, int /*isParameter*/) {
    static_cast<OxsParser*>(self)->Refuse(kOxsInvalidMessage);
  }

  // Stops the parse with the error Parse throws once expat has returned: exceptions must not
  // cross expat's C frames.
  template <typename E = Error>
  void Refuse(const char* message) {
    if (refusal_) return;
    refusal_ = std::make_exception_ptr(E(message));
    XML_StopParser(parser_, XML_FALSE);
  }

  void Start(std::string_view name, const Attributes& attributes) {
    if (refusal_) return;
    if (++depth_ > kOxsMaxDepth) return Refuse(kOxsInvalidMessage);
    if (depth_ == 1) {
      if (name != "chart") Refuse(kOxsInvalidMessage);
    } else if (depth_ == 2) {
      section_ = name;
      if (name == "properties") ReadProperties(attributes);
    } else if (depth_ == 3) {
      StartItem(name, attributes);
    }
  }

  void End() {
    if (--depth_ == 0) chartClosed_ = true;
  }

  void StartItem(std::string_view name, const Attributes& attributes) {
    if (section_ == "palette" && name == "palette_item") return ReadPaletteItem(attributes);
    // A stitch that says nothing (FlossCross writes an empty one into each section it leaves
    // empty) is no stitch, neither kept nor lost.
    if (attributes.Empty()) return;
    if (section_ == "fullstitches" && name == "stitch") {
      ReadStitch(attributes);
    } else if (section_ == "partstitches" && name == "partstitch") {
      ++losses_.partStitches;
    } else if (section_ == "backstitches" && name == "backstitch") {
      ++losses_.backStitches;
    } else if (section_ == "ornaments_inc_knots_and_beads" && name == "object") {
      CountOrnament(attributes.Text("objecttype"));
    }
  }

  // A value that is given must be readable; one left out takes its default.
  template <typename T, typename Parse>
  std::optional<T> Optional(const Attributes& attributes, std::string_view name, Parse parse, T fallback) {
    const std::optional<std::string_view> text = attributes.Find(name);
    if (!text) return fallback;
    const auto value = parse(*text);
    if (!value) Refuse(kOxsInvalidMessage);
    return value;
  }

  void ReadProperties(const Attributes& attributes) {
    if (propertiesRead_) return;  // the first one holds
    propertiesRead_ = true;
    const auto width = Optional(attributes, "chartwidth", ParseOxsWhole, kDefaultChartSide);
    const auto height = Optional(attributes, "chartheight", ParseOxsWhole, kDefaultChartSide);
    if (!width || !height) return;
    if (*width < 1 || *height < 1) return Refuse(kOxsInvalidMessage);
    if (*width > kMaxPictureSide || *height > kMaxPictureSide) return Refuse<OverLimitError>(kPictureTooLargeMessage);
    chart_.width = *width;
    chart_.height = *height;
    chart_.title = KeptText(attributes, "charttitle");
    chart_.author = KeptText(attributes, "author");
    chart_.copyright = KeptText(attributes, "copyright");
    // Stitches per inch only describe the cloth: a value that is no count keeps the default.
    chart_.stitchesPerInchX = ClothCount(attributes.Text("stitchesperinch"), kDefaultStitchesPerInch);
    chart_.stitchesPerInchY = ClothCount(attributes.Text("stitchesperinch_y"), chart_.stitchesPerInchX);
  }

  static double ClothCount(std::string_view text, double fallback) {
    const std::optional<double> count = ParseOxsDecimal(text);
    return count && *count > 0 && *count <= kMostStitchesPerInch ? *count : fallback;
  }

  void ReadPaletteItem(const Attributes& attributes) {
    if (++paletteItems_ > kOxsMaxPaletteItems) return Refuse(kOxsInvalidMessage);
    // Without an index, items count from 0, the cloth, in the order they are listed.
    const auto index = Optional(attributes, "index", ParseOxsWhole, static_cast<int>(paletteItems_ - 1));
    if (!index) return;
    if (*index < 0) return Refuse(kOxsInvalidMessage);
    const bool cloth = *index == 0;
    const auto colour =
        Optional(attributes, "color", ParseOxsColour, cloth ? kDefaultClothColour : kDefaultThreadColour);
    if (!colour) return;
    if (cloth) {
      if (!clothRead_) chart_.cloth = *colour;
      clothRead_ = true;
      return;
    }
    // A second item of an index already listed is left out: stitches name the first.
    if (!paletteAt_.try_emplace(*index, static_cast<int>(chart_.palette.size()) + 1).second) return;
    if (attributes.Text("number").size() > kOxsMaxTextBytes) return Refuse(kOxsInvalidMessage);
    if (IsBlend(attributes)) ++losses_.blends;
    const OxsThreadNumber number = SplitOxsThreadNumber(FirstThreadOf(attributes.Text("number")));
    OxsThread thread;
    thread.brand = number.brand;
    thread.number = number.number;
    thread.name = KeptText(attributes, "name");
    thread.colour = *colour;
    thread.strands = ParseOxsWhole(attributes.Text("strands")).value_or(thread.strands);
    thread.symbol = SymbolCode(attributes.Text("symbol"));
    thread.symbolFont = KeptText(attributes, "fontname");
    chart_.palette.push_back(std::move(thread));
  }

  // A text to keep, refused over its limit.
  std::string KeptText(const Attributes& attributes, std::string_view name) {
    const std::string_view text = attributes.Text(name);
    if (text.size() <= kOxsMaxTextBytes) return std::string(text);
    Refuse(kOxsInvalidMessage);
    return {};
  }

  // A symbol is a character code in decimal, or the character itself.
  static int SymbolCode(std::string_view text) {
    const std::optional<int> code = ParseOxsWhole(text);
    if (code) return *code >= 0 && *code <= 0x10FFFF ? *code : 0;
    return FirstCodePoint(text);
  }

  void ReadStitch(const Attributes& attributes) {
    if (stitches_.size() == kMaxListedStitches) return Refuse(kOxsInvalidMessage);
    const std::optional<std::string_view> x = attributes.Find("x");
    const std::optional<std::string_view> y = attributes.Find("y");
    const std::optional<std::string_view> palindex = attributes.Find("palindex");
    if (!x || !y || !palindex || !ParseOxsDecimal(*x) || !ParseOxsDecimal(*y)) return Refuse(kOxsInvalidMessage);
    const std::optional<int> thread = ParseOxsWhole(*palindex);
    if (!thread || *thread < 0) return Refuse(kOxsInvalidMessage);
    // A place that is no whole cell, or no int, lies outside every chart.
    stitches_.push_back({ParseOxsWhole(*x).value_or(-1), ParseOxsWhole(*y).value_or(-1), *thread});
  }

  void CountOrnament(std::string_view type) {
    if (type == "knot") {
      ++losses_.knots;
    } else if (type.starts_with("bead")) {
      ++losses_.beads;
    } else {
      ++losses_.otherOrnaments;
    }
  }

  // The chart's stitches once the whole file is read: each in the chart, of a thread listed.
  OxsRead Finish() {
    if (!propertiesRead_) chart_.width = chart_.height = kDefaultChartSide;
    const std::size_t cells = static_cast<std::size_t>(chart_.width) * static_cast<std::size_t>(chart_.height);
    if (stitches_.size() > kOxsMaxStitchesPerCell * cells) throw Error(kOxsInvalidMessage);
    chart_.stitches.reserve(stitches_.size());
    for (const ListedStitch& stitch : stitches_) {
      if (stitch.palindex == 0) continue;  // on the cloth: no stitch
      if (stitch.x < 0 || stitch.x >= chart_.width || stitch.y < 0 || stitch.y >= chart_.height) {
        ++losses_.outsideChart;
        continue;
      }
      const auto thread = paletteAt_.find(stitch.palindex);
      if (thread == paletteAt_.end()) {
        ++losses_.unknownThread;
        continue;
      }
      chart_.stitches.push_back({stitch.x, stitch.y, thread->second});
    }
    return {std::move(chart_), LossTexts(losses_)};
  }

  XML_Parser parser_;
  std::exception_ptr refusal_;
  int depth_ = 0;
  bool chartClosed_ = false;
  std::string section_;
  bool propertiesRead_ = false;
  bool clothRead_ = false;
  std::size_t paletteItems_ = 0;
  std::unordered_map<int, int> paletteAt_;  // the file's palette index -> 1 + index in chart_.palette
  std::vector<ListedStitch> stitches_;
  Losses losses_;
  OxsChart chart_;
};

}  // namespace

OxsRead ReadOxs(std::span<const std::uint8_t> file) {
  if (file.size() > kOxsMaxFileBytes) throw Error(kOxsInvalidMessage);
  OxsParser parser;
  return parser.Parse(file);
}

}  // namespace kanvik
