#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/about_form.h"
#include "app/main_form.h"
#include "app/program_icon.h"

namespace kanvik {

void SetUpApplication(QApplication& application) {
  QApplication::setWindowIcon(ProgramIcon());
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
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
