#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/about_form.h"
#include "app/main_form.h"
#include "app/program_icon.h"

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

int RunProgram() {
  TMainForm mainForm;
  mainForm.show();
  TAbout about;
  mainForm.SetAbout(&about);
  QObject::connect(&mainForm, &TMainForm::ProgramEndRequested, &mainForm,
                   [](int exitCode) { QApplication::exit(exitCode); });
  return QApplication::exec();
}

}  // namespace kanvik
