/*
 * Holds the one set of main window pointers, sort marks and callbacks that the grid functions
 * reach through free functions. AttachListGrids copies them into a static object, the getters read
 * from it, and DetachListGrids empties it again. Before attaching and after detaching, the getters
 * give null and the list command calls do nothing, so callers must be ready for that.
 */
#include "listgrids/listgrids.h"

#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "listgrids/gridrows.h"
#include "platform/flexgrid.h"
#include "platform/statusbar.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace {

// The QPointer members turn null when their object is destroyed, so a getter then gives nullptr
// and not a dangling pointer.
struct Attached {
  QPointer<QWidget> window;
  QPointer<platform::FlexGrid> wholeList;
  QPointer<platform::FlexGrid> filterResult;
  QPixmap sortUp;
  QPixmap sortDown;
  QPointer<QAction> detailCommand;
  QPointer<QAction> gotoCommand;
  QPointer<QAction> filterCommand;
  QPointer<QAction> importCommand;
  std::function<QAction*(const QString&)> toolbarButton;
  std::function<void()> disableListCommands;
  std::function<void()> enableListCommands;
};

Attached& Host() {
  static Attached host;
  return host;
}

}  // namespace

// The values are copied, so later changes to host have no effect, and a second call replaces the
// first set.
void AttachListGrids(const ListGridsHost& host) {
  Attached& a = Host();
  a.window = host.window;
  a.wholeList = host.wholeList;
  a.filterResult = host.filterResult;
  a.sortUp = host.sortUp;
  a.sortDown = host.sortDown;
  a.detailCommand = host.detailCommand;
  a.gotoCommand = host.gotoCommand;
  a.filterCommand = host.filterCommand;
  a.importCommand = host.importCommand;
  a.toolbarButton = host.toolbarButton;
  a.disableListCommands = host.disableListCommands;
  a.enableListCommands = host.enableListCommands;
  // The overwrite question of ExecSql takes the overwritten entry out of
  // the shown grid.
  SetOverwriteRemovalHandler([](int nr) { RemoveGridRowByNr(nr); });
}

void DetachListGrids() {
  SetOverwriteRemovalHandler(nullptr);
  Attached& a = Host();
  // This has to come before the reset below, which clears the pointers it compares with. A
  // g_CurrentGrid that is neither of the two grids is left alone.
  if (g_CurrentGrid && (g_CurrentGrid == a.wholeList || g_CurrentGrid == a.filterResult)) g_CurrentGrid = nullptr;
  a = Attached();
}

QWidget* MainWindow() { return Host().window; }
platform::FlexGrid* WholeListGrid() { return Host().wholeList; }
platform::FlexGrid* FilterGrid() { return Host().filterResult; }

// The first test matters: without it a null grid would equal the empty pointer of a detached state
// and pass as the filter grid.
bool IsFilterGrid(const platform::FlexGrid* grid) { return grid && grid == Host().filterResult; }

QPixmap SortMark(bool up) { return up ? Host().sortUp : Host().sortDown; }

bool DetailCommandEnabled() {
  const QAction* a = Host().detailCommand;
  // With no command attached the answer is true, so a missing main window does not count as a
  // disabled command.
  return !a || a->isEnabled();
}

bool GotoCommandEnabled() {
  const QAction* a = Host().gotoCommand;
  return !a || a->isEnabled();
}

void DisableListCommands() {
  if (Host().disableListCommands) Host().disableListCommands();
}

void EnableListCommands() {
  if (Host().enableListCommands) Host().enableListCommands();
}

QProgressBar* ListProgressBar() { return ProgressTarget(); }

QAction* FilterCommand() { return Host().filterCommand; }
QAction* ImportCommand() { return Host().importCommand; }

QAction* ToolbarButton(const QString& key) { return Host().toolbarButton ? Host().toolbarButton(key) : nullptr; }

void ShowListReadyStatus() {
  // The comparison below is by exact text, so this must match what SortGridByColumn writes at its
  // end; otherwise the filtered text would no longer replace it.
  static const QString kReady = QStringLiteral("Fertig und Bereit.");
  static const QString kReadyFiltered = QStringLiteral("Fertig und Bereit [Filter ist AKTIV].");
  const platform::StatusBar* bar = StatusTarget();
  if (!bar) return;
  const QString shown = bar->text(kPanelStatus);
  if (shown != kReady && shown != kReadyFiltered) return;
  SetStatus(kPanelStatus, IsFilterGrid(g_CurrentGrid) ? kReadyFiltered : kReady);
}
