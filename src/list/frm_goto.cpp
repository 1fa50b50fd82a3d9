#include "list/frm_goto.h"

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/status.h"
#include "core/sysmenu.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/events.h"
#include "platform/dialog.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

const QString kNegativeTitle = QStringLiteral("Negatives Suchergebnis");


// A cell reads as nr when its text is exactly nr's plain decimal text (no
// blanks, no "+", no leading zeros): the text QString::number gives.

// In a grid that knows its rows in number order: the first row from 1
// whose first cell reads as nr, or the row count when none does, found by
// halves. False when the order is not known.
bool FirstRowByHalves(const platform::FlexGrid& grid, int nr, const QString& text, int* found) {
  std::vector<int> candidates;
  if (!grid.rowsWithNumber(0, nr, &candidates)) return false;
  // Every cell that reads as nr has the key nr; the candidates come top down.
  *found = grid.rows();
  for (const int r : candidates)
    if (r >= 1 && grid.cellText(r, 0) == text) {
      *found = r;
      break;
    }
  return true;
}

// Where the row-by-row walk up to row i leaves the bar: at the last
// multiple of 20 it passed that the bar took.
void BarAsAfterWalk(QProgressBar* bar, int i) {
  if (!bar) return;
  const int last = std::min(i, bar->maximum()) / 20 * 20;
  if (last >= std::max(20, bar->minimum())) bar->setValue(last);
}

}  // namespace

frm_goto::frm_goto(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Suche  Nummer ..."));
  platform::SetDialogFont(this);
  resize(platform::TwipsToPixels(2505), platform::TwipsToPixels(975));

  txt_nr = new platform::TextBox(this);
  txt_nr->setMaxLength(5);
  txt_nr->setFont(platform::FixedsysFont());
  // Typed keys go through txt_nr_KeyPress first; this cleans pasted text.
  txt_nr->setKeyFilter(platform::IsNumberFieldKey);
  // Enter and Esc end there, so the default button does not run again.
  platform::RouteKeyPress(txt_nr, [this](int& keyAscii) { txt_nr_KeyPress(keyAscii); });
  platform::PlaceTwips(txt_nr, 60, 120, 2370, 330);

  const platform::OkCancelRow row =
      platform::PlaceOkCancelRow(this, txt_nr, QStringLiteral("&Suchen"), QRect(60, 540, 1035, 375),
                                 QStringLiteral("&Abbrechen"), QRect(1400, 540, 1035, 375), true);
  OKButton = row.ok;
  CancelButton = row.cancel;

  connect(OKButton, &QPushButton::clicked, this, &frm_goto::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &frm_goto::CancelButton_Click);
  connect(txt_nr, &platform::TextBox::focusGained, this, &frm_goto::txt_nr_GotFocus);
}

void frm_goto::ShowDialog(QWidget* owner) {
  frm_goto dialog(owner);
  dialog.Form_Load();
  platform::CenterOver(&dialog, MainWindow() ? MainWindow() : owner);
  dialog.txt_nr->setFocus();
  platform::ShowModal(&dialog);
}

void frm_goto::Form_Load() { RemoveSizeMenuItem(this); }

int frm_goto::SearchRows(int nr) {
  QPointer<platform::FlexGrid> grid = g_CurrentGrid;
  if (!grid) return 0;
  QProgressBar* bar = ListProgressBar();
  const int rows = grid->rows();
  const QString text = QString::number(nr);
  int found = rows;
  if (FirstRowByHalves(*grid, nr, text, &found)) {
    BarAsAfterWalk(bar, found);
    return found;
  }
  // A search ends within a screen frame: it handles events only when it
  // takes longer, and the bar paints at those times and when it is full.
  platform::EventPump events(platform::EventPump::Start::Late, bar);
  int i = 1;
  while (i < rows) {
    bool same = false;
    try {
      same = grid->cellText(i, 0) == text;
    } catch (const platform::GridError&) {
      // An unreadable cell counts as a different number.
    }
    if (same) break;
    ++i;
    // The bar's value is seen only when events paint it: it is set then, and
    // at the end, where the walk leaves it (setting it costs more than a row).
    if (i % 20 == 0 && events.due()) {
      if (bar) bar->setValue(i);
      if (events.poll() && !grid) return rows;  // the list went away meanwhile
    }
  }
  BarAsAfterWalk(bar, i);
  return i;
}

void frm_goto::OKButton_Click() {
  // A long search processes events: a second Enter must not start again.
  if (searching_) return;
  const QString text = txt_nr->text();
  if (text.isEmpty()) return;
  const int n = LeadingDigits(text);
  const int style = platform::mb::kOkOnly | platform::mb::kInformation;
  if (n < g_MinNr) {
    platform::MsgBox(QStringLiteral("Die kleinste vorliegende\rHeftnummer lautet: %1").arg(g_MinNr), style,
                     kNegativeTitle);
    return;
  }
  if (n > g_MaxNr) {
    platform::MsgBox(QStringLiteral("Die größte vorliegende\rHeftnummer lautet: %1").arg(g_MaxNr), style,
                     kNegativeTitle);
    return;
  }

  QPointer<platform::FlexGrid> grid = g_CurrentGrid;
  if (!grid) return;
  const int rows = grid->rows();
  searching_ = true;
  BeginProgress(rows);
  const int i = SearchRows(n);
  if (QProgressBar* bar = ListProgressBar()) bar->setValue(bar->maximum());
  // The full bar stays for 100 ms while the found row is already shown.
  EndProgress(100);
  searching_ = false;
  if (!grid) return;  // the main window went away during the search

  if (i >= rows) {
    platform::MsgBox(QStringLiteral("Eintrag Nummer %1 konnte\r\nnicht gefunden werden.").arg(n), style,
                     kNegativeTitle);
    return;
  }
  const int heightTwips = static_cast<int>(platform::PixelsToTwips(grid->height())) - grid->rowHeight(0);
  const int v = heightTwips / std::max(1, grid->rowHeight(1));
  const int h = v / 2;
  grid->setTopRow(std::max(1, i - std::max(1, h) + 1));
  grid->setRow(i);
  SelectGridRow();
  accept();
}

void frm_goto::CancelButton_Click() { reject(); }

void frm_goto::txt_nr_GotFocus() { platform::SelectAllSoon(txt_nr); }

void frm_goto::txt_nr_KeyPress(int& keyAscii) {
  platform::NumberFieldKeyPress(keyAscii, [this] { OKButton_Click(); }, [this] { CancelButton_Click(); });
}

void frm_goto::Select_Text() {
  if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->setSelection(0, static_cast<int>(edit->text().size()));
}
