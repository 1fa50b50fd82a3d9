// The detail window's "Status" tab: the nineteen status properties and
// their floating editors.

#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/sqlexec.h"
#include "core/statusprops.h"
#include "details/frm_detail.h"
#include "platform/database.h"
#include "platform/listview.h"
#include "platform/textbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

// All rows are added before anything is read, so a property without a record shows empty and
// property k stands in row k - 1. The editors and the save rely on that order.
void frm_detail::LoadStatus() {
  liv_status->clearRows();
  for (int k = 1; k <= kStatusCount; ++k) liv_status->addRow({QString(), StatusCaption(k)});
  try {
    auto rs =
        OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT * FROM Status WHERE Nr=%1 ORDER BY ENum;").arg(nr_));
    for (; !rs->eof(); rs->moveNext()) {
      const int k = rs->value(1).toInt();
      const QVariant value = rs->value(2);
      // A number outside 1 to kStatusCount has no row to go to and is skipped.
      if (k < 1 || k > kStatusCount || value.isNull()) continue;
      const QString text = value.toString();
      // An imported amount may carry a decimal comma: it shows with its decimals.
      const QString number = IsStatusAmount(k) ? WithDecimalPoint(text) : text;
      liv_status->setText(k - 1, 0, IsStatusNumber(k) && !text.isEmpty() ? StatusNumberShown(number) : text);
    }
    rs->close();
  } catch (const platform::DbError&) {
  }
}

// Needs editedStatusRow_ set beforehand. It counts from 1, with 0 for none, hence the - 1.
void frm_detail::PlaceStatusEditor(QWidget* editor) {
  // Exactly over the value cell of the edited row: taller, it would hide the
  // row above or the header.
  editor->setGeometry(liv_status->cellRectIn(frm_status, editedStatusRow_ - 1, 0));
}

// Opens the editor the property's info names over the selected value cell. The cell is changed
// only by CommitStatusValue, apart from the mark for an empty one.
void frm_detail::StartStatusEdit() {
  if (!g_DetailEditable) return;
  const int row = liv_status->selectedRow();
  const int k = row + 1;
  // The last change is stamped by the save and cannot be typed.
  if (row < 0 || k == kStatusLastChange) return;
  // Scrolled into view first, because the editor is placed by where the cell then lies.
  liv_status->scrollToItem(liv_status->topLevelItem(row));
  editedStatusRow_ = k;
  const QString value = liv_status->text(row, 0);
  const StatusPropertyInfo& info = StatusProperty(k);
  if (info.editor == StatusEditor::Combo) {
    txt_float->hide();
    PlaceStatusEditor(cmb_float);
    FillStatusValueCombo(k);
    // Must follow the fill, which selects the first known value and would otherwise replace the
    // cell's own.
    cmb_float->setEditText(value);
    cmb_float->show();
    cmb_float->raise();
    cmb_float->setFocus();
  } else {
    cmb_float->hide();
    PlaceStatusEditor(txt_float);
    // The limit holds for typing; a longer stored value (an import, the fill
    // run) is not cut by merely opening and confirming the edit.
    txt_float->setMaxLength(std::max(info.limit, int(value.size())));
    // Set after the length: with a limit of 10 and a stored value of 14 characters the maximum is
    // 14, and the text goes in whole.
    txt_float->setText(value);
    txt_float->show();
    txt_float->raise();
    txt_float->setFocus();
    txt_float->selectAll();
  }
  liv_status->setRowBold(row, true);
  // The editor already has its text, so the mark does not get into it; EndStatusEdit removes the
  // mark if nothing was committed.
  if (value.isEmpty()) liv_status->setText(row, 0, kEditMark);
}

void frm_detail::FillStatusValueCombo(int property) {
  const QSignalBlocker blocker(cmb_float);
  cmb_float->clear();
  cmb_float->addItems(KnownStatusValues(property));
  if (cmb_float->count() > 0) cmb_float->setCurrentIndex(0);
}

// Trims and normalises value in place. A number that cannot be read sets rejected and returns
// before the change is marked, so the cell keeps its old content.
void frm_detail::ValidateStatusValue(bool& rejected, QString& value) {
  const int k = editedStatusRow_;
  value = value.trimmed().left(128);
  if (IsStatusNumber(k)) {
    const std::optional<QString> number = NormaliseStatusNumber(value);
    if (!number) {
      rejected = true;
      return;
    }
    value = *number;
  } else if (k == kStatusLendingDate) {
    value = NormaliseStatusDate(value, QDate::currentDate());
  }
  MarkDetailChanged();
}

// Writes to the row the editor was opened for, whatever is selected now.
void frm_detail::CommitStatusValue(const QString& value) {
  if (editedStatusRow_ < 1) return;
  bool rejected = false;
  QString v = value;
  ValidateStatusValue(rejected, v);
  if (!rejected) liv_status->setText(editedStatusRow_ - 1, 0, v);
}

// Stores nothing: a caller that wants the typed value must call CommitStatusValue first.
// editedStatusRow_ is kept, so calling this again does no harm.
void frm_detail::EndStatusEdit() {
  cmb_float->hide();
  txt_float->hide();
  if (editedStatusRow_ >= 1) {
    const int row = editedStatusRow_ - 1;
    liv_status->setRowBold(row, false);
    if (liv_status->text(row, 0) == kEditMark) liv_status->setText(row, 0, QString());
  }
  liv_status->viewport()->update();
  liv_status->setFocus();
}

void frm_detail::liv_status_DblClick() { StartStatusEdit(); }

void frm_detail::liv_status_KeyDown(int key) {
  EndStatusEdit();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) StartStatusEdit();
}

// A click elsewhere in the list confirms the open edit, where Escape drops it.
void frm_detail::liv_status_Click() {
  if (cmb_float->isVisible())
    CommitStatusValue(cmb_float->currentText());
  else if (txt_float->isVisible())
    CommitStatusValue(txt_float->text());
  EndStatusEdit();
}

// Returns true when the key is used up. Enter stores and closes, Escape only closes, and any other
// key is left to the editor.
bool frm_detail::FloatingEditorKey(QWidget* editor, QKeyEvent* event) {
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (!enter && key != Qt::Key_Escape) return false;
  if (editor == cmb_floatP) {
    if (enter) StorePersonCombo();
    cmb_floatP->hide();
    liv_personen->setFocus();
    return true;
  }
  if (enter) CommitStatusValue(editor == cmb_float ? cmb_float->currentText() : txt_float->text());
  EndStatusEdit();
  return true;
}
