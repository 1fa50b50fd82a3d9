// The detail window's "Texte" and "Bilder" fields and its character list.

#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/sqlexec.h"
#include "details/frm_detail.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/deferredlist.h"
#include "platform/listview.h"
#include "platform/system.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

using platform::PlaceTwips;

namespace {

// The long date form of a German setting: "Dienstag, 4. März 2005".
QString LongDate(const QDate& date) {
  // The locale is fixed, so day and month names stay German whatever the system is set to.
  return QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("dddd, d. MMMM yyyy"));
}

QString TextColumn(const platform::Recordset& rs, int column) {
  const QVariant v = rs.value(column);
  return v.isNull() ? QString() : v.toString();
}

// Fills a combo's list with known values, keeping the text the combo shows.
void FillComboWith(QComboBox* combo, const QStringList& values) {
  // Qt selects the first item when items are added to an empty combo, which would overwrite the
  // text; hence it is remembered, the index cleared and the text put back. Items are appended, so
  // a caller that wants a fresh list clears it first.
  const QSignalBlocker blocker(combo);
  const QString shown = combo->currentText();
  combo->addItems(values);
  combo->setCurrentIndex(-1);
  combo->setEditText(shown);
}

}  // namespace

// --- date, subtitle, content

void frm_detail::LoadDetailsRecord(const platform::Recordset& details) {
  // Date, subtitle, each character and content have a try of their own, so a column that cannot be
  // read costs only its own field. Columns go by position: 1 date, 2 subtitle, from 3 the
  // characters, 12 content.
  try {
    const QVariant date = details.value(1);
    if (date.isValid() && !date.isNull()) {
      const QSignalBlocker blocker(cal_erst);
      cal_erst->setDate(date.toDate());
    }
  } catch (const platform::DbError&) {
  }
  // kNoDate stands for "no valid date"; the save writes it when the box is unchecked.
  if (cal_erst->date() == kNoDate) chk_valid->setChecked(false);
  txt_erst->setText(LongDate(cal_erst->date()));
  try {
    if (!details.isNull(2)) txt_utitel->setText(TextColumn(details, 2));
  } catch (const platform::DbError&) {
  }
  for (int k = 0; k < kPersonRows; ++k) {
    QString name;
    try {
      name = TextColumn(details, 3 + k);
    } catch (const platform::DbError&) {
    }
    // Added even when the read failed, because the save reads kPersonRows rows by index.
    AddPersonRow(name);
  }
  try {
    if (!details.isNull(12)) txt_inhalt->setText(TextColumn(details, 12));
  } catch (const platform::DbError&) {
  }
}

// Proposes a week after the entry numbered one lower: if that appeared on 04.03.2005, the proposal
// is 11.03.2005. Without such an entry, without a valid date in it or after a failed read, it is
// today.
void frm_detail::SuggestReleaseDate() {
  QDate proposal = QDate::currentDate();
  try {
    auto rs = OpenRecordset(*g_CollectionDb,
                            QStringLiteral("SELECT Ersterscheinung FROM Details WHERE Nr=%1;").arg(nr_ - 1));
    if (!rs->eof()) {
      const QDate previous = rs->value(0).toDate();
      // The comparison rules out kNoDate, which is a valid QDate but means that no date is known.
      if (previous.isValid() && previous > kNoDate) proposal = previous.addDays(7);
    }
    rs->close();
  } catch (const platform::DbError&) {
  }
  {
    const QSignalBlocker blocker(cal_erst);
    cal_erst->setDate(proposal);
  }
  txt_erst->setText(LongDate(cal_erst->date()));
  // A proposal is never shown as a valid date in a read-only window.
  if (!g_DetailEditable) chk_valid->setChecked(false);
}

