// The detail window's "Links" tab: links to other entries.

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "details/frm_detail.h"
#include "details/frm_editlink.h"
#include "listgrids/gridrows.h"
#include "platform/database.h"
#include "platform/listview.h"
#include "platform/modal.h"
#include "platform/units.h"

#include <QHeaderView>
#include <QPushButton>

#include <algorithm>

namespace {

// Column 0, which has no constant here, holds the target's number as text; the save and
// btn_goto_Click read it back through LeadingDigits.
constexpr int kTextColumn = 1;  // "Link Beschreibung"
constexpr int kListColumn = 2;  // "Zu Serie"

// "Zu Serie" shows the names of the lists whole, the open list's and those
// the links name ("Perry Rhodan Taschenbücher" is wider than the design
// gave it); "Link Beschreibung" gives up the difference, never its header.
void FitListColumn(platform::ListView* links) {
  // The two widths keep their sum: what one column gains the other loses. With 5000 twips for
  // both, 4000 wanted and a text header of 1500, the list column gets min(4000, 3500) = 3500 and
  // the text column the remaining 1500.
  const int both = links->columnWidthTwips(kTextColumn) + links->columnWidthTwips(kListColumn);
  int wanted = std::max(links->columnWidthTwips(kListColumn),
                        links->fittingColumnWidthTwips(g_SeriesName + QLatin1Char(' ') + g_ListKind));
  for (int r = 0; r < links->count(); ++r)
    wanted = std::max(wanted, links->fittingColumnWidthTwips(links->text(r, kListColumn)));
  const int textHeader = int(platform::PixelsToTwips(links->header()->sectionSizeHint(kTextColumn)));
  const int list = std::min(wanted, both - textHeader);
  if (list == links->columnWidthTwips(kListColumn)) return;
  links->setColumnWidthTwips(kListColumn, list);
  links->setColumnWidthTwips(kTextColumn, both - list);
}

}  // namespace

// Columns are read by position: 2 is the target number, 3 the text, 4 the list. ORDER BY ENum
// brings back the row order, because the save numbers the rows from 1.
void frm_detail::LoadLinks() {
  liv_links->clearRows();
  try {
    auto rs = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT * FROM Links WHERE Nr=%1 ORDER BY ENum;").arg(nr_));
    for (; !rs->eof(); rs->moveNext()) {
      // A missing text or list shows empty; the link itself is kept.
      const QVariant target = rs->value(2);
      liv_links->addRow({QString::number(target.isNull() ? 0 : target.toLongLong()), rs->value(3).toString(),
                         rs->value(4).toString()});
    }
    rs->close();
  } catch (const platform::DbError&) {
  }
  FitListColumn(liv_links);
  if (liv_links->count() == 0) {
    EnableLinkButtons(false);
  } else {
    liv_links->selectRow(0);
    UpdateGotoButton();
  }
  // btn_del_Click enables the button again once the count drops below kMaxLinks.
  if (liv_links->count() >= kMaxLinks) btn_neu->setEnabled(false);
}

void frm_detail::EnableLinkButtons(bool on) {
  btn_edit->setEnabled(on);
  btn_del->setEnabled(on);
  btn_goto->setEnabled(on);
}

// The list name must match "series, blank, kind" exactly. A row of -1 gives false, so callers can
// pass selectedRow() unchecked.
bool frm_detail::IsLinkIntoOpenList(int row) const {
  return row >= 0 && row < liv_links->count() && liv_links->text(row, 2) == g_SeriesName + QLatin1Char(' ') + g_ListKind;
}

void frm_detail::UpdateGotoButton() {
  if (liv_links->count() == 0) return;
  btn_goto->setEnabled(IsLinkIntoOpenList(liv_links->selectedRow()));
}

void frm_detail::btn_neu_Click() {
  // Counts as a change also when the editor is left without a link.
  MarkDetailChanged();
  // Set before the editor exists, so that the mode is in place whenever the editor reads it.
  g_LinkEditMode = false;
  {
    frm_editlink editor(this);
    editor.Form_Load();
    platform::ShowModal(&editor);
  }
  FitListColumn(liv_links);
  if (liv_links->count() > 0) EnableLinkButtons(true);
  if (liv_links->count() == 1) {
    liv_links->selectRow(0);
  } else if (liv_links->count() > 1) {
    // The selection moves down one row where there is one: from row 1 of 4 to row 2, while on the
    // last row it stays.
    const int row = liv_links->selectedRow();
    if (row + 1 < liv_links->count()) liv_links->selectRow(row + 1);
  }
  liv_links->setFocus();
  UpdateGotoButton();
  if (liv_links->count() >= kMaxLinks) btn_neu->setEnabled(false);
}

void frm_detail::btn_edit_Click() {
  if (liv_links->selectedRow() < 0) return;
  g_LinkEditMode = true;
  {
    frm_editlink editor(this);
    editor.Form_Load();
    platform::ShowModal(&editor);
  }
  FitListColumn(liv_links);
  liv_links->setFocus();
  UpdateGotoButton();
}

void frm_detail::liv_links_DblClick() {
  if (g_DetailEditable && liv_links->count() > 0) {
    btn_edit_Click();
    return;
  }
  UpdateGotoButton();
}

void frm_detail::btn_del_Click() {
  const int row = liv_links->selectedRow();
  if (row < 0) return;
  MarkDetailChanged();
  // The row index is taken before the removal and used after it: the next link moves up into it.
  // Removing index 4 of five rows leaves four, so min(4, 3) selects index 3, the new last row.
  liv_links->removeRow(row);
  if (liv_links->count() < kMaxLinks && g_DetailEditable) btn_neu->setEnabled(true);
  if (liv_links->count() == 0) {
    EnableLinkButtons(false);
    return;
  }
  liv_links->selectRow(std::min(row, liv_links->count() - 1));
  UpdateGotoButton();
  liv_links->setFocus();
}

void frm_detail::btn_goto_Click() {
  const int row = liv_links->selectedRow();
  if (IsLinkIntoOpenList(row)) FindRowByNr(LeadingDigits(liv_links->text(row, 0)));
  liv_links->setFocus();
}

// One direction flag serves every column, so each header click reverses it, also on a different
// column. The save numbers links by row, so it stores whatever order the list then has.
void frm_detail::liv_links_ColumnClick(int column) {
  linkSortDescending_ = !linkSortDescending_;
  liv_links->sortRows(column, linkSortDescending_);
}
