// The file import as the import window runs it: the run's frame (busy
// commands, status panel, progress bar, Esc, the frame caption by the kind
// read), the cycle window closed before cycles go in, and the whole-list
// grid kept in step with a list file. The records themselves are stored by
// the import job.

#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/store.h"
#include "cycles/frm_zyklus.h"
#include "exchange/frm_import.h"
#include "list/listbarprogress.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/textbox.h"
#include "platform/windowscope.h"

#include <QGroupBox>
#include <QProgressBar>

#include <algorithm>
#include <climits>

ExchangeKind frm_import::ImportExchangeFile() {
  // Silent SQL however the import was started.
  const platform::RunningWindowScope running(this);
  AbortImport = false;
  SetRunning(true);
  txt_fehler->clear();
  txt_bericht->clear();
  const ImportMode mode = SelectedMode();  // of the run, read once at its start
  platform::DoEvents();

  ImportJob job(cdl_import.fileName());
  SetStatus(kPanelStatus, QStringLiteral("Importiere Einträge ..."));
  BeginProgress(int(std::min<qint64>(job.size() + 1, INT_MAX)));
  const ImportResult result = RunImportJob(job, mode);
  txt_bericht->setText(result.report);
  txt_fehler->setText(result.errors);
  SelectGridRow();
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
  EndProgress(250);
  SetRunning(false);
  return job.reads();
}

ImportResult frm_import::RunImportJob(ImportJob& job, ImportMode mode) {
  switch (job.reads()) {
    case ExchangeKind::None:
      return job.run(mode);  // its texts only: no record is read
    case ExchangeKind::List:
      return ImportListFile(job, mode);
    case ExchangeKind::Cycles:
      // The cycle window shows the table as it was; the next opening reads it anew.
      frm_zyklus::UnloadWindow();
      frm_bericht->setTitle(QStringLiteral("Bericht über ") + g_SeriesName + QStringLiteral(" Zyklen Import"));
      break;
    case ExchangeKind::Details:
      frm_bericht->setTitle(QStringLiteral("Bericht über ") + g_SeriesName + QStringLiteral(" Detaildaten Import"));
      break;
  }
  ListBarProgress progress(ListBarProgress::Events::Run, &AbortImport);
  return job.run(mode, progress);
}

// ---------------------------------------------------------------------------
// List files.

ImportResult frm_import::ImportListFile(ImportJob& job, ImportMode mode) {
  grid_ = WholeListGrid();
  rowOfNr_.clear();
  stored_ = StoredListRows();
  if (grid_) {
    grid_->setEnabled(false);
    grid_->setRedraw(false);
    // An update finds its row here, not by a search through the list.
    if (mode != ImportMode::InsertOnly) {
      for (int r = 1; r < grid_->rows(); ++r) {
        int nr = 0;
        if (GridRowNumber(grid_, r, &nr)) rowOfNr_.insert(nr, r);
      }
    }
    stored_.blankRow = grid_->rows() < 3 && grid_->textMatrix(1, 0).isEmpty();
  }
  frm_bericht->setTitle(QStringLiteral("Bericht über ") + g_SeriesName + QLatin1Char(' ') + g_ListKind +
                        QStringLiteral(" Import"));
  job.listRecordStored = [this](int nr) { NoteStoredListRecord(nr); };
  ImportResult result;
  {
    ListBarProgress progress(ListBarProgress::Events::Run, &AbortImport);
    result = job.run(mode, progress);
  }
  if (!result.committed)
    ReloadWholeList();
  else
    ShowStoredListRecords();
  if (grid_) {
    grid_->setRedraw(true);
    ResortGrid(grid_);
    if (result.lastNr) FindRowByNr(grid_, *result.lastNr);
    grid_->setEnabled(true);
  }
  rowOfNr_.clear();
  stored_ = StoredListRows();
  return result;
}

// A new entry gets a row at the end (the blank row of an empty grid first),
// an updated one keeps its row.
void frm_import::NoteStoredListRecord(int nr) {
  if (!grid_) return;
  int row = rowOfNr_.value(nr, -1);
  if (row < 0) {
    const bool blank = stored_.blankRow && stored_.newNumbers.empty();
    row = blank ? 1 : grid_->rows() + stored_.added++;
    rowOfNr_.insert(nr, row);
    stored_.newNumbers.push_back(nr);
    stored_.lastNewRow = row;
  }
  stored_.lastRow = row;
  if (stored_.numbers.isEmpty()) stored_.lowest = stored_.highest = nr;
  stored_.lowest = std::min(stored_.lowest, nr);
  stored_.highest = std::max(stored_.highest, nr);
  stored_.numbers.insert(nr);
}

// The rows of the stored records, as AppendGridRow and RefreshGridRow make
// them, for all of them at once: one read of the stored rows in place of
// one per record. The rows between the lowest and the highest number stored
// are read; those the run did not store are passed over.
void frm_import::ShowStoredListRecords() {
  if (!grid_ || stored_.numbers.isEmpty()) return;
  if (stored_.added > 0) grid_->setRows(grid_->rows() + stored_.added);
  for (const int nr : stored_.newNumbers) grid_->setTextMatrix(rowOfNr_.value(nr), 0, QString::number(nr));
  try {
    // Of its own: g_Recordset is the shared one.
    auto rows = OpenRecordset(*g_CollectionDb,
                              QStringLiteral("SELECT * FROM HEFTLIST WHERE Nr>=%1 AND Nr<=%2 ORDER BY Nr;")
                                  .arg(stored_.lowest)
                                  .arg(stored_.highest),
                              platform::Recordset::Type::ForwardOnly);
    for (; !rows->eof(); rows->moveNext()) {
      const int nr = rows->value(QStringLiteral("Nr")).toInt();
      if (!stored_.numbers.contains(nr)) continue;
      grid_->setRow(rowOfNr_.value(nr));
      FillGridRow(grid_, *rows);
    }
  } catch (const platform::DbError&) {
    // the rows keep their numbers, as a refresh that cannot read leaves them
  }
  // Where the last append and the last record left the grid.
  if (stored_.lastNewRow >= 0) grid_->setTopRow(stored_.lastNewRow);
  grid_->setRow(stored_.lastRow);
}

void frm_import::ReloadWholeList() {
  if (!grid_ || !g_CollectionDb) return;
  // Of its own: the fill lets events run.
  std::unique_ptr<platform::Recordset> list;
  try {
    list = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST ORDER BY Nr;"));
  } catch (const platform::DbError&) {
    return;
  }
  // Fresh rows: the fill writes only the cells that hold something.
  grid_->setRows(1);
  grid_->setRows(std::max(list->recordCount(), 1) + 1);
  FillGridFromRecordset(grid_, *list);
  try {
    GetNrRange(QStringLiteral(";"), g_MinNr, g_MaxNr);
  } catch (const platform::DbError&) {
  }
}