// Shows one of two controls in the same role: the picker for a valid date, the text field for an
// invalid one. The text is refreshed first, as the picker's date may have changed since it was
// last written.
void frm_detail::chk_valid_Click() {
  HidePersonCombo();
  if (!chk_valid->isChecked()) {
    txt_erst->setText(LongDate(cal_erst->date()));
    SetFieldBackground(txt_erst, false);
    txt_erst->show();
    txt_erst->raise();
    cal_erst->hide();
  } else {
    txt_erst->hide();
    cal_erst->show();
  }
}

// L is the length against the limit, R what remains: 12 characters with a limit of 50 give
// "L:12/50, R:38". A longer text makes R negative.
void frm_detail::UpdateSubtitleCounter() {
  if (!g_DetailEditable) return;
  const int n = int(txt_utitel->text().size());
  lbl_utitel->setText(QStringLiteral("Untertitel:\n(L:%1/%2, R:%3)").arg(n).arg(kSubtitleLength).arg(kSubtitleLength - n));
}

void frm_detail::UpdateContentCounter() {
  if (!g_DetailEditable) return;
  const int n = int(txt_inhalt->text().size());
  lbl_inhalt->setText(
      QStringLiteral("Inhalt: (L:%1/%2, R:%3)").arg(n).arg(g_MaxInhaltLength).arg(g_MaxInhaltLength - n));
}

QPixmap frm_detail::ArrowPicture(bool up) {
  // The main window's pictures; the same files when it is not there.
  if (MainWindow()) return SortMark(up);
  return QIcon(up ? QStringLiteral(":/icons/up.svg") : QStringLiteral(":/icons/down.svg")).pixmap(9, 9);
}

void frm_detail::pic_max_Click() {
  // The picture's position is the only record of the state: at 270 twips the box is enlarged.
  // Moving the picture anywhere else in code therefore changes what the next click does, and
  // picMaxTopTwips_ must not convert to the same pixel.
  const bool enlarged = pic_max->y() == platform::TwipsToPixels(270);
  if (!enlarged) {
    chk_valid->hide();
    frm_valid->hide();
    lbl_utitel->hide();
    PlaceTwips(txt_inhalt, 110, 420, 5490, 3700);
    lbl_inhalt->move(platform::TwipsToPixels(120), platform::TwipsToPixels(210));
    pic_max->move(pic_max->x(), platform::TwipsToPixels(270));
    pic_max->setPixmap(ArrowPicture(false));
    // The enlarged box lies over the date, subtitle and character controls.
    txt_inhalt->raise();
    pic_max->raise();
  } else {
    chk_valid->show();
    frm_valid->show();
    lbl_utitel->show();
    PlaceTwips(txt_inhalt, 2160, 1860, 3435, 2235);
    lbl_inhalt->move(platform::TwipsToPixels(2160), platform::TwipsToPixels(1635));
    pic_max->move(pic_max->x(), platform::TwipsToPixels(picMaxTopTwips_));
    pic_max->setPixmap(ArrowPicture(true));
  }
}

// --- artwork

void frm_detail::LoadGestaltungRecord(const platform::Recordset& artwork) {
  try {
    // An editable window shows the artists in combos, a read-only one in text boxes, so each mode
    // fills its own controls.
    if (g_DetailEditable) {
      cmb_tibi->setEditText(TextColumn(artwork, 1));
      cmb_illu->setEditText(TextColumn(artwork, 2));
    } else {
      txt_tibi->setText(TextColumn(artwork, 1));
      txt_illu->setText(TextColumn(artwork, 2));
    }
    // With RZ at 0 the object and the third artist are not loaded, even if the row has text in
    // them.
    if (artwork.value(3).toInt() != 0) {
      chk_rize->setChecked(true);
      if (g_DetailEditable) {
        txt_objekt->setEnabled(true);
        cmb_rize->setEnabled(true);
        SetFieldBackground(txt_objekt, true);
        SetFieldBackground(cmb_rize, true);
        cmb_rize->setEditText(TextColumn(artwork, 5));
      } else {
        txt_rize->setText(TextColumn(artwork, 5));
      }
      txt_objekt->setText(TextColumn(artwork, 4));
    }
  } catch (const platform::DbError&) {
  }
}

