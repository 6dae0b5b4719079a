// kanvik: the window that turns a small picture into a cross-stitch scheme.
#include <QApplication>

#include "app/program.h"

int main(int argc, char** argv) {
  if (const std::optional<int> answered = kanvik::AnswerWithoutWindow(argc, argv)) return *answered;
  QApplication application(argc, argv);
  kanvik::SetUpApplication(application);
  // Qt has taken its own options out of the arguments; what is left after the name is ours.
  return kanvik::RunProgram(QApplication::arguments().mid(1));
}
