// The print job: the document's set-up and drawing area, the run over the
// pages of the chosen mode, preview or print, and the dialog's answer to the
// component's state reports.

#include "core/globals.h"
#include "core/log.h"
#include "core/numbertext.h"
#include "core/status.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/printpreview.h"
#include "platform/system.h"
#include "platform/textbox.h"
#include "printing/frm_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>

#include <algorithm>

namespace {

const QString kReady = QStringLiteral("Fertig und Bereit.");
// Every page keeps at least 10 mm from the paper's edges.
constexpr int kMinMargin = 100;
// Room for the footer under the list pages' last line.
constexpr int kFooterRoom = 20;

}  // namespace

void frm_print::btn_preview_Click() { RunJobAndShow(QStringLiteral("vorschau"), [this] { ppDoc->Preview(); }); }

void frm_print::btn_print_Click() { RunJobAndShow(QStringLiteral("erdaten"), [this] { ppDoc->PrintDocument(); }); }

void frm_print::RunJobAndShow(const QString& mode, const std::function<void()>& output) {
  if (PrintBusy) return;
  RunPrintJob(mode);
  // Closed while the job ran: it closes now that the job is over.
  if (closePending_) {
    close();
    return;
  }
  if (!AbortPrint) output();
}

bool frm_print::PrepareDocument() {
  ppDoc->Reset();
  ppDoc->setMappingMode(2);
  const bool accepted = ppDoc->setOrientation(chk_landscape->isChecked() ? 2 : 1);
  ppDoc->setSetupOption(1);
  ppDoc->setCurrentPage(1);
  return accepted && ppDoc->PageSetupProblem().isEmpty();
}

void frm_print::ListRange(int& first, int& last) const {
  int digits = 0;
  first = LeadingDigits(txt_from->text().trimmed(), &digits);
  if (digits == 0) first = g_MinNr;
  last = LeadingDigits(txt_to->text().trimmed(), &digits);
  if (digits == 0) last = g_MaxNr;
  if (first > last) std::swap(first, last);
  // Never a loop past the list's highest number.
  first = std::min(std::max(first, g_MinNr), g_MaxNr);
  last = std::min(std::max(last, g_MinNr), g_MaxNr);
}

void frm_print::TakeFilterRows() {
  filterRows_.clear();
  const platform::FlexGrid* grid = FilterGrid();
  if (!grid) return;
  // The blank row of an empty result holds no entry.
  for (int r = 1; r < grid->rows(); ++r) {
    if (!GridRowNumber(grid, r, nullptr)) continue;
    FilterRow row;
    for (int c = 0; c < kListColumns; ++c) row.cells[c] = grid->textMatrix(r, c);
    filterRows_.push_back(row);
  }
}

void frm_print::RunPrintJob(const QString& mode) {
  PrintBusy = true;
  const bool accepted = PrepareDocument();
  ppDoc->PrintableArea(PageLeft, PageTop, PageRight, PageBottom);
  ppDoc->setTitle(g_SeriesName + QLatin1Char(' ') + g_ListKind);
  PageLeft = std::max(PageLeft, kMinMargin);
  PageTop = std::max(PageTop, kMinMargin);
  PageRight = std::min(PageRight, ppDoc->PageWidth() - kMinMargin);
  PageBottom = std::min(PageBottom, ppDoc->PageHeight() - kMinMargin);
  PageCenterX = PageLeft + (PageRight - PageLeft) / 2;
  AbortPrint = false;

  QString problem = ppDoc->PageSetupProblem();
  if (problem.isEmpty() && !accepted) problem = QStringLiteral("Der Drucker nimmt die Seiteneinrichtung nicht an.");
  if (problem.isEmpty() && (PageRight <= PageLeft || PageBottom - kFooterRoom <= PageTop))
    problem = QStringLiteral("Innerhalb der Ränder von 10 mm bleibt kein Platz zum Drucken.");
  if (!problem.isEmpty()) {
    platform::MsgBox(QStringLiteral("Mit dieser Seiteneinrichtung kann nicht gedruckt werden:\r\n") + problem,
                     platform::mb::kOkOnly | platform::mb::kExclamation, QStringLiteral("Seiteneinrichtung"));
    AbortPrint = true;
    PrintBusy = false;
    return;
  }

  QString suffix;
  try {
    switch (cmb_liste->currentIndex()) {
      case kFilter:
        ListSource = 2;
        PageBottom -= kFooterRoom;
        TakeFilterRows();
        suffix = QStringLiteral(" -Filterliste-");
        DrawListPage(1, static_cast<int>(filterRows_.size()));
        break;
      case kList: {
        ListSource = 1;
        PageBottom -= kFooterRoom;
        int first = 0, last = 0;
        ListRange(first, last);
        suffix = QStringLiteral(" -Gesamtliste-");
        DrawListPage(first, last);
        break;
      }
      default: {
        suffix = QStringLiteral(" -Matrix-");
        // The first block always counts from 0; every block holds 100 numbers.
        const int blockFirst = cmb_from->currentIndex() <= 0 ? 0 : LeadingDigits(cmb_from->currentText().trimmed());
        const int blockLast = LeadingDigits(cmb_to->currentText().trimmed());
        const int pages = std::max(1, (blockLast + 1 - blockFirst) / 100);
        BeginProgress(pages * 100);
        SetStatus(kPanelStatus, QStringLiteral("Erzeuge Druck") + mode + QStringLiteral(" für Seite 1/%1").arg(pages));
        for (int i = 0; i < pages; ++i) {
          DrawMatrixPage(blockFirst + 100 * i, blockFirst + 100 * (i + 1) - 1);
          if (i < pages - 1) {
            ppDoc->setCurrentPage(ppDoc->CurrentPage() + 1);
            SetStatus(kPanelStatus,
                      QStringLiteral("Erzeuge Druck") + mode + QStringLiteral(" für Seite %1/%2").arg(i + 2).arg(pages));
          }
          platform::DoEvents();
          if (AbortPrint) break;
        }
        break;
      }
    }
  } catch (const platform::DbError& e) {
    // The job stops; nothing of it is shown or printed.
    WriteLog(e.number(), QStringLiteral("Fehler beim Erzeugen des Ausdrucks: ") + e.description());
    // The job is over: its bar goes before the message says so.
    EndProgress(0);
    platform::MsgBox(QStringLiteral("Der Ausdruck wurde abgebrochen:\r") + e.description(),
                     platform::mb::kOkOnly | platform::mb::kExclamation, QStringLiteral("Hinweis auf ein DB Problem"));
    AbortPrint = true;
  }
  conditionQuery_.reset();
  ppDoc->setTitle(ppDoc->Title() + suffix);
  EndProgress(200);
  SetStatus(kPanelStatus, kReady);
  PrintBusy = false;
}

void frm_print::ShowOutputProgress(int done, int pages) {
  QProgressBar* bar = ListProgressBar();
  if (!bar || pages <= 0) return;
  // The bar the job filled shows the pages going out: at 100,000 entries
  // writing them takes longer than building them. Nothing else runs
  // meanwhile; the bar paints itself at each step that shows.
  if (done == 0) BeginProgress(bar->maximum());
  bar->setValue(static_cast<int>(qint64(bar->maximum()) * done / pages));
  if (done >= pages) EndProgress(200);
}

void frm_print::ppDoc_StateChange(int state) {
  switch (state) {
    case 0:
      setEnabled(true);
      show();
      raise();
      activateWindow();
      setFocus();
      break;
    case 1:
    case 2:
    case 4:
      setEnabled(false);
      show();
      break;
    case 3:
      setEnabled(false);
      hide();
      break;
    default:
      break;
  }
}
