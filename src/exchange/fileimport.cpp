// The file import as the import window runs it: the run's frame (busy
// commands, status panel, progress bar, Esc, the frame caption by the kind
// read), the cycle window closed before cycles go in, and the whole-list
// grid kept in step with a list file. The records themselves are stored by
// the import job.

#include "core/globals.h"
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
  }
  frm_bericht->setTitle(QStringLiteral("Bericht über ") + g_SeriesName + QLatin1Char(' ') + g_ListKind +
                        QStringLiteral(" Import"));
  job.listRecordStored = [this](int nr) { ShowStoredListRecord(nr); };
  ImportResult result;
  {
    ListBarProgress progress(ListBarProgress::Events::Run, &AbortImport);
    result = job.run(mode, progress);
  }
  if (!result.committed) ReloadWholeList();
  if (grid_) {
    grid_->setRedraw(true);
    ResortGrid(grid_);
    if (result.lastNr) FindRowByNr(grid_, *result.lastNr);
    grid_->setEnabled(true);
  }
  rowOfNr_.clear();
  return result;
}

// A new entry gets a row at the end, an updated one keeps its row; the
// grid is sorted after the run, not per record.
void frm_import::ShowStoredListRecord(int nr) {
  if (!grid_) return;
  const int row = rowOfNr_.value(nr, -1);
  if (row < 0) {
    AppendGridRow(grid_, nr);
    rowOfNr_.insert(nr, grid_->row());
  } else {
    grid_->setRow(row);
  }
  RefreshGridRow(grid_, BuildSelectEntrySql(nr), true);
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
