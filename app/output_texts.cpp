/*
 * Pairs an output kind with its save dialog's caption and name ending, fetching both through Tr on
 * each call.
 */
#include "app/output_texts.h"

#include "app/window_texts.h"

namespace kanvik {

OutputTexts TextsOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::Scheme:
      return {Tr(texts::kSaveSchemeTitle), {}};
    case OutputKind::Table:
      return {Tr(texts::kSaveTableTitle), {}};
    case OutputKind::Legend:
      return {Tr(texts::kCsvTitle), Tr(texts::kCsvEnding)};
    case OutputKind::Preview:
      return {Tr(texts::kPreviewTitle), Tr(texts::kPreviewEnding)};
    case OutputKind::Look:
      return {Tr(texts::kPngTitle), Tr(texts::kPngEnding)};
    case OutputKind::Pdf:
      return {Tr(texts::kPdfTitle), {}};
    case OutputKind::Oxs:
      return {Tr(texts::kOxsTitle), {}};
  }
  // The switch has no default, so compilers can warn of an unlisted kind; such a value gets two
  // empty texts.
  return {};
}

}  // namespace kanvik
