// kanvik-cli: the program's main job without a window: open a picture, swap symbols,
// outline, and save the scheme and the table.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/picture_file.h"
#include "formats/scheme_files.h"
#include "kanvik_version.h"
#include "raster/error.h"
#include "scheme/engine.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitTooManyColours = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 3;

constexpr const char* kUsage =
    "Usage: kanvik-cli PICTURE [--swap A:B]... [--outline N] [--scheme FILE] [--table FILE]\n"
    "\n"
    "Turns PICTURE (.bmp; .ico, .emf and .wmf give an empty scheme) into a cross-stitch\n"
    "scheme and its colour/symbol table, written as two BMP files.\n"
    "\n"
    "  --swap A:B     exchange the symbols of palette entries A and B (0 to 31), in order given\n"
    "  --outline N    frame every same-colour area of more than N cells (0 to 32767)\n"
    "  --scheme FILE  scheme file (default: PICTURE with .scheme.bmp for its extension)\n"
    "  --table FILE   table file (default: PICTURE with .table.bmp for its extension)\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "Exit codes: 0 done, 1 more than 32 colours, 2 bad usage, 3 a file could not be read or written.\n";

struct Options {
  std::string picture;
  std::vector<std::pair<int, int>> swaps;
  std::optional<int> outline;
  std::string scheme;
  std::string table;
};

class UsageError {
 public:
  explicit UsageError(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::optional<int> ParseInt(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::pair<int, int> ParseSwap(std::string_view text) {
  const auto colon = text.find(':');
  const auto a = colon == std::string_view::npos ? std::nullopt : ParseInt(text.substr(0, colon), 0, 31);
  const auto b = colon == std::string_view::npos ? std::nullopt : ParseInt(text.substr(colon + 1), 0, 31);
  if (!a || !b)
    throw UsageError("--swap takes two palette entries from 0 to 31, as A:B, not \"" + std::string(text) + "\"");
  return {*a, *b};
}

std::string DefaultName(const std::string& picture, const char* suffix) {
  std::filesystem::path name(picture);
  name.replace_extension(suffix);
  return name.string();
}

Options ParseOptions(const std::vector<std::string_view>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const auto value = [&]() -> std::string_view {
      if (i + 1 >= args.size()) throw UsageError(std::string(arg) + " needs a value");
      return args[++i];
    };
    if (arg == "--swap") {
      options.swaps.push_back(ParseSwap(value()));
    } else if (arg == "--outline") {
      const std::string_view text = value();
      options.outline = ParseInt(text, 0, 32767);
      if (!options.outline)
        throw UsageError("--outline takes a whole number from 0 to 32767, not \"" + std::string(text) + "\"");
    } else if (arg == "--scheme") {
      options.scheme = value();
    } else if (arg == "--table") {
      options.table = value();
    } else if (arg.size() > 1 && arg.front() == '-') {
      throw UsageError("unknown option " + std::string(arg));
    } else if (options.picture.empty()) {
      options.picture = arg;
    } else {
      throw UsageError("only one picture can be given");
    }
  }
  if (options.picture.empty()) throw UsageError("no picture given");
  if (options.scheme.empty()) options.scheme = DefaultName(options.picture, ".scheme.bmp");
  if (options.table.empty()) options.table = DefaultName(options.picture, ".table.bmp");
  return options;
}

int Run(const Options& options) {
  kanvik::Engine engine;
  const std::string fullName = std::filesystem::absolute(options.picture).string();
  const kanvik::OpenSummary summary = engine.Open(kanvik::LoadPictureFile(fullName));
  for (const auto& [a, b] : options.swaps) engine.SwapSymbols(a, b);
  const int framed = options.outline ? engine.OutlinePass(*options.outline) : 0;
  SaveScheme(engine, std::filesystem::absolute(options.scheme).string());
  SaveTable(engine, std::filesystem::absolute(options.table).string());
  std::cout << summary.width << " x " << summary.height << " pixels, " << summary.colours << " colours, " << framed
            << " areas framed; wrote " << options.scheme << " and " << options.table << "\n";
  return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (const std::string_view arg : args) {
    if (arg == "--help") {
      std::cout << kUsage;
      return kExitDone;
    }
    if (arg == "--version") {
      std::cout << "kanvik-cli " << KANVIK_VERSION << "\n";
      return kExitDone;
    }
  }
  try {
    return Run(ParseOptions(args));
  } catch (const UsageError& error) {
    std::cerr << "kanvik-cli: " << error.Text() << "\n\n" << kUsage;
    return kExitUsage;
  } catch (const kanvik::TooManyColoursError& error) {
    std::cerr << error.what() << "\n";
    return kExitTooManyColours;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return kExitFailure;
  }
}
