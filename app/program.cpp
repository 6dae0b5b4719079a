#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "app/about_form.h"
#include "app/main_form.h"
#include "app/program_icon.h"
#include "scheme/exit_codes.h"

namespace kanvik {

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

int RunProgram(const QStringList& arguments) {
  if (arguments.size() > 1) {
    std::fputs("Usage: kanvik [PICTURE]\n", stderr);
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
