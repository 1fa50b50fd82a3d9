// The file import of the import window: the run over one exchange file,
// list and cycle records, the report and its summary. Details records are
// stored in detailsimport.cpp.

#include "core/globals.h"
#include "core/log.h"
#include "core/numbertext.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/store.h"
#include "cycles/frm_zyklus.h"
#include "exchange/frm_import.h"
#include "exchange/importreport.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "platform/textbox.h"
#include "platform/windowscope.h"

#include <QGroupBox>
#include <QProgressBar>

#include <climits>
#include <cmath>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoCycle = QStringLiteral("- - -");
const QString kListHeader = QStringLiteral(
    "DaZe NR    AUTOR                     TITEL                                              AUFL ZYKLUS   GL   BEMERKUNG");
const QString kCycleHeader = QStringLiteral(
    "DaZe ZYKLUS   VonNr BisNr VonZeit BisZeit BEZEICHNUNG                                        GROß-ZYKLUS");


}  // namespace

// ---------------------------------------------------------------------------
// The run.

ExchangeKind frm_import::ImportExchangeFile() {
  // Silent SQL however the import was started.
  const platform::RunningWindowScope running(this);
  AbortImport = false;
  SetRunning(true);
  txt_fehler->clear();
  txt_bericht->clear();
  outcomes_.clear();
  runStopped_.clear();
  mode_ = SelectedMode();
  platform::DoEvents();

  const QString path = cdl_import.fileName();
  ExchangeFileReader reader;
  const ExchangeKind kind = reader.open(path);
  SetStatus(kPanelStatus, QStringLiteral("Importiere Einträge ..."));
  BeginProgress(int(std::min<qint64>(reader.size() + 1, INT_MAX)));
  switch (kind) {
    case ExchangeKind::None:
      txt_bericht->setText(QStringLiteral("Keine Import Datei ausgewählt."));
      txt_fehler->setText(path + QStringLiteral(" ist keine gültige Importdatei."));
      break;
    case ExchangeKind::List:
      ImportListFile(reader);
      break;
    case ExchangeKind::Cycles:
      if (!g_CycleDb) {
        txt_bericht->setText(QStringLiteral("Es wurden keine Zyklus Daten importiert."));
        txt_fehler->setText(QStringLiteral("Die Zyklen Datenbank konnte nicht geöffnet werden."));
        break;
      }
      ImportCycleFile(reader);
      break;
    case ExchangeKind::Details:
      ImportDetailsFile(reader);
      break;
  }
  reader.close();
  SelectGridRow();
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
  EndProgress(250);
  SetRunning(false);
  return kind;
}

bool frm_import::ReadRecords(ExchangeFileReader& reader, platform::Database& db,
                             const std::function<Outcome(int, const QString&)>& store) {
  outcomes_.clear();
  QPointer<QProgressBar> progress = ListProgressBar();
  const int maximum = progress ? progress->maximum() : 0;
  // One transaction for the run, committed at its end or after Esc, so
  // what was read stays; a record of several statements is a unit inside.
  std::optional<platform::Transaction> run(std::in_place, db);
  if (run->error().number() != 0) {
    // Without it each record stands alone.
    WriteLog(run->error().number(), run->error().description());
    run.reset();
  }
  QString text;
  int dataLine = 0;
  // The window is modal: nothing can close the databases while this runs.
  platform::EventPump events(platform::EventPump::Start::AtOnce, progress);
  while (reader.nextRecord(&text)) {
    outcomes_.push_back(store(++dataLine, text));
    if (progress) progress->setValue(int(std::min<qint64>(reader.position() + 1, maximum)));
    // The engine gave the run's transaction up (a full disk): the records
    // read went with it, and any further one would fail the same way.
    if (run && run->lost()) break;
    events.poll();
    if (AbortImport) break;
  }
  if (!run) return true;
  const bool lost = run->lost();
  if (run->commit() == 0) return true;
  // Nothing of the run is stored: no record may say it was.
  WriteLog(run->error().number(), run->error().description());
  if (lost)
    runStopped_ = QStringLiteral("Import nach Datenzeile %1 abgebrochen: Fehler %2 (%3)")
                      .arg(dataLine)
                      .arg(run->error().number())
                      .arg(run->error().description());
  for (Outcome& o : outcomes_)
    if (o.kind == Outcome::Stored) o.kind = Outcome::Failed;
  run.reset();
  return false;
}

