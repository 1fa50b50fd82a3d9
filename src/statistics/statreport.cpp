// The run of a statistic: the report's first line, the chosen kind, the
// close of the run; the shares of report rows and the count queries.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QPlainTextEdit>

#include <cmath>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

void frm_stat::cmb_stat_Click() {
  ++runSerial_;
  UpdateNavCaptions();
  SetShare(EntryCount(), g_MaxNr);
  report_ =
      QStringLiteral("Anzahl der ") + g_ListKind + QStringLiteral(" in Liste:") + CountField() + ShareField() + kCrLf;
  ShowReport();
  const int kind = cmb_stat->currentIndex();
  if (kind >= 0 && kind < kKindCount) {
    const KindDesign& design = kKinds[kind];
    try {
      BeginProgress(ProgressMaximum(design.progress));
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

int frm_stat::EntryCount() const {
  const platform::FlexGrid* list = WholeListGrid();
  return list ? list->rows() - 1 : 0;
}

int frm_stat::ProgressMaximum(Progress progress) const {
  switch (progress) {
    case Progress::Five:
      return 5;
    case Progress::Cycles:
      return m_CycleCount + 1;
    case Progress::Authors:
      return m_AuthorCount + 1;
    case Progress::Numbers:
      return 2 * g_MaxNr + 1;
    case Progress::None:
      break;
  }
  return 0;
}

void frm_stat::SetShare(int32_t count, int32_t total) {
  if (count == 0) {
    m_CountText = QStringLiteral("-");
    m_PercentText = QStringLiteral(" -  - ");
    m_Share = 0;
    return;
  }
  m_CountText = QString::number(count);
  if (total == 0) {
    // No share of nothing: the row shows its count without a percent.
    m_PercentText = QStringLiteral(" -  - ");
    m_Share = 0;
    return;
  }
  m_Share = RoundDecimal(double(count) / double(total), 9);
  m_ShareSum = static_cast<float>(double(m_ShareSum) + m_Share);
  m_PercentText = RightField(PercentText(m_Share), 6);
}

void frm_stat::CorrectLastRow() {
  if (m_ShareSum != 1.0f) m_PercentText = RightField(PercentText(1 - (double(m_ShareSum) - m_Share)), 6);
}

QString frm_stat::CountField() const { return RightField(m_CountText, 5); }

QString frm_stat::ShareField() const { return QStringLiteral(" [") + m_PercentText + QLatin1Char(']'); }

int32_t frm_stat::CountDBEntries(const QString& field, const QString& condition) {
  auto rs = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE ") + field + condition);
  const int32_t n = rs->eof() ? 0 : rs->value(0).toInt();
  rs->close();
  return n;
}

void frm_stat::ShowReport() {
  QString shown = report_;
  shown.replace(kCrLf, QStringLiteral("\n"));
  if (txt_box1->toPlainText() != shown) txt_box1->setPlainText(shown);
}
