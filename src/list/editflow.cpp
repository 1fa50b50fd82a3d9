// The edit flow: shows the entry editor and stores what it hands back. The
// stored rows change as one unit: a failure on the way leaves the database
// as it was.

#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/store.h"
#include "list/frm_edit.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/flexgrid.h"
#include "platform/modal.h"

#include <QAction>

namespace {

// Brings grid rows back for an entry that the overwrite question took out of
// the grids when the rest of the edit failed and the database kept it.
void RestoreGridRows(int nr) {
  for (platform::FlexGrid* grid : {g_CurrentGrid, WholeListGrid()}) {
    if (!grid) continue;
    if (FindRowByNr(grid, nr) == -1) {
      AppendGridRow(grid, nr);
      RefreshGridRow(grid, BuildSelectEntrySql(nr), false);
    }
  }
}

// Runs the statements of one stored edit; returns false (and rolls back)
// when one of them fails.
bool StoreEdit(int r, int* removedForOverwrite) {
  const int oldNr = g_OldEntry.Nr;
  const int newNr = g_NewEntry.Nr;
  *removedForOverwrite = 0;
  if (g_EditMode && r == 0) {
    // The number became a free one. Rows left under it without a list entry
    // go first, so that the entry's own rows can move there.
    return DeleteEntryRow(oldNr) == 0 && DeleteEntryDetails(newNr) == 0 && DeleteEntryAttributes(newNr) == 0 &&
           RenumberEntryDetails(oldNr, newNr) == 0 && RenumberEntryAttributes(oldNr, newNr) == 0;
  }
  if (r == kExecKeptNumber) return UpdateEntryRow() == 0;
  if (r == kExecOverwrite) {
    *removedForOverwrite = g_EditMode ? oldNr : newNr;
    if (g_EditMode && (RenumberEntryDetails(oldNr, newNr) != 0 || RenumberEntryAttributes(oldNr, newNr) != 0))
      return false;
    return UpdateEntryRow() == 0;
  }
  return r == 0;  // insert mode, a new number
}

}  // namespace

void RunEntryEditor() {
  QWidget* main = MainWindow();
  for (;;) {
    g_DialogOk = false;
    {
      frm_edit editor(main);
      editor.Form_Load();
      platform::ShowModal(&editor);
    }
    if (!g_DialogOk || !g_CollectionDb) return;

    platform::Transaction edit(*g_CollectionDb);
    const int r = InsertEntryRow();
    if (r == kExecDeclined) {
      g_EditRetry = true;
      continue;  // the editor opens again with the values entered
    }
    int removed = 0;
    if (r != 0 && r != kExecKeptNumber && r != kExecOverwrite) return;  // reported or logged; rolled back
    if (!StoreEdit(r, &removed)) {
      edit.rollback();
      if (removed) RestoreGridRows(removed);
      return;
    }
    StampLastChange(g_NewEntry.Nr);
    if (CommitExecUnit(edit) != 0) {  // logged; nothing of the edit is stored
      if (removed) RestoreGridRows(removed);
      return;
    }
    // A changed number leaves the old one free.
    if (g_EditMode && g_OldEntry.Nr != g_NewEntry.Nr) NoteNrGone(g_OldEntry.Nr);

    const int newNr = g_NewEntry.Nr;
    platform::FlexGrid* grid = g_CurrentGrid;
    if (g_EditMode && r == 0) {
      RemoveGridRowByNr(g_OldEntry.Nr);
      AppendGridRow(newNr);
    }
    if (!g_EditMode) AppendGridRow(newNr);
    const QString select = BuildSelectEntrySql(newNr);
    if (GridRowNumber(grid, grid->row(), nullptr) && FindRowByNr(newNr) == -1) AppendGridRow(newNr);
    RefreshGridRow(select, false);

    // The whole list follows a change made in the filter result.
    if (IsFilterGrid(grid)) {
      const int filterRow = grid->row();
      int nr = 0;
      GridRowNumber(grid, filterRow, &nr);
      platform::FlexGrid* list = WholeListGrid();
      if (r == 0) AppendGridRow(list, nr);
      ResortGrid(list);
      if (FindRowByNr(list, nr) != -1) {
        const int row = list->row();
        for (int c = 0; c < kListColumns; ++c) list->setTextMatrix(row, c, grid->textMatrix(filterRow, c));
        if (list->textMatrix(row, 5) == kCheckGlyph) {
          list->setCol(5);
          SetCheckMarkStyle(list);
        }
      }
    }
    if (!GotoCommandEnabled() && GridRowNumber(grid, grid->row(), nullptr)) EnableListCommands();
    grid->setFocus();
    return;
  }
}
