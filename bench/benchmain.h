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

// The started program with its main window loaded, for the benchmarks of
// what runs on it.
struct LoadedMainWindow {
  LoadedMainWindow() {
    RunWindowlessStartup(QString());
    window.Form_Load();
  }
  ~LoadedMainWindow() { window.Form_QueryUnload(); }
  LoadedMainWindow(const LoadedMainWindow&) = delete;
  LoadedMainWindow& operator=(const LoadedMainWindow&) = delete;
  frm_velmora window;
};
