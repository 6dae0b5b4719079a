#include "chart/pdf_module.h"

#include <dlfcn.h>

#include <new>

#include "raster/error.h"

namespace kanvik {
namespace {

// The module is found through the programs' run path: the build tree's module folder, or
// ../lib/kanvik beside the installed programs.
constexpr const char* kPdfModuleFile = "kanvik-pdf.so";

std::string LoaderReason() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

PdfModuleEntry LoadPdfModule() {
  void* module = dlopen(kPdfModuleFile, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw Error("Cannot load the PDF writer: " + LoaderReason());
  void* entry = dlsym(module, kPdfModuleEntry);
  if (entry == nullptr) throw Error("Cannot load the PDF writer: " + LoaderReason());
  return reinterpret_cast<PdfModuleEntry>(entry);
}

}  // namespace

std::vector<std::uint8_t> PatternPdfOnDemand(const Pattern& pattern, const PdfSettings& settings) {
  // Loaded once and kept for the run; a failed load is tried again on the next PDF.
  static const PdfModuleEntry write = LoadPdfModule();
  std::vector<std::uint8_t> pdf;
  std::string failure;
  switch (write(pattern, settings, pdf, failure)) {
    case PdfModuleResult::Written:
      return pdf;
    case PdfModuleResult::OutOfMemory:
      throw std::bad_alloc();
    case PdfModuleResult::Failed:
      break;
  }
  throw Error(failure);
}

}  // namespace kanvik
