#include "chart/pdf_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "raster/error.h"

namespace kanvik {
namespace {

constexpr const char* kPdfModuleFile = "kanvik-pdf.so";

std::string LoaderReason() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

// The folders the loader searches for the program's own libraries, its run path first (the
// build tree's module folder, or ../lib/kanvik beside the installed programs), those that exist.
// Asked of the program itself: dlopen searches the run path of whichever object calls it, and
// under a sanitizer that is the sanitizer's library.
std::vector<std::string> ProgramSearchPath() {
  void* program = dlopen(nullptr, RTLD_NOW);
  if (program == nullptr) return {};
  std::vector<std::string> folders;
  Dl_serinfo size{};
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
    std::vector<std::max_align_t> storage((size.dls_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
    info->dls_size = size.dls_size;
    info->dls_cnt = size.dls_cnt;
    if (dlinfo(program, RTLD_DI_SERINFO, info) == 0)
      for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
  }
  dlclose(program);
  return folders;
}

void* OpenPdfModule() {
  for (const std::string& folder : ProgramSearchPath()) {
    const std::string file = folder + "/" + kPdfModuleFile;
    if (access(file.c_str(), F_OK) == 0) return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  // The loader's own search, and its reason when nothing is found.
  return dlopen(kPdfModuleFile, RTLD_NOW | RTLD_LOCAL);
}

PdfModuleEntry LoadPdfModule() {
  void* module = OpenPdfModule();
  if (module == nullptr) throw Error("Cannot load the PDF writer: " + LoaderReason());
  void* entry = dlsym(module, kPdfModuleEntry);
  if (entry == nullptr) throw Error("Cannot load the PDF writer: " + LoaderReason());
  return reinterpret_cast<PdfModuleEntry>(entry);
}

// Loaded once and kept for the run; a failed load is tried again on the next call.
PdfModuleEntry PdfWriter() {
  static const PdfModuleEntry write = LoadPdfModule();
  return write;
}

}  // namespace

void LoadPdfWriterAhead() noexcept {
  try {
    (void)PdfWriter();
  } catch (...) {
    // Reported by the PDF that needs it.
  }
}

std::vector<std::uint8_t> PatternPdfOnDemand(const Pattern& pattern, const PdfSettings& settings) {
  const PdfModuleEntry write = PdfWriter();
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
