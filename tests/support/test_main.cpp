#include "platform/testhook.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

// Every test runs headless with a real QApplication, so widgets, fonts and
// the event loop behave as in the program. The offscreen screen gets the
// size of a common desktop: the main window is laid out against it.
// A test hook's leftover input fails the test that queued it.
int main(int argc, char** argv) {
  const std::string config = "/tmp/velmora-offscreen-" + std::to_string(getpid()) + ".json";
  {
    std::ofstream out(config);
    out << R"({ "screens": [ { "name": "main", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
        << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
  }
  const std::string platform = "offscreen:configfile=" + config;
  qputenv("QT_QPA_PLATFORM", platform.c_str());
  int rc = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    platform::SetTestHookReporter([](const std::source_location& where, const QString& message) {
      ADD_FAILURE_AT(where.file_name(), int(where.line())) << message.toStdString();
    });
    rc = RUN_ALL_TESTS();
  }
  std::remove(config.c_str());
  return rc;
}
