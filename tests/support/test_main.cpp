#include <gtest/gtest.h>

#include <QApplication>

// Every test runs headless with a real QApplication, so widgets, fonts and
// the event loop behave as in the program.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