void frm_import::ShowOutcomes(const QString& header) {
  QString report, errors;
  int ok = 0, failed = 0;
  for (const Outcome& o : outcomes_) {
    if (o.kind == Outcome::Stored) {
      report += o.line;
      ++ok;
    } else {
      errors += (o.kind == Outcome::Malformed ? QStringLiteral("DatFormat ") : QStringLiteral("DB-InsUpd ")) + o.line;
      ++failed;
    }
  }
  txt_bericht->setText(report);
  txt_fehler->setText(errors);
  ShowImportSummary(ok, failed, header + kCrLf);
  if (!runStopped_.isEmpty()) txt_fehler->setText(txt_fehler->text() + kCrLf + kCrLf + runStopped_);
}

void frm_import::ShowImportSummary(int ok, int failed, const QString& header) {
  QString errors = txt_fehler->text();
  if (!errors.isEmpty()) {
    errors.chop(2);
    errors = QString::number(failed) +
             (failed < 2 ? QStringLiteral(" Datensatz konnte ") : QStringLiteral(" Datensätze konnten ")) +
             QStringLiteral("nicht importiert werden.") + kCrLf + kCrLf + QStringLiteral("FEHLERART ") + header + errors;
  } else {
    errors = QStringLiteral("Es sind keine Fehler aufgetreten.");
  }
  txt_fehler->setText(errors);

  QString report = txt_bericht->text();
  if (!report.isEmpty()) {
    report.chop(2);
    report = QStringLiteral("Es") + (ok < 2 ? QStringLiteral(" wurde ") : QStringLiteral(" wurden ")) +
             QString::number(ok) + (ok < 2 ? QStringLiteral(" Datensatz ") : QStringLiteral(" Datensätze ")) +
             QStringLiteral("in die Datenbank importiert.") + kCrLf + kCrLf + header + report;
  } else {
    report = QStringLiteral("Es konnten keine Datensätze in die DB importiert werden.");
  }
  txt_bericht->setText(report);
}

// ---------------------------------------------------------------------------
// List files.

void frm_import::ImportListFile(ExchangeFileReader& reader) {
  grid_ = WholeListGrid();
  rowOfNr_.clear();
  hasLastNr_ = false;
  if (grid_) {
    grid_->setEnabled(false);
    grid_->setRedraw(false);
    // An update finds its row here, not by a search through the list.
    if (mode_ != kInsertOnly) {
      for (int r = 1; r < grid_->rows(); ++r) {
        int nr = 0;
        if (GridRowNumber(grid_, r, &nr)) rowOfNr_.insert(nr, r);
      }
    }
  }
  frm_bericht->setTitle(QStringLiteral("Bericht über ") + g_SeriesName + QLatin1Char(' ') + g_ListKind +
                        QStringLiteral(" Import"));
  const bool committed =
      ReadRecords(reader, *g_CollectionDb, [this](int line, const QString& text) { return StoreListRecord(line, text); });
  if (!committed) ReloadWholeList();
  if (grid_) {
    grid_->setRedraw(true);
    ResortGrid(grid_);
    if (hasLastNr_) FindRowByNr(grid_, lastNr_);
    grid_->setEnabled(true);
  }
  rowOfNr_.clear();
  ShowOutcomes(kListHeader);
}

