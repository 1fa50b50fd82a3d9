#pragma once

// The two list grids of the main window as a service for every window: the
// whole list and the filter result, the main window they live in and the
// few of its controls the grid operations change. The main window creates
// them and attaches them here; no other window includes the main window.

#include <QPixmap>

#include <functional>

class QAction;
class QProgressBar;
class QString;
class QWidget;

namespace platform {
class FlexGrid;
}

struct ListGridsHost {
  QWidget* window = nullptr;                  // the main window
  platform::FlexGrid* wholeList = nullptr;    // fg_heftliste
  platform::FlexGrid* filterResult = nullptr; // fg_filter
  QPixmap sortUp;                             // the header's sort marks
  QPixmap sortDown;
  QAction* detailCommand = nullptr;           // "Detail &Anzeigen"
  QAction* gotoCommand = nullptr;             // "Finde &Nr ..."
  QAction* filterCommand = nullptr;           // "&Filter ..."
  QAction* importCommand = nullptr;           // "Daten Import ..."
  // The toolbar's buttons by key; the toolbar is built after the grids.
  std::function<QAction*(const QString& key)> toolbarButton;
  std::function<void()> disableListCommands;  // the shown list holds no entry
  std::function<void()> enableListCommands;
};

// The main window hands its grids over when it is built and takes them back
// when it goes; while attached, ExecSql's overwrite path removes grid rows.
void AttachListGrids(const ListGridsHost& host);
void DetachListGrids();

// nullptr while no main window is attached.
QWidget* MainWindow();
platform::FlexGrid* WholeListGrid();
platform::FlexGrid* FilterGrid();
bool IsFilterGrid(const platform::FlexGrid* grid);

// The sort mark of a header: up for ascending.
QPixmap SortMark(bool up);

// The main window's commands as far as other windows read or follow them.
bool DetailCommandEnabled();
bool GotoCommandEnabled();
void DisableListCommands();
void EnableListCommands();

// The controls that show the filter state: the menu items "&Filter ..."
// and "Daten Import ...", the toolbar's buttons ("filter", "import");
// nullptr without a main window.
QAction* FilterCommand();
QAction* ImportCommand();
QAction* ToolbarButton(const QString& key);

// pbar_load, shown by BeginProgress; nullptr without a main window.
QProgressBar* ListProgressBar();

// A window's job ends with "Fertig und Bereit."; once the window has
// closed, the ready text of the status panel is the one the list shown
// calls for: "Fertig und Bereit [Filter ist AKTIV]." while the filter
// result is shown. Any other status text stays.
void ShowListReadyStatus();
