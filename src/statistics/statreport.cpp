// The run of a statistic in the window: the report's first line, the job of
// the chosen kind, the report and chart it gives, and the close of the run.

#include "core/globals.h"
#include "core/log.h"
#include "core/status.h"
#include "list/listbarprogress.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QPlainTextEdit>


void frm_stat::cmb_stat_Click() {
  ++runSerial_;
  UpdateNavCaptions();
  const statjob::Figures figures = ListFigures();
  report_ = statjob::FirstLine(figures);
  ShowReport();
  const int kind = cmb_stat->currentIndex();
  if (kind >= 0 && kind < kKindCount) {
    const KindDesign& design = kKinds[kind];
    try {
      BeginProgress(statjob::ProgressMaximum(Kind(kind), m_Lists, figures));
      SetStatus(kPanelStatus, QString::fromUtf8(design.statusText));
      ShowSelectors(design.enabled, design.author, design.cycle, design.priceValue);
      (this->*design.body)();
    } catch (const platform::DbError& e) {
      ReportFailure(e.number(), e.description());
    } catch (const std::exception& e) {
      ReportFailure(platform::dberr::kEngine, QString::fromUtf8(e.what()));
    }
    ShowReport();
  }
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
  EndProgress(50);
}

void frm_stat::TotalsStatistic() { Show(statjob::Totals(JobRun())); }
void frm_stat::CycleStatistic() { Show(statjob::CycleCounts(JobRun())); }
void frm_stat::AuthorStatistic() { Show(statjob::AuthorCounts(JobRun())); }
void frm_stat::AuthorByCycleStatistic() { Show(statjob::AuthorByCycle(JobRun(), cmb_autoren->currentText())); }
void frm_stat::CycleByAuthorStatistic() { Show(statjob::CycleByAuthor(JobRun(), cmb_zyklen->currentText())); }
void frm_stat::LendingStatistic() { Show(statjob::Lending(JobRun())); }

void frm_stat::MissingReport() {
  const statjob::Run run = JobRun();
  const QString missing = statjob::MissingNumbers(run);
  SetStatus(kPanelStatus, QStringLiteral("Erzeuge Report (Jubelbände)..."));
  Show(statjob::JubileeVolumes(run, missing));
}

void frm_stat::PriceValueStatistic() {
  const statjob::PriceValueResult result = statjob::PriceValue(JobRun(), m_Amounts);
  report_ = result.report;
  ShowReport();
  if (result.viewsOff) {
    cmb_preiswert->setEnabled(false);
    if (result.view >= 0) {
      // The chosen view is drawn once, below.
      m_SettingView = true;
      SelectItem(cmb_preiswert, result.view);
      m_SettingView = false;
    }
  }
  DrawChart(result.chart);
}

statjob::Figures frm_stat::ListFigures() const {
  const platform::FlexGrid* list = WholeListGrid();
  return {g_ListKind, list ? list->rows() - 1 : 0, g_MaxNr, g_MaxEdition};
}

statjob::Run frm_stat::JobRun() const { return {*g_CollectionDb, m_Lists, ListFigures(), progress_}; }

void frm_stat::Show(const statjob::Result& result) {
  report_ = result.report;
  ShowReport();
  DrawChart(result.chart);
}

void frm_stat::ReportFailure(int number, const QString& description) {
  // The report so far stays; the chart of a run that broke off would
  // mislead, so the placeholder takes its place.
  WriteLog(number, QStringLiteral("Statistik ") + cmb_stat->currentText() + QStringLiteral(": ") + description);
  ShowNoDataChart();
  // The run is over: its bar goes before the message says so.
  EndProgress(0);
  platform::MsgBox(QStringLiteral("Die Statistik konnte nicht vollständig erstellt werden.\r\r"
                                  "Fehler %1: %2")
                       .arg(number)
                       .arg(description),
                   platform::mb::kOkOnly | platform::mb::kExclamation, QStringLiteral("Fehler in der Statistik"));
}

void frm_stat::ShowReport() {
  QString shown = report_;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (txt_box1->toPlainText() != shown) txt_box1->setPlainText(shown);
}