void frm_detail::chk_rize_Click() {
  if (chk_rize->isChecked()) {
    txt_objekt->setEnabled(true);
    cmb_rize->setEnabled(true);
    if (g_DetailEditable) {
      SetFieldBackground(txt_objekt, true);
      SetFieldBackground(cmb_rize, true);
    }
  } else {
    // Both fields are emptied, not just disabled, because the save writes their text whether or
    // not the box is checked.
    txt_objekt->clear();
    cmb_rize->setEditText(QString());
    txt_objekt->setEnabled(false);
    cmb_rize->setEnabled(false);
    SetFieldBackground(txt_objekt, false);
    SetFieldBackground(cmb_rize, false);
  }
}

// Only sets the sources; KnownValues runs when a list is loaded. The lambda copies the list's id,
// since the array is gone by then.
void frm_detail::FillArtistCombos() {
  const struct {
    QComboBox* combo;
    KnownList list;
  } lists[] = {{cmb_tibi, KnownList::TiBiArtists}, {cmb_illu, KnownList::IlluArtists}, {cmb_rize, KnownList::RizeArtists}};
  // A scan of every artwork row each: only for a list someone looks at.
  for (const auto& l : lists)
    platform::DeferredList::Of(l.combo)->setSource([list = l.list] { return KnownValues(list); });
}

// Has to run before the transaction, while the stored names are still the old ones. The order of
// the array must match storedArtists_: TiBi, Illu, Rize.
void frm_detail::KeepArtistLists() {
  const struct {
    const QComboBox* combo;
    KnownList list;
  } lists[] = {{cmb_tibi, KnownList::TiBiArtists}, {cmb_illu, KnownList::IlluArtists}, {cmb_rize, KnownList::RizeArtists}};
  for (size_t i = 0; i < 3; ++i) {
    // Read now where the save changes what a later read gives: the stored
    // names when the entry's name changes (an empty one adds nothing), a
    // list read already with every name the save notes.
    const QString saved = lists[i].combo->currentText().trimmed();
    // Stored "A" and shown "A" counts as kept, and so does blank against empty; "A" against "B"
    // does not, nor does an entry without stored artists. A kept name needs no load unless its
    // list has been read already.
    const bool kept = storedArtists_ && ((*storedArtists_)[i] == saved ||
                                         ((*storedArtists_)[i].trimmed().isEmpty() && saved.isEmpty()));
    if (!kept || KnownValuesRead(lists[i].list)) platform::DeferredList::Of(lists[i].combo)->load();
  }
}

// --- characters

void frm_detail::AddPersonRow(const QString& name) {
  liv_personen->addRow({name});
  const int wanted = liv_personen->textWidthTwips(name) + 200;
  if (wanted > liv_personen->columnWidthTwips(0)) liv_personen->setColumnWidthTwips(0, wanted);
}

// The empty counterpart to the rows LoadDetailsRecord adds. Use one or the other for an empty
// list, as both append.
void frm_detail::InitPersonRows() {
  for (int k = 0; k < kPersonRows; ++k) liv_personen->addRow({QString()});
}

// Runs before the new name is in the list, so the edited row is measured by newName and the others
// by their text. The width starts again from kPersonColumnTwips, so the column also shrinks when a
// long name goes. The edited row is the selected one.
void frm_detail::liv_personen_AfterLabelEdit(bool& cancel, QString& newName) {
  Q_UNUSED(cancel);
  MarkDetailChanged();
  newName = newName.left(kPersonLength);
  const int edited = liv_personen->selectedRow();
  int width = kPersonColumnTwips;
  for (int r = 0; r < liv_personen->count(); ++r) {
    const QString name = r == edited ? newName : liv_personen->text(r);
    width = std::max(width, liv_personen->textWidthTwips(name) + 200);
  }
  liv_personen->setColumnWidthTwips(0, width);
}

