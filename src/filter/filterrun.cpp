// The filter dialog's run behind "&Ausführen": the rows as the query
// builder takes them, the query on the collection, the filter grid filled
// and shown, and the ways a run ends without a result.

#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "filter/filterquery.h"
#include "filter/frm_filter.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

#include <vector>

namespace {

const QString kFiltering = QStringLiteral("Filtere Einträge aus der Datenbank ...");
const QString kReady = QStringLiteral("Fertig und Bereit.");
const QString kReadyFiltered = QStringLiteral("Fertig und Bereit [Filter ist AKTIV].");

// The grid fill and the archive search process events. Meanwhile the
// dialog's other commands wait: a changed row would change g_SqlText under
// the open result, and a changed keyword the search. Closing stays open to
// the user and is carried out when the run has ended.
class CommandsWait {
 public:
  explicit CommandsWait(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
      if (!w->isEnabled()) continue;
      w->setEnabled(false);
      disabled_.push_back(w);
    }
  }
  ~CommandsWait() {
    for (QWidget* w : disabled_) w->setEnabled(true);
  }
  CommandsWait(const CommandsWait&) = delete;
  CommandsWait& operator=(const CommandsWait&) = delete;

 private:
  std::vector<QWidget*> disabled_;
};

}  // namespace

void frm_filter::btn_ausf_Click() {
  // A second press while the run processes events is not a second run.
  if (running_) return;
  running_ = true;
  const bool shown = RunFilter();
  running_ = false;
  if (shown)
    done(QDialog::Accepted);
  else if (closeRequested_)
    done(QDialog::Rejected);
}

void frm_filter::ReportFailedRun(int number, const QString& description) {
  WriteLog(number, description);
  platform::MsgBox(QStringLiteral("Der Filter konnte nicht ausgeführt werden.\r") + description,
                   platform::mb::kOkOnly | platform::mb::kExclamation, QStringLiteral("Filter nicht ausführbar"));
  cmb_choose[0]->setFocus();
}

bool frm_filter::RunFilter() {
  g_FilterText.clear();
  CycleInputRefused = false;
  std::vector<FilterCriterion> rows;
  for (int r = 0; r < kRows; ++r) {
    if (!cmb_choose[r]->isEnabled()) continue;
    FilterCriterion c;
    c.row = r;
    c.field = FieldOf(r);
    c.op = cmb_ver[r]->currentIndex();
    c.text = txt_1[r]->text();
    c.edition = std::max(0, cmb_aufl[r]->currentIndex());
    c.yesNo = std::max(0, cmb_gel[r]->currentIndex());
    c.listText = cmb_univ[r]->currentText();
    c.listLastItem = cmb_univ[r]->currentIndex() == cmb_univ[r]->count() - 1;
    c.date = dtp_datum[r]->date();
    c.link = std::max(0, cmb_logic[r]->currentIndex());
    rows.push_back(c);
  }

  FilterQueryBuilder builder(cycles);
  FilterQuery query;
  try {
    query = builder.Build(rows);
  } catch (const platform::DbError& e) {
    ReportFailedRun(e.number(), e.description());
    return false;
  }
  for (const FilterCriterion& c : rows)
    if (txt_1[c.row]->text() != c.text) txt_1[c.row]->setText(c.text);
  g_FilterText = query.description;
  if (query.refusedRow >= 0) {
    txt_1[query.refusedRow]->setFocus();
    CycleInputRefused = true;
    QApplication::beep();
    return false;
  }

  // A record set of its own: the fill lets events run.
  std::unique_ptr<platform::Recordset> result;
  int count = 0;
  try {
    result = OpenRecordset(*g_CollectionDb, query.sql);
    count = result->recordCount();
  } catch (const platform::DbError& e) {
    ReportFailedRun(e.number(), e.description());
    return false;
  }
  platform::FlexGrid* filter = FilterGrid();
  platform::FlexGrid* list = WholeListGrid();
  if (count == 0 || !filter || !list) {
    result->close();
    if (!filter || !list) return false;  // no main window to show it in
    platform::MsgBox(QStringLiteral("Zu den gegebenen Filter-Kriterien konnten\rin der Datenbank leider keine "
                                    "Einträge\rgefunden werden."),
                     platform::mb::kOkOnly | platform::mb::kInformation, QStringLiteral("Keine Einträge vorhanden"));
    cmb_choose[0]->setFocus();
    return false;
  }

  g_CurrentGrid = filter;
  // Nothing of an earlier, unshown result may stay in the cells.
  filter->clear();
  filter->setRows(count + 1);
  BeginProgress(filter->rows());
  SetStatus(kPanelStatus, kFiltering);
  int searched = 1;
  {
    const CommandsWait wait({frm_such, frm_archiv, cmb_aftype, btn_ausf});
    SetupListGrid(filter);
    FillGridFromRecordset(filter, *result);
    for (int c = 0; c < kListColumns; ++c) filter->setColWidth(c, list->colWidth(c));
    if (cmb_aftype->currentIndex() > 0 && !txt_archiv1->text().trimmed().isEmpty()) searched = SearchArchive();
  }

  if (searched < 1) {
    g_CurrentGrid = list;
    SetStatus(kPanelStatus, kReady);
    EndProgress(50);
    platform::MsgBox(QStringLiteral("Zu den gegebenen Filter-Kriterien konnten\rkeine Einträge im Archiv gefunden "
                                    "werden."),
                     platform::mb::kOkOnly | platform::mb::kInformation,
                     QStringLiteral("Keine Stichwörter im PR Archiv gefunden"));
    cmb_choose[0]->setFocus();
    return false;
  }

  ShowFilterGrid(true);
  EndProgress(250);
  SetStatus(kPanelStatus, kReadyFiltered);
  SetStatus(kPanelFilter, QStringLiteral("F"));
  return true;
}
