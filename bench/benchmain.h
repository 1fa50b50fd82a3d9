#pragma once

// The start of a benchmark of the program's windows: offscreen, message
// boxes answered, a temporary home whose data folder prepare() sets up;
// and the program started on it with its main window loaded.

#include "core/startup.h"
#include "list/frm_velmora.h"
#include "platform/msgbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

// The program started on the data folder and its main window loaded.
struct LoadedMainWindow {
  LoadedMainWindow() {
    RunWindowlessStartup(QString());
    window.Form_Load();
  }
  ~LoadedMainWindow() { window.Form_QueryUnload(); }
  frm_velmora window;
};

inline int RunWindowBenchmarks(int argc, char** argv, void (*prepare)(const QString& home)) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::MsgBoxTestHook noBoxes;
  QTemporaryDir home;
  prepare(home.path());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