frm_import::Outcome frm_import::StoreListRecord(int dataLine, const QString& text) {
  const ExchangeListRecord record = SplitListRecord(text);
  const QStringList& v = record.values;
  const QString upper = v[4].toUpper();
  const QString cycle = upper.isEmpty() || !IsRomanNumber(upper) ? kNoCycle : upper;
  const bool read = v[5].compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
  const QString line = ListReportLine(dataLine, v, cycle);
  int nr = 0;
  hasLastNr_ = ParseWholeNumber(v[0], &nr);
  lastNr_ = nr;
  if (!record.wellFormed) return {Outcome::Malformed, line};
  if (!hasLastNr_ || nr < kMinEntryNumber || nr > kMaxEntryNumber) return {Outcome::Failed, line};

  // Compared as read, so a huge number from the file is no edition either.
  const double given = std::trunc(LeadingNumber(v[3]));
  const int edition = given >= 1 && given <= g_MaxEdition ? int(given) : 0;
  const QString nrText = QString::number(nr);
  const QString flag = read ? QStringLiteral("255") : QStringLiteral("0");
  QString sql;
  if (mode_ == kInsertOnly) {
    sql = QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) VALUES (") + nrText +
          QStringLiteral(", ") + SqlText(v[1]) + QStringLiteral(", ") + SqlText(v[2]) + QStringLiteral(", ") +
          QString::number(edition) + QStringLiteral(", ") + SqlText(cycle) + QStringLiteral(", ") + flag +
          QStringLiteral(", ") + SqlText(v[6]) + QStringLiteral(");");
  } else {
    const bool all = mode_ == kUpdateAll;
    QString set = QStringLiteral("Nr=") + nrText;
    if (all || !v[1].isEmpty()) set += QStringLiteral(", Autor=") + SqlText(v[1]);
    if (all || !v[2].isEmpty()) set += QStringLiteral(", Titel=") + SqlText(v[2]);
    if (all || !v[3].isEmpty()) set += QStringLiteral(", Auflage=") + QString::number(edition);
    if (all || !v[4].isEmpty()) set += QStringLiteral(", Zyklus=") + SqlText(cycle);
    if (all || !v[5].isEmpty()) set += QStringLiteral(", GL=") + flag;
    if (all || !v[6].isEmpty()) set += QStringLiteral(", Bemerkung=") + SqlText(v[6]);
    sql = QStringLiteral("UPDATE HEFTLIST SET ") + set + QStringLiteral(" WHERE Nr=") + nrText + QLatin1Char(';');
  }

  // One statement: it changes the entry whole or not at all.
  if (ExecSql(sql) != 0) return {Outcome::Failed, line};
  // An update that found no entry stored nothing.
  if (mode_ != kInsertOnly && LastChangedRows() == 0) return {Outcome::Failed, line};
  if (grid_) {
    const int row = rowOfNr_.value(nr, -1);
    if (row < 0) {
      AppendGridRow(grid_, nr);
      rowOfNr_.insert(nr, grid_->row());
    } else {
      grid_->setRow(row);
    }
    RefreshGridRow(grid_, BuildSelectEntrySql(nr), true);
  }
  return {Outcome::Stored, line};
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

// ---------------------------------------------------------------------------
// Cycle files.

void frm_import::ImportCycleFile(ExchangeFileReader& reader) {
  // The cycle window shows the table as it was; the next opening reads it anew.
  frm_zyklus::UnloadWindow();
  frm_bericht->setTitle(QStringLiteral("Bericht über ") + g_SeriesName + QStringLiteral(" Zyklen Import"));
  ReadRecords(reader, *g_CycleDb, [this](int line, const QString& text) { return StoreCycleRecord(line, text); });
  ShowOutcomes(kCycleHeader);
}

frm_import::Outcome frm_import::StoreCycleRecord(int dataLine, const QString& text) {
  const ExchangeCycleRecord record = SplitCycleRecord(text);
  QStringList v = record.values;
  // Codes are stored upper case: the key compares them as they stand.
  v[0] = v[0].toUpper();
  const QString line = CycleReportLine(dataLine, v);
  if (!record.wellFormed) return {Outcome::Malformed, line};

  const bool all = mode_ != kUpdateGiven;
  QString numbers[4];
  for (int i = 0; i < 4; ++i) {
    const QString& t = v[i + 1];
    if (!all && t.isEmpty()) continue;  // not written
    int n = 0;
    if (!ParseWholeNumber(t, &n)) return {Outcome::Failed, line};
    numbers[i] = QString::number(n);
  }
  const QString code = SqlText(v[0]);
  QString sql;
  if (mode_ == kInsertOnly) {
    sql = QStringLiteral("INSERT INTO ZyklusListe (Zyklus, NrVon, NrBis, ZeitVon, ZeitBis, Bezeichnung, "
                         "Zyklusbereich) VALUES (") +
          code + QStringLiteral(", ") + numbers[0] + QStringLiteral(", ") + numbers[1] + QStringLiteral(", ") +
          numbers[2] + QStringLiteral(", ") + numbers[3] + QStringLiteral(", ") + SqlText(v[5]) +
          QStringLiteral(", ") + SqlText(v[6]) + QStringLiteral(");");
  } else {
    static const char* const columns[] = {"NrVon", "NrBis", "ZeitVon", "ZeitBis"};
    QString set = QStringLiteral("Zyklus=") + code;
    for (int i = 0; i < 4; ++i)
      if (!numbers[i].isEmpty()) set += QStringLiteral(", ") + QLatin1String(columns[i]) + QLatin1Char('=') + numbers[i];
    if (all || !v[5].isEmpty()) set += QStringLiteral(", Bezeichnung=") + SqlText(v[5]);
    if (all || !v[6].isEmpty()) set += QStringLiteral(", Zyklusbereich=") + SqlText(v[6]);
    sql = QStringLiteral("UPDATE ZyklusListe SET ") + set + QStringLiteral(" WHERE Zyklus=") + code +
          QStringLiteral(" COLLATE BINARY;");
  }
  // One statement, whole or not at all; an update that finds no cycle
  // stored nothing.
  if (ExecCycleSql(sql) != 0 || LastChangedRows() == 0) return {Outcome::Failed, line};
  return {Outcome::Stored, line};
}
