#pragma once

#include "core/databases.h"
#include "core/globals.h"
#include "core/startup.h"
#include "coreenv.h"
#include "list/frm_velmora.h"
#include "platform/flexgrid.h"
#include "platform/help.h"
#include "platform/modal.h"
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <memory>

// One entry of the small test list.
struct TestEntry {
  int nr;
  const char* autor;
  const char* titel;
  int auflage;
  const char* zyklus;  // nullptr: null
  bool gl;
  const char* bemerkung;  // nullptr: null
};

// A started program with its main window loaded on a small list.
class MainWindowTest : public ::testing::Test {
 protected:
  // With splash, the splash window shows between the two halves of the
  // start, as the program shows it.
  void StartWith(const std::vector<TestEntry>& entries, bool splash = false);
  void TearDown() override;
  frm_velmora* win() const { return window.get(); }
  platform::FlexGrid* list() const { return window->fg_heftliste; }
  // Texts of column c of every data row, top to bottom.
  QStringList Column(int c) const;
  // Switches the filter on through the filter dialog, as the user does:
  // the entries with a number above nr become the shown list.
  void FilterNumbersAbove(int nr);
  // The progress bar at rest as the user sees it: hidden, at 0, and the
  // screen over its place showing the main window without it.
  bool ProgressBarAtRestOnScreen() const;

  CoreEnv env;
  platform::HelpTestHook help;
  platform::ModalTestHook modal;  // no modal window blocks a test
  platform::ShellTestHook shell;
  std::unique_ptr<frm_velmora> window;
};

// The default list: numbers 3, 7, 12, 20 with varied fields.
std::vector<TestEntry> DefaultEntries();
