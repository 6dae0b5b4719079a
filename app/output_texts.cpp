#include "app/output_texts.h"

namespace kanvik {

OutputTexts TextsOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::Scheme:
      return {QStringLiteral("Сохранить схему"), {}};
    case OutputKind::Table:
      return {QStringLiteral("Сохранить цвета"), {}};
    case OutputKind::Legend:
      return {QStringLiteral("Сохранить список ниток (CSV)"), QStringLiteral("-нитки")};
    case OutputKind::Preview:
      return {QStringLiteral("Сохранить вид вышивки (PNG)"), QStringLiteral("-вышивка")};
    case OutputKind::Pdf:
      return {QStringLiteral("Сохранить для печати (PDF)"), {}};
  }
  return {};
}

}  // namespace kanvik
