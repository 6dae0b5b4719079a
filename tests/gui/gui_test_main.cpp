// The window's tests: GoogleTest cases that drive the real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <string_view>

#include "program_child.h"

int main(int argc, char** argv) {
  // Test discovery runs the program without the tests' environment; never open a real window.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication application(argc, argv);
  if (argc > 1 && std::string_view(argv[1]) == kanvik::test::kProgramChildFlag)
    return kanvik::test::RunProgramChild(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
