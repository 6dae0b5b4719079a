#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <string_view>

#include "app/about_form.h"
#include "app/main_form.h"
#include "app/program_icon.h"
#include "kanvik_version.h"
#include "scheme/exit_codes.h"

namespace kanvik {
namespace {

constexpr const char* kUsage =
    "Usage: kanvik [PICTURE]\n"
    "\n"
    "Opens the window that turns a picture into a cross-stitch pattern. PICTURE, when given, is\n"
    "opened at once, as if chosen in the open dialog: .bmp, .png, .jpg, .jpeg, .gif, .webp or an\n"
    ".oxs pattern; .ico, .emf and .wmf give an empty scheme. kanvik-cli makes the same pattern\n"
    "and its files without a window.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Qt's own options (-platform, -display ...) are taken as well.\n"
    "Exit codes: 0 once the window is closed, 2 bad usage.\n";

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      return kExitDone;
    }
    if (argument == "--version") {
      std::printf("kanvik %s\n", KANVIK_VERSION);
      return kExitDone;
    }
  }
  return std::nullopt;
}

void SetUpApplication(QApplication& application) {
  QApplication::setWindowIcon(ProgramIcon());
  // The window speaks Russian whatever the system's language, and so do Qt's own dialogs and
  // buttons in it. Without the translations they stay in English.
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

int RunProgram(const QStringList& given) {
  // "--" ends the options: a picture named "--help" can still be opened.
  QStringList arguments = given;
  arguments.removeOne(QStringLiteral("--"));
  if (arguments.size() > 1) {
    std::fputs("kanvik: only one picture can be given\nTry 'kanvik --help' for more.\n", stderr);
    return kExitUsage;
  }
  TMainForm mainForm;
  mainForm.show();
  TAbout about;
  mainForm.SetAbout(&about);
  // Opened from the running event loop, so that its messages and dialogs work as after a click.
  if (!arguments.isEmpty())
    QTimer::singleShot(0, &mainForm, [&mainForm, name = arguments.front()] { mainForm.OpenNamedPicture(name); });
  return QApplication::exec();
}

}  // namespace kanvik
