// kanvik: the window that turns a small picture into a cross-stitch scheme.
#include <QApplication>

#include "app/program.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  kanvik::SetUpApplication(application);
  return kanvik::RunProgram();
}
