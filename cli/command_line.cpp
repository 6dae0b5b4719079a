/*
 * Turns argv into a checked Options value, or throws UsageError at the first thing wrong, and
 * builds the --help text. ParseCommandLine hands argv to RawCommandLine, where CLI11 only collects
 * texts per option; OptionsOf then reads them through small typed readers that check ranges,
 * refuse repeats and supply defaults. Two checks that compare options with each other,
 * RefuseIdleOptions and RefuseSameFiles, come last because they need the finished Options. The
 * output table drives the usage, the accepted option names and the list of requested files alike,
 * so these three agree on which outputs exist.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <string_view>

#include "formats/inputs.h"
#include "formats/oxs_pattern.h"
#include "formats/picture_file.h"
#include "formats/same_file.h"
#include "threads/thread_range.h"

namespace kanvik::cli {
namespace {

// The usage's lines after the output options; the outputs' own lines come from the output table.
constexpr std::string_view kUsageSettings =
    "                  [--paper a4|letter] [--pdf-colour] [--margin CM] [--look-scale K]\n"
    "                  [--fabric N] [--strands N] [--waste PERCENT]\n"
    "                  [--title TEXT] [--author NAME] [--copyright TEXT]\n"
    "                  [--width N] [--height N] [--colours N] [--min-area K] [--dither]\n"
    "                  [--cloth RRGGBB|#RRGGBB|none] [--keep-margins]\n";

// What the tool does, before what PICTURE may be (from the input table); laid out in lines.
constexpr std::string_view kUsageAbout =
    "Turns PICTURE into a cross-stitch pattern: by default its scheme and colour/symbol table, "
    "written as two BMP files; with any output named, just the outputs named.";

// The ranges 0 to 31 and 0 to 32767 stand again as plain numbers in ParseSwap, ParseThreadChoice
// and OptionsOf. No static_assert ties them to this text, so both places have to change together.
constexpr std::string_view kUsageEditing =
    "  --symbols contrast  give the symbols so that touching colours look unlike (a reduced\n"
    "                    picture always has it), before any --swap\n"
    "  --swap A:B        exchange the symbols of palette entries A and B (0 to 31), in order given\n"
    "  --set-thread E:N  stitch palette entry E (0 to 31) in DMC thread N, whatever its colour\n"
    "  --stash FILE      choose threads only among those listed in FILE: numbers or names, one or\n"
    "                    more a line (310, DMC 310 Black, Blanc; Ecru), or a thread list of --legend\n"
    "  --outline N       frame every same-colour area of more than N cells (0 to 32767)\n";

// The static_asserts below cover only part of the numbers quoted here. The 50 cm limit of --margin
// and the defaults of --fabric, --strands, --waste and --min-area are kept in step by hand.
constexpr std::string_view kUsageOptions =
    "  --paper SIZE      a4 (default) or letter, for --pdf\n"
    "  --pdf-colour      fill the chart's cells with their thread colours, for --pdf\n"
    "  --margin CM       cloth to cut beyond the design on each side, for --pdf (0 to 50,\n"
    "                    default 7.5; 7,5 is taken too)\n"
    "  --look-scale K    pixels a stitch, for --look (2 to 32, default 8)\n"
    "  --fabric N        fabric count, stitches per inch (6 to 40, default 14)\n"
    "  --strands N       strands stitched together (1 to 6, default 2)\n"
    "  --waste PERCENT   thread added for mistakes, on top of the model (0 to 100, default 10)\n"
    "  --title TEXT      the pattern's title, for --pdf and --oxs (default: the picture's file name)\n"
    "  --author NAME     who made the pattern, for --pdf and --oxs\n"
    "  --copyright TEXT  its copyright line, for --pdf and --oxs; the PDF prints a (c) sign before\n"
    "                    it unless it starts with one\n"
    "\n"
    "  --width N         size in stitches (1 to 500); with only one of --width and --height\n"
    "  --height N          the other keeps the picture's proportions\n"
    "  --colours N       reduce the picture to at most N thread colours (1 to 32; a photo that\n"
    "                    is no chart yet gets 24 without it)\n"
    "  --min-area K      when reduced: recolour every area of fewer than K stitches (1 to 100,\n"
    "                    default 2: no lone stitch; 1: off)\n"
    "  --dither          when reduced: diffuse the colour error\n"
    "  --cloth RRGGBB    the cloth's colour (or #RRGGBB; default FFFFFF, white Aida): the\n"
    "                    colour within CIEDE2000 2 of it is left unstitched; none for a\n"
    "                    pattern stitched all over\n"
    "  --keep-margins    when reduced: keep the rows and columns along the edges that are only\n"
    "                    cloth, which are otherwise cut before the picture is sized\n"
    "\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "A chart (at most 500 x 500 pixels and 32 colours), a .bmp and an .oxs keep their colours\n"
    "unless --colours is given, also when resized. Without --width and --height a chart keeps one\n"
    "stitch a pixel, and any other picture is fitted into 150 x 150 stitches, never enlarged; a\n"
    ".bmp is read beyond 500 x 500 only with --width, --height or --colours.\n"
    "Outputs may not be the picture or each other. \"--\" ends the options.\n"
    "\n"
    "Exit codes: 0 done, 1 more than 32 colours, 2 bad usage, 3 a file could not be read or written.\n";

// Longest line of the synopsis when the output options are added to it, indentation included.
constexpr std::size_t kUsageWidth = 100;
constexpr std::size_t kProseWidth = 92;
// Column at which the text of an output option starts, matching the hand-laid option texts above,
// so that the two kinds of line read as one list.
constexpr std::size_t kOptionColumn = 20;

// ".a, .b and .c": the extensions of the input table's types that `take` picks, in its order.
template <typename Take>
std::string ExtensionList(Take&& take, std::string_view lastJoin) {
  std::vector<std::string> names;
  // An input with several extensions adds each of them, so the list can be longer than the table.
  for (const Input& input : Inputs())
    if (take(input))
      for (const std::string_view extension : input.Extensions()) names.push_back("." + std::string(extension));
  std::string list;
  // The test for the first name comes before the test for the last, so a single name gets no join
  // in front of it; no names at all give an empty text.
  for (std::size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? std::string(lastJoin) : ", ") + names[i];
  return list;
}

// What PICTURE may be, from the input table: the pictures, the OXS pattern and the types that
// give an empty scheme.
std::string PictureSentence() {
  // The last join is a plain comma here because the sentence itself goes on with "or an" before
  // the pattern types.
  const std::string pictures = ExtensionList(
      [](const Input& input) { return input.kind != InputKind::Oxs && !input.emptyPicture; }, ", ");
  const std::string patterns = ExtensionList([](const Input& input) { return input.kind == InputKind::Oxs; }, " or ");
  const std::string empty = ExtensionList([](const Input& input) { return input.emptyPicture; }, " and ");
  return "PICTURE is " + pictures + " or an " + patterns + " pattern; " + empty + " give an empty scheme.";
}

// Words laid out in lines of at most `width` characters, each line ended.
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string wrapped;
  // Index in `wrapped` of the current line's first character; the line's length is wrapped.size()
  // - lineStart.
  std::size_t lineStart = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // After the last word find gives npos, which min turns into the text's end; start then moves
    // past the end and the loop stops.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // False only while the current line is empty, so no line starts with a separator and a word
    // longer than `width` stands uncut on a line of its own.
    if (wrapped.size() > lineStart) {
      // The 1 is the blank before the word. With a width of 92, a line of 88 characters still
      // takes a word of 3 (88 + 1 + 3 = 92), while a word of 4 opens a new line.
      if (wrapped.size() - lineStart + 1 + word.size() > width) {
        wrapped += '\n';
        lineStart = wrapped.size();
      } else {
        wrapped += ' ';
      }
    }
    wrapped += word;
    start = end + 1;
  }
  // The closing line end is added even for an empty text, which gives one empty line.
  return wrapped + '\n';
}

// Walks the output table twice, once for the synopsis and once for the option lines, so an output
// added to the table appears in both without a change here.
std::string MakeUsage() {
  std::string usage =
      "Usage: kanvik-cli PICTURE [--symbols contrast] [--swap A:B]... [--set-thread E:N]... [--stash FILE]\n"
      "                 [--outline N]";
  // Only the synopsis's last line is measured, so counting starts after the line break already in
  // the text.
  std::size_t lineStart = usage.rfind('\n') + 1;
  for (const Output& output : Outputs()) {
    const std::string item = " [" + std::string(output.option) + " FILE]";
    if (usage.size() - lineStart + item.size() > kUsageWidth) {
      usage += "\n                 ";
      // Steps back over the 17 blanks just added, so that the indentation counts towards the
      // width. The number has to match the blanks in the line above.
      lineStart = usage.size() - 17;
    }
    usage += item;
  }
  usage += "\n";
  usage += kUsageSettings;
  usage += "\n";
  usage += Wrapped(std::string(kUsageAbout) + " " + PictureSentence(), kProseWidth);
  usage += "\n";
  usage += kUsageEditing;
  usage += "\n";
  for (const Output& output : Outputs()) {
    std::string line = "  " + std::string(output.option) + " FILE";
    // Pads to the option column, yet leaves at least one blank: "  --pdf FILE" has 12 characters
    // and grows to 20, while a line of 20 would grow to 21.
    line.resize(std::max(kOptionColumn, line.size() + 1), ' ');
    usage += line + std::string(output.usage) + "\n";
  }
  usage += "\n";
  usage += kUsageOptions;
  return usage;
}

// The usage and the manual page state these ranges in words.
static_assert(kMaxStitchSide == 500 && kMaxThreadColours == 32 && kMaxMinArea == 100);
// A change to one of these constants stops the build here until the texts that quote it are
// changed too.
static_assert(kLeastLookScale == 2 && kMostLookScale == 32 && kDefaultLookScale == 8 && kDefaultClothMargin == 7.5);
static_assert(kMinFabricCount == 6 && kMaxFabricCount == 40 && kMinStrands == 1 && kMaxStrands == 6 &&
              kMaxWastePercent == 100);

// Options that take a value, apart from the outputs. RawCommandLine makes an entry for each, and
// its Once, All and Given look names up with at(), which throws std::out_of_range for a name that
// is missing here.
constexpr std::string_view kSettingOptions[] = {
    "--symbols", "--swap",    "--set-thread", "--stash", "--outline", "--paper",   "--margin",   "--look-scale",
    "--fabric",  "--strands", "--waste",      "--width", "--height",  "--colours", "--min-area", "--cloth",
    "--title",   "--author",  "--copyright"};
// The most cloth the tool takes beyond the design on each side, in centimetres.
constexpr double kMostClothMargin = 50;

// The views returned become the keys of RawCommandLine's map, so the characters behind the table's
// option names have to outlive that object.
std::vector<std::string_view> ValueOptions() {
  std::vector<std::string_view> names(std::begin(kSettingOptions), std::end(kSettingOptions));
  for (const Output& output : Outputs()) names.push_back(output.option);
  return names;
}
// Options without a value. MismatchText cuts the first two characters off each name, so each has
// to start with "--".
constexpr std::string_view kFlags[] = {"--pdf-colour", "--dither", "--keep-margins", "--help", "--version"};

// Takes the text only when the number fills it completely: "12" passes, while "12x", "+5", " 5"
// and an empty text give nullopt. A number too large for int is an error of from_chars and gives
// nullopt as well.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Replaces the last extension and keeps the folder, so the file lands beside the picture:
// "art/cat.v2.png" with ".scheme.bmp" becomes "art/cat.v2.scheme.bmp". A name without an extension
// has the suffix appended.
std::string DefaultName(const std::string& picture, const char* suffix) {
  std::filesystem::path name(picture);
  name.replace_extension(suffix);
  return name.string();
}

/// The options as CLI11 collects them: every value option keeps all its values, so that one
/// given twice is told apart from one given once, and every message stays ours.
class RawCommandLine {
 public:
  RawCommandLine() {
    // Called without arguments this removes CLI11's built-in help flag, which would otherwise end
    // the parse with an exception of its own; --help is then registered below as an ordinary flag.
    app_.set_help_flag();
    // Unknown options are gathered instead of thrown, and OptionsOf reports the first of them in
    // the tool's own words.
    app_.allow_extras();
    // Bound to a vector so that a second picture is collected too, which lets Picture refuse it
    // with a clear message.
    app_.add_option("PICTURE", pictures_);
    for (const std::string_view name : ValueOptions()) {
      // CLI11 keeps a reference to the vector for this name, and a std::map does not move its
      // entries when more are added. One value per use also keeps `--title X cat.png` from taking
      // the picture as a second title.
      app_.add_option(std::string(name), values_[name])
          ->expected(1)
          ->allow_extra_args(false)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    // Without disable_flag_override CLI11 would accept "--dither=1" or even "--dither=false"; with
    // it, that is a mismatch which MismatchText puts into words.
    for (const std::string_view name : kFlags) flags_[name] = app_.add_flag(std::string(name))->disable_flag_override();
  }

  void Parse(int argc, const char* const* argv) {
    try {
      app_.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch& error) {
      // ArgumentMismatch derives from ParseError, so its handler has to stand before the general
      // one, or the rewording would be skipped.
      throw UsageError(MismatchText(error.what()));
    } catch (const CLI::ParseError& error) {
      throw UsageError(error.what());
    }
    auto unknown = app_.remaining();
    // "--" ends the options; CLI11 keeps the mark itself among the leftovers.
    unknown.erase(std::remove(unknown.begin(), unknown.end(), "--"), unknown.end());
    // Kept rather than thrown here, so that --help beside an unknown option still shows the help.
    // A value option left without its value has already thrown by now, even next to --help.
    unknown_ = std::move(unknown);
  }

  // Knows only the names in kFlags; for another name at() throws std::out_of_range. Unlike Flag it
  // accepts repeats, so `--help --help` works.
  std::size_t Count(std::string_view name) const { return flags_.at(name)->count(); }
  bool Flag(std::string_view name) const {
    const std::size_t count = Count(name);
    if (count > 1) throw UsageError(std::string(name) + " is given more than once");
    return count == 1;
  }
  // For options that may be repeated; the values stand in the order given, and the list is empty
  // when the option is absent.
  const std::vector<std::string>& All(std::string_view name) const { return values_.at(name); }
  // Returns nullopt only when the option is absent. An empty text that was given comes back as it
  // is, and callers that need more than that check it themselves.
  std::optional<std::string> Once(std::string_view name) const {
    const auto& values = values_.at(name);
    if (values.size() > 1) throw UsageError(std::string(name) + " is given more than once");
    if (values.empty()) return std::nullopt;
    return values.front();
  }
  // Tells only whether the option was used; a repeat is not refused until Once reads the value.
  bool Given(std::string_view name) const { return !values_.at(name).empty(); }
  const std::vector<std::string>& Pictures() const { return pictures_; }
  const std::vector<std::string>& Unknown() const { return unknown_; }

 private:
  // CLI11 reports a value option at the end of the line, or "--name=" with nothing after it,
  // as "--name: 1 required TEXT missing", and a flag given a value ("--dither=1") as
  // "dither was given a disallowed flag override".
  static std::string MismatchText(const std::string& message) {
    // "--swap: 1 required TEXT missing" gives "--swap". A message without a colon is taken whole,
    // matches no option name and goes on to the flags.
    const std::string name = message.substr(0, message.find(':'));
    const std::vector<std::string_view> names = ValueOptions();
    if (std::find(names.begin(), names.end(), name) != names.end()) return name + " needs a value";
    for (const std::string_view flag : kFlags) {
      // rfind with position 0 tests whether the message starts with the text. CLI11 names the flag
      // without its dashes here, hence substr(2).
      if (message.rfind(std::string(flag.substr(2)) + " was given", 0) == 0)
        return std::string(flag) + " takes no value";
    }
    // A message of another form is passed on in CLI11's wording.
    return message;
  }

  CLI::App app_{"kanvik-cli", "kanvik-cli"};
  std::vector<std::string> pictures_;
  // Written to by CLI11 during Parse through the references taken in the constructor, so the
  // entries must stay where they are.
  std::map<std::string_view, std::vector<std::string>> values_;
  // The options belong to app_; these pointers are valid as long as it lives.
  std::map<std::string_view, CLI::Option*> flags_;
  std::vector<std::string> unknown_;
};

// `absent` is returned without a range check, so it can lie outside low to high. --width uses
// this: its range starts at 1, so 0 can stand for "not given", while a typed 0 is refused.
int WholeNumber(const RawCommandLine& raw, std::string_view name, int low, int high, int absent) {
  const auto text = raw.Once(name);
  if (!text) return absent;
  const auto value = ParseInt(*text, low, high);
  if (!value) {
    throw UsageError(std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not " + Quoted(*text));
  }
  return *value;
}

// Centimetres with a decimal point or a decimal comma, as "7.5", "7,5" or "3".
double Centimetres(const RawCommandLine& raw, std::string_view name, double high, double absent) {
  const auto text = raw.Once(name);
  if (!text) return absent;
  std::string number = *text;
  // The comma is exchanged only when there is no point: "7,5" is read as 7.5, whereas "1,234.5"
  // keeps its comma, stops the number there and is refused instead of being misread.
  if (const auto comma = number.find(','); comma != std::string::npos && number.find('.') == std::string::npos)
    number[comma] = '.';
  double value = 0;
  // from_chars ignores the locale, so the decimal sign it expects is a point on every system.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Written as a negated range because from_chars also reads "nan", for which both comparisons are
  // false; value < 0 || value > high would let it through.
  if (error != std::errc() || end != number.data() + number.size() || !(value >= 0 && value <= high)) {
    // The limit is printed as a whole number, so `high` should be one. The message quotes the text
    // as typed, not the copy with its comma exchanged.
    throw UsageError(std::string(name) + " takes centimetres from 0 to " + std::to_string(static_cast<int>(high)) +
                     ", not " + Quoted(*text));
  }
  return value;
}

// An empty name that was typed is refused, so an empty result means just one thing to the callers:
// the option was not given.
std::string FileName(const RawCommandLine& raw, std::string_view name) {
  const auto text = raw.Once(name);
  if (text && text->empty()) throw UsageError(std::string(name) + " takes a file name, not an empty one");
  return text.value_or("");
}

std::pair<int, int> ParseSwap(std::string_view text) {
  const auto colon = text.find(':');
  // Without a colon both halves become nullopt and share the message for bad numbers. Only the
  // first colon divides, so "3:7:1" leaves "7:1" as the second half, which is no number.
  const auto a = colon == std::string_view::npos ? std::nullopt : ParseInt(text.substr(0, colon), 0, 31);
  const auto b = colon == std::string_view::npos ? std::nullopt : ParseInt(text.substr(colon + 1), 0, 31);
  if (!a || !b) throw UsageError("--swap takes two palette entries from 0 to 31, as A:B, not " + Quoted(text));
  return {*a, *b};
}

std::pair<int, int> ParseThreadChoice(std::string_view text) {
  const auto colon = text.find(':');
  const auto entry = colon == std::string_view::npos ? std::nullopt : ParseInt(text.substr(0, colon), 0, 31);
  // A missing colon ends here as well, so the substr below starts from a real position.
  if (!entry) throw UsageError("--set-thread takes a palette entry from 0 to 31 and a thread, as E:N, not " + Quoted(text));
  const std::string_view number = text.substr(colon + 1);
  // Find gives the thread's index in the range, negative when there is none. The pair therefore
  // holds an index, not the number typed. Whether the entry occurs in the picture is tested only
  // once it has been read, by SetThreads in the job.
  const int thread = DmcRange().Find(number);
  if (thread < 0)
    throw UsageError("--set-thread: no " + std::string(DmcRange().Brand()) + " thread is numbered " + Quoted(number));
  return {*entry, thread};
}

std::string Picture(const RawCommandLine& raw) {
  const auto& pictures = raw.Pictures();
  if (pictures.empty()) throw UsageError("no picture given");
  if (pictures.size() > 1) throw UsageError("only one picture can be given");
  if (pictures.front().empty()) throw UsageError("the picture's name is empty");
  return pictures.front();
}

std::optional<Colour> Cloth(const RawCommandLine& raw) {
  const auto text = raw.Once("--cloth");
  // Absent means white cloth, while the nullopt returned for "none" means no cloth at all; callers
  // must not treat the two alike.
  if (!text) return kWhite;
  if (*text == "none") return std::nullopt;
  // The view is made before substr is called, since substr on the std::string itself would return
  // a temporary that dies while the view still points at it.
  const std::string_view hex = text->starts_with('#') ? std::string_view(*text).substr(1) : std::string_view(*text);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  // The length test is needed because from_chars would also accept "FFF" as a number. It takes no
  // "0x" either: "0x12AB" stops at the x and is refused.
  if (hex.size() != 6 || error != std::errc() || end != hex.data() + hex.size())
    throw UsageError("--cloth takes a colour as RRGGBB, #RRGGBB or none, not " + Quoted(*text));
  // Each cast keeps the low 8 bits: 1A2B3C shifted by 16 gives 1A, shifted by 8 gives 1A2B and so
  // 2B, and unshifted gives 3C.
  return MakeColour(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value));
}

bool LetterPaper(const RawCommandLine& raw) {
  const auto text = raw.Once("--paper");
  // Only these two spellings and a lower-case "letter" are known; "Letter" is refused.
  if (!text || *text == "a4" || *text == "A4") return false;
  if (*text == "letter") return true;
  throw UsageError("--paper takes a4 or letter, not " + Quoted(*text));
}

bool ContrastSymbols(const RawCommandLine& raw) {
  const auto text = raw.Once("--symbols");
  if (!text) return false;
  if (*text == "contrast") return true;
  throw UsageError("--symbols takes contrast, not " + Quoted(*text));
}

bool Asked(const Options& options, OutputKind kind) {
  return std::any_of(options.outputs.begin(), options.outputs.end(),
                     [kind](const RequestedOutput& output) { return output.kind == kind; });
}

/// A BMP and an OXS pattern are reduced only when asked; a photo always is, unless it is a chart
/// already, which only its pixels tell.
bool ReducedWithoutColours(const std::string& picture) {
  // Judged before the file is read, so a photo that proves to be a chart counts as reduced here,
  // and --dither with it is not refused.
  if (IsOxsFileName(picture)) return false;
  try {
    return IsPhotoKind(KindForName(picture));
  } catch (const Error&) {
    return true;  // an unknown kind is refused when it is read, with the reader's message
  }
}

/// Options that only change another output refuse to be silently ignored.
void RefuseIdleOptions(const RawCommandLine& raw, const Options& options) {
  const auto refuseWithout = [&](std::string_view name, bool given, bool needed, const char* what) {
    if (given && !needed) throw UsageError(std::string(name) + " has no effect without " + what);
  };
  const bool pdf = Asked(options, OutputKind::Pdf);
  const bool threadUse = pdf || Asked(options, OutputKind::Legend);
  // The OXS file names the fabric's count and the strands, but no thread lengths.
  const bool fabric = threadUse || Asked(options, OutputKind::Oxs);
  // Numbers and names are looked up in `raw`, because `options` already holds the defaults and
  // can't show whether a value was typed. A value equal to the default is therefore refused as
  // well when its output is missing.
  refuseWithout("--paper", raw.Given("--paper"), pdf, "--pdf");
  refuseWithout("--pdf-colour", options.output.pdfColour, pdf, "--pdf");
  refuseWithout("--margin", raw.Given("--margin"), pdf, "--pdf");
  refuseWithout("--look-scale", raw.Given("--look-scale"), Asked(options, OutputKind::Look), "--look");
  for (const std::string_view name : {"--fabric", "--strands"})
    refuseWithout(name, raw.Given(name), fabric, "--legend, --pdf or --oxs");
  refuseWithout("--waste", raw.Given("--waste"), threadUse, "--legend or --pdf");
  for (const std::string_view name : {"--title", "--author", "--copyright"})
    refuseWithout(name, raw.Given(name), pdf || Asked(options, OutputKind::Oxs), "--pdf or --oxs");
  // A colour count of 0 means that --colours was not given.
  const bool reducible = options.intake.colours != 0 || ReducedWithoutColours(options.picture);
  refuseWithout("--min-area", raw.Given("--min-area"), reducible, "--colours");
  refuseWithout("--dither", options.intake.dither, reducible, "--colours");
  refuseWithout("--keep-margins", options.intake.keepMargins, reducible, "--colours");
}

/// Every output must be a file of its own: writing one over the picture or over another
/// output would lose that file without a word.
void RefuseSameFiles(const Options& options) {
  const std::vector<RequestedOutput>& outputs = options.outputs;
  // Default names are in this list too, so they are held to the same rule as names that were
  // typed.
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (SameFile(outputs[i].file, options.picture))
      throw UsageError(outputs[i].role + " would overwrite the picture (" + outputs[i].file + ")");
    if (!options.stash.empty() && SameFile(outputs[i].file, options.stash))
      throw UsageError(outputs[i].role + " would overwrite the stash (" + outputs[i].file + ")");
    // Comparing only with the outputs before it meets each pair once: three outputs need three
    // comparisons.
    for (std::size_t j = 0; j < i; ++j) {
      if (SameFile(outputs[i].file, outputs[j].file)) {
        throw UsageError(outputs[i].role + " and " + outputs[j].role + " would be written to the same file (" +
                         outputs[i].file + ")");
      }
    }
  }
}

/// The outputs named on the command line, in the table's order; with none named, the scheme
/// and the table under their default names.
std::vector<RequestedOutput> RequestedOutputs(const RawCommandLine& raw, const std::string& picture) {
  std::vector<RequestedOutput> outputs;
  // Following the table instead of argv fixes the order in which the files are later made, written
  // and reported.
  for (const Output& output : Outputs()) {
    const std::string file = FileName(raw, output.option);
    if (!file.empty()) outputs.push_back({output.kind, file, std::string(output.option)});
  }
  // One named output is enough to drop both defaults: `--pdf a.pdf` alone writes no scheme and no
  // table.
  if (outputs.empty()) {
    outputs.push_back({OutputKind::Scheme, DefaultName(picture, ".scheme.bmp"), "the scheme (default name)"});
    outputs.push_back({OutputKind::Table, DefaultName(picture, ".table.bmp"), "the table (default name)"});
  }
  return outputs;
}

Options OptionsOf(const RawCommandLine& raw) {
  // Comes before the picture is looked at, since the value typed after a misspelt option can land
  // among the pictures and would then be reported as a second one.
  if (!raw.Unknown().empty()) throw UsageError("unknown option " + raw.Unknown().front());
  Options options;
  options.picture = Picture(raw);
  options.contrastSymbols = ContrastSymbols(raw);
  // The order matters when swaps share an entry: with symbols a, b, c on entries 0, 1, 2, the
  // swaps 0:1 and 1:2 give b, c, a, but the other way round c, a, b.
  for (const std::string& swap : raw.All("--swap")) options.swaps.push_back(ParseSwap(swap));
  for (const std::string& choice : raw.All("--set-thread")) options.threads.push_back(ParseThreadChoice(choice));
  options.stash = FileName(raw, "--stash");
  // Set only when given, so that `--outline 0`, which frames areas of any size, differs from no
  // outline at all. The last argument is never used, as the option is known to be there.
  if (raw.Given("--outline")) options.outline = WholeNumber(raw, "--outline", 0, 32767, 0);
  options.outputs = RequestedOutputs(raw, options.picture);
  // These three stay unset when absent, which leaves the pattern's own texts in place; an empty
  // text given on purpose replaces them.
  options.title = raw.Once("--title");
  options.author = raw.Once("--author");
  options.copyright = raw.Once("--copyright");

  OutputSettings& output = options.output;
  output.paper = LetterPaper(raw) ? Paper::Letter : Paper::A4;
  output.pdfColour = raw.Flag("--pdf-colour");
  // Each setting passes its present value as the fallback, so the defaults are kept in
  // OutputSettings alone.
  output.clothMargin = Centimetres(raw, "--margin", kMostClothMargin, output.clothMargin);
  output.lookScale = WholeNumber(raw, "--look-scale", kLeastLookScale, kMostLookScale, output.lookScale);
  output.use.fabricCount = WholeNumber(raw, "--fabric", kMinFabricCount, kMaxFabricCount, output.use.fabricCount);
  output.use.strands = WholeNumber(raw, "--strands", kMinStrands, kMaxStrands, output.use.strands);
  output.use.wastePercent = WholeNumber(raw, "--waste", 0, kMaxWastePercent, output.use.wastePercent);

  IntakeSettings& intake = options.intake;
  // For the size and the colour count 0 says "not given"; SizingText in the job relies on it to
  // tell a requested size from a fitted one.
  intake.width = WholeNumber(raw, "--width", 1, kMaxStitchSide, 0);
  intake.height = WholeNumber(raw, "--height", 1, kMaxStitchSide, 0);
  intake.colours = WholeNumber(raw, "--colours", 1, kMaxThreadColours, 0);
  intake.minArea = WholeNumber(raw, "--min-area", 1, kMaxMinArea, intake.minArea);
  intake.dither = raw.Flag("--dither");
  intake.keepMargins = raw.Flag("--keep-margins");
  intake.cloth = Cloth(raw);

  // Has to follow the lines above: it reads the requested outputs, the flags and the colour count
  // from `options`.
  RefuseIdleOptions(raw, options);
  RefuseSameFiles(options);
  return options;
}

}  // namespace

const std::string& UsageText() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::string usage = MakeUsage();
  return usage;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  RawCommandLine raw;
  raw.Parse(argc, argv);
  CommandLine line;
  line.help = raw.Count("--help") > 0;
  line.version = raw.Count("--version") > 0;
  // Skipped for --help and --version, which would otherwise fail with "no picture given".
  // `options` then holds only its initial values, so a caller has to look at both flags before
  // using it.
  if (!line.help && !line.version) line.options = OptionsOf(raw);
  return line;
}

}  // namespace kanvik::cli
