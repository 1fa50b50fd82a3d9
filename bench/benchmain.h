#pragma once

// The start of a benchmark of the program's windows: offscreen, message
// boxes answered, a temporary home whose data folder prepare() sets up.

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