// The combo is shown with the row's name first and filled afterwards, so that it appears at once
// while the known names are still being read.
void frm_detail::ShowPersonCombo() {
  const int row = liv_personen->selectedRow();
  if (row < 0) return;
  cmb_floatP->clear();
  // Exactly over the name cell: taller, it would hide its neighbours.
  cmb_floatP->setGeometry(liv_personen->cellRectIn(frm_det, row, 0));
  cmb_floatP->setEditText(liv_personen->text(row));
  cmb_floatP->show();
  cmb_floatP->raise();
  cmb_floatP->setFocus();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  platform::DoEvents();
  // Read again, since events handled by DoEvents can have changed the row.
  const QString name = liv_personen->text(row);
  FillComboWith(cmb_floatP, KnownValues(KnownList::Persons));
  cmb_floatP->setEditText(name);
  // An empty row starts with the first known name. FillComboWith left the index at -1, so setting
  // 0 is a real change and puts that name in the edit field, where selectAll lets typing replace
  // it.
  if (name.trimmed().isEmpty() && cmb_floatP->count() > 0) {
    const QSignalBlocker blocker(cmb_floatP);
    cmb_floatP->setCurrentIndex(0);
  }
  if (cmb_floatP->lineEdit()) cmb_floatP->lineEdit()->selectAll();
  QApplication::restoreOverrideCursor();
}

void frm_detail::HidePersonCombo() { cmb_floatP->hide(); }

// Stores into the row noted in personRow_, not the selected one. personRow_ counts from 1, so 3
// means row 2, and 0 gives -1, which the range check turns away after the combo is hidden.
void frm_detail::StorePersonCombo() {
  const int row = personRow_ - 1;
  QString name = cmb_floatP->currentText().trimmed().left(kPersonLength);
  cmb_floatP->hide();
  if (row < 0 || row >= liv_personen->count()) return;
  bool cancel = false;
  // The completion fits the column to the row's new name.
  liv_personen->selectRow(row);
  liv_personen_AfterLabelEdit(cancel, name);
  // Last, because the call above may have shortened the name.
  liv_personen->setText(row, 0, name);
}

// With Shift held the name is edited in its cell, otherwise in the combo with the known names.
void frm_detail::EditPersonRow() {
  const int row = liv_personen->selectedRow();
  if (g_DetailEditable && row >= 0) {
    if (shiftState_ != 0)
      liv_personen->startLabelEdit(row);
    else
      ShowPersonCombo();
  }
  // Noted for StorePersonCombo. The + 1 turns "no selection", -1, into 0, which fits the unsigned
  // type.
  personRow_ = static_cast<std::uint8_t>(row + 1);
  shiftState_ = 0;
}

void frm_detail::liv_personen_DblClick() { EditPersonRow(); }

void frm_detail::liv_personen_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Remembers Shift for the click or double click that follows; their handlers reset it once used.
  shiftState_ = (modifiers & Qt::ShiftModifier) || key == Qt::Key_Shift ? 1 : 0;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && g_DetailEditable) EditPersonRow();
}

void frm_detail::liv_personen_Click() {
  if (cmb_floatP->isVisible()) {
    // The name goes to the row the combo was opened for, not the clicked one.
    const int clicked = liv_personen->selectedRow();
    // Selects the row it stores to, so the clicked row is selected again afterwards. It must also
    // come before personRow_ is set below, or the name would land in the clicked row.
    StorePersonCombo();
    liv_personen->selectRow(clicked);
  }
  const int row = liv_personen->selectedRow();
  personRow_ = static_cast<std::uint8_t>(row + 1);
  if (g_DetailEditable && shiftState_ != 0 && row >= 0) liv_personen->startLabelEdit(row);
  shiftState_ = 0;
}
