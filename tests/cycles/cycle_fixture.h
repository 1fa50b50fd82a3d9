#pragma once

#include "cycles/frm_editzyk.h"
#include "cycles/frm_zyklus.h"
#include "mainwindow_fixture.h"

#include <QStringList>

#include <functional>

// The started program with cycles in its cycle database: cycle i has the
// code of i, the issues (i - 1) * 50 to i * 50 - 1, the years 3550 + i and
// 3551 + i, the name "Zyklus i" and, for even i, the larger cycle "Groß".
class CycleTest : public MainWindowTest {
 protected:
  void StartWithCycles(int count, std::vector<TestEntry> entries = DefaultEntries());
  // Opens the window through the main window's command.
  frm_zyklus* Open();
  platform::FlexGrid* grid() const { return frm_zyklus::Instance()->fg_zyklus; }
  // Cells 0 to 7 of a grid row, joined by "|".
  QString Row(int r) const;
  // The table's rows in the order of NrVon, as "code|von|bis|zv|zb|name|group"
  // ("<null>" for a null group).
  static QStringList StoredCycles();
  // Shows the editor from the window's command, with work run inside it.
  void InEditor(bool insert, const std::function<void(frm_editzyk*)>& work);
};
