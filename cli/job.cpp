#include "cli/job.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/outputs.h"
#include "chart/pdf_module.h"
#include "formats/file_save.h"
#include "intake/intake.h"
#include "intake/oxs_intake.h"
#include "scheme/engine.h"
#include "scheme/picture_model.h"
#include "threads/pattern_threads.h"
#include "threads/stash.h"

namespace kanvik::cli {
namespace {

std::string Absolute(const std::string& name) { return std::filesystem::absolute(name).string(); }

std::string Counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

/// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

/// "7 threads and the cloth", or "8 threads" for a pattern stitched all over: the cover's count.
std::string ThreadsText(const Pattern& pattern) {
  const std::array<long, kPaletteSize> cells = pattern.CellsPerEntry();
  const auto entries = static_cast<long>(std::count_if(cells.begin(), cells.end(), [](long n) { return n > 0; }));
  const bool cloth = pattern.ClothEntry() >= 0;
  return Counted(entries - (cloth ? 1 : 0), "thread", "threads") + (cloth ? " and the cloth" : "");
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

/// How the picture came to its size in stitches: "40 x 30 pixels", "resized to ...", "fitted into ...",
/// after "margins cut to 120 x 80 pixels, " when plain margins were cut.
std::string SizingText(const Intake& intake, const Options& options) {
  const bool cut =
      intake.partSize.width != intake.pictureSize.width || intake.partSize.height != intake.pictureSize.height;
  const std::string part = SizeText(intake.partSize.width, intake.partSize.height) + " pixels";
  const std::string margins = cut ? "margins cut to " + part : "";
  if (!intake.resized) return cut ? margins : part;
  const bool asked = options.intake.width != 0 || options.intake.height != 0;
  return (cut ? margins + ", " : "") + (asked ? "resized to " : "fitted into 150 x 150 as ") +
         SizeText(intake.size.width, intake.size.height) + " stitches";
}

/// Runs work on the named file; an Error it throws leaves as a FileError naming the file. The
/// refusal of a 33rd colour keeps its own kind, which has an exit code of its own.
template <typename Work>
auto OnFile(const std::string& file, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const TooManyColoursError&) {
    throw;
  } catch (const FileError&) {
    throw;
  } catch (const Error& error) {
    throw FileError(file, error);
  }
}

/// Every output's folder and name refused now, as its save would refuse it, before a file is
/// read or written.
void CheckOutputNames(const Options& options) {
  for (const RequestedOutput& requested : options.outputs)
    OnFile(requested.file, [&requested] { CheckFileCanBeSaved(Absolute(requested.file)); });
}

/// Writes every output asked for, in the table's order, each replacing its file only once
/// complete; every output is made before the first is written, so that one that cannot be made
/// leaves none written. Returns the names written.
std::vector<std::string> WriteOutputs(const Engine& engine, const Options& options) {
  const OutputSource source{engine.GetPattern(), engine.SchemeImage(), engine.TableImage(), options.output};
  std::vector<std::vector<std::uint8_t>> contents;
  contents.reserve(options.outputs.size());
  for (const RequestedOutput& requested : options.outputs) contents.push_back(OutputOf(requested.kind).write(source));
  std::vector<std::string> written;
  for (std::size_t i = 0; i < options.outputs.size(); ++i) {
    const std::string& file = options.outputs[i].file;
    OnFile(file, [&] { SaveFileReplacing(Absolute(file), contents[i]); });
    written.push_back(file);
  }
  return written;
}

/// The intake settings with the stash read in: a list naming unknown threads, or none, is bad
/// usage; a file that cannot be read is a failure like any other, naming the file.
IntakeSettings IntakeWithStash(const Options& options) {
  IntakeSettings settings = options.intake;
  if (options.stash.empty()) return settings;
  const auto badUsage = [&options](const Error& error) {
    return UsageError("--stash " + options.stash + ": " + error.what());
  };
  try {
    settings.stash = LoadStash(Absolute(options.stash), DmcRange());
  } catch (const UnknownThreadsError& error) {
    throw badUsage(error);
  } catch (const EmptyStashError& error) {
    throw badUsage(error);
  } catch (const Error& error) {
    throw FileError(options.stash, error);
  }
  return settings;
}

/// Threads chosen by hand replace the ones the pattern was given; the entry must be in it.
void SetThreads(Engine& engine, const Options& options) {
  for (const auto& [entry, thread] : options.threads) {
    const Pattern& pattern = engine.GetPattern();
    if (pattern.CellsPerEntry()[static_cast<std::size_t>(entry)] == 0)
      throw UsageError("--set-thread: palette entry " + std::to_string(entry) + " is not in the picture");
    engine.SetThread(entry, ThreadForEntry(pattern, entry, DmcRange(), thread, ThreadSource::Hand));
  }
}

/// The title, author and copyright line given on the command line replace the pattern's own.
void NamePattern(Pattern& pattern, const Options& options) {
  if (options.title) pattern.title = *options.title;
  if (options.author) pattern.author = *options.author;
  if (options.copyright) pattern.copyright = *options.copyright;
}

// With a PDF asked for, its writer's libraries load beside the reading and the reduction.
std::future<void> PdfWriterLoading(const Options& options) {
  const bool pdf = std::any_of(options.outputs.begin(), options.outputs.end(),
                               [](const RequestedOutput& output) { return output.kind == OutputKind::Pdf; });
  return pdf ? std::async(std::launch::async, LoadPdfWriterAhead) : std::future<void>();
}

}  // namespace

std::string RunJob(const Options& options) {
  CheckOutputNames(options);
  const std::future<void> pdfWriter = PdfWriterLoading(options);
  Engine engine;
  const IntakeSettings settings = IntakeWithStash(options);
  Intake intake = OnFile(options.picture, [&] { return TakeIn(Absolute(options.picture), settings); });
  NamePattern(intake.pattern, options);
  engine.Open(std::move(intake.pattern), intake.picture, intake.symbols);
  if (options.contrastSymbols) engine.ChooseReadableSymbols();
  for (const auto& [a, b] : options.swaps) engine.SwapSymbols(a, b);
  SetThreads(engine, options);
  const int framed = options.outline ? engine.OutlinePass(*options.outline) : 0;
  if (pdfWriter.valid()) pdfWriter.wait();  // loaded, or its failure left for the PDF to report
  const std::vector<std::string> written = WriteOutputs(engine, options);
  if (!intake.dropped.empty()) std::cerr << OxsDroppedLine(intake.dropped) << "\n";

  std::string line = SizingText(intake, options) + ", " + ThreadsText(engine.GetPattern());
  if (intake.reduced && options.intake.minArea > 1) {
    line += ", " + Counted(intake.cleanedStitches, "stitch", "stitches") + " changed by --min-area " +
            std::to_string(options.intake.minArea);
  }
  return line + ", " + Counted(framed, "area", "areas") + " framed; wrote " + Listed(written);
}

}  // namespace kanvik::cli
