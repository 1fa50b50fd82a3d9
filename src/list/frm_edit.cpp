/*
 * Lets the user type in a new entry or change the selected one, and leaves the checked input in
 * g_NewEntry with g_DialogOk set; the database is only read here. The constructor builds and
 * connects the controls, and Form_Load must follow before the dialog is shown, since it copies the
 * current grid row to g_OldEntry and fills the fields. Accepting checks the fields in turn, and
 * the first one refused keeps the dialog open. With g_EditRetry set, the fields other than the
 * number start from g_NewEntry, the values of the attempt before.
 */
#include "list/frm_edit.h"

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/store.h"
#include "core/sysmenu.h"
#include "details/frm_detail.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/dialog.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/textbox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The key filters must let these through besides their characters, or the user could neither
// delete nor confirm in the filtered boxes.
bool IsEditKey(int key) { return key == platform::key::kBackspace || key == platform::key::kEnter; }

// Texts kept for SQL carry doubled quotes; the editor shows them single.
QString Undoubled(const QString& text) { return QString(text).replace(QStringLiteral("''"), QStringLiteral("'")); }

}  // namespace

frm_edit::frm_edit(QWidget* owner) : QDialog(owner) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  const QFont fixed = platform::FixedsysFont();

  // Holds the focus when the dialog opens, so that no input field starts out active. Buttons in a
  // QDialog are auto-default; without switching that off, Enter would press this one, which has no
  // handler.
  btn_dummy = new QPushButton(this);
  btn_dummy->setFixedSize(1, 1);
  btn_dummy->setFlat(true);
  btn_dummy->setAutoDefault(false);

  txt_nr = new platform::TextBox(this);
  txt_nr->setMaxLength(5);
  txt_nr->setKeyFilter([](int key) { return platform::IsDigitKey(key) || IsEditKey(key); });
  txt_titel = new platform::TextBox(this);
  txt_titel->setMaxLength(50);
  cmb_aufl = new QComboBox(this);
  txt_zyklus = new platform::TextBox(this);
  txt_zyklus->setMaxLength(8);
  // Digits are allowed beside the numerals because CheckCycle turns a plain number into its Roman
  // form. The text for "no cycle" cannot be typed through this filter; CheckCycle puts it in when
  // the field is left empty.
  txt_zyklus->setKeyFilter(
      [](int key) { return platform::IsDigitKey(key) || IsEditKey(key) || IsRomanKey(static_cast<int16_t>(key)); });
  cmb_autorlist = new QComboBox(this);
  platform::MakeEditable(cmb_autorlist);
  cmb_gl = new QComboBox(this);
  txt_bem = new platform::TextBox(this);
  txt_bem->setMaxLength(64);

  for (platform::TextBox* box : {txt_nr, txt_titel, txt_zyklus}) box->setSelectOnFocus(true);
  for (QWidget* w : std::initializer_list<QWidget*>{txt_nr, txt_titel, cmb_aufl, txt_zyklus, cmb_autorlist, cmb_gl, txt_bem})
    w->setFont(fixed);
  cmb_autorlist->lineEdit()->installEventFilter(this);

  cmd_ok = new QPushButton(QStringLiteral("&Übernehmen"), this);
  btn_details = new QPushButton(QStringLiteral("&Detailinfo ..."), this);
  // Stays hidden for a new entry; Form_Load shows it in edit mode.
  btn_details->hide();
  cmd_nok = new QPushButton(QStringLiteral("&Verwerfen"), this);

  auto* grid = new QGridLayout;
  const struct {
    const char* label;
    QWidget* field;
  } rows[] = {{"Nummer", txt_nr},         {"Titel", txt_titel}, {"Auflage", cmb_aufl}, {"Zyklus", txt_zyklus},
              {"Autor", cmb_autorlist},   {"Gelesen", cmb_gl},  {"Bemerkung", txt_bem}};
  int r = 0;
  for (const auto& row : rows) {
    auto* label = new QLabel(QString::fromUtf8(row.label), this);
    label->setBuddy(row.field);
    grid->addWidget(label, r, 0);
    grid->addWidget(row.field, r, 1);
    ++r;
  }
  txt_titel->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QLatin1Char('M')) * 36);
  // Tab order as the fields stand; the invisible button takes the focus first.
  platform::SetTabOrder({btn_dummy, txt_nr, txt_titel, cmb_aufl, txt_zyklus, cmb_autorlist, cmb_gl, txt_bem});
  auto* layout = new QGridLayout(this);
  layout->addWidget(btn_dummy, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addLayout(grid, 1, 0);
  layout->addLayout(platform::OkCancelLayout(txt_bem, cmd_ok, {btn_details}, cmd_nok), 2, 0);

  connect(cmd_ok, &QPushButton::clicked, this, &frm_edit::cmd_ok_Click);
  connect(cmd_nok, &QPushButton::clicked, this, &frm_edit::cmd_nok_Click);
  connect(btn_details, &QPushButton::clicked, this, &frm_edit::btn_details_Click);
}

// Works on whichever control has the focus, so the focus must be set before the call. Combo boxes
// without a line edit are left alone.
void frm_edit::Select_Text() {
  QWidget* w = focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
  if (auto* combo = qobject_cast<QComboBox*>(w))
    if (combo->lineEdit()) combo->lineEdit()->selectAll();
}

bool frm_edit::eventFilter(QObject* watched, QEvent* event) {
  // The zero timer puts the selection behind the line edit's own handling of the event, which
  // could otherwise undo it. The event itself is passed on.
  if (watched == cmb_autorlist->lineEdit() && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, cmb_autorlist->lineEdit(), &QLineEdit::selectAll);
  return QDialog::eventFilter(watched, event);
}

void frm_edit::keyPressEvent(QKeyEvent* event) {
  // Esc anywhere closes without storing.
  if (event->key() == Qt::Key_Escape) {
    cmd_nok_Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// A database error leaves the list with the names read so far; the author can still be typed in.
void frm_edit::FillAuthorList() {
  try {
    auto rs = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT DISTINCT Autor FROM HEFTLIST ORDER BY Autor;"));
    for (; !rs->eof(); rs->moveNext()) {
      const QVariant author = rs->value(0);
      // A null author has no text to offer.
      if (!author.isNull()) cmb_autorlist->addItem(author.toString().trimmed());
    }
  } catch (const platform::DbError&) {
  }
}

void frm_edit::Form_Load() {
  if (!DetailCommandEnabled()) btn_details->setEnabled(false);

  platform::FlexGrid* grid = g_CurrentGrid;
  EntryRecord old;
  if (grid) {
    const int row = grid->row();
    GridRowNumber(grid, row, &old.Nr);
    old.Autor = grid->textMatrix(row, 1);
    old.Titel = grid->textMatrix(row, 2);
    // A text that is no number gives 0, which is the item "-NV-" in the edition list.
    old.Auflage = grid->textMatrix(row, 3).trimmed().toInt();
    old.Zyklus = grid->textMatrix(row, 4);
    old.GL = grid->textMatrix(row, 5) == kCheckGlyph;
    old.Bemerkung = grid->textMatrix(row, 6);
  }
  // Without a grid this is an empty record. The edit flow later takes the old number from here, so
  // it is set on a retry too.
  g_OldEntry = old;

  const EntryRecord& shown = g_EditRetry ? g_NewEntry : g_OldEntry;
  // An edition above the configured number keeps an item of its own.
  const int editions = std::max(g_MaxEdition, shown.Auflage);
  {
    const QSignalBlocker blockAufl(cmb_aufl);
    const QSignalBlocker blockGl(cmb_gl);
    // This item takes index 0 so that each index equals its edition number; cmd_ok_Click stores
    // the index as the edition. With 5 editions configured and an entry of edition 7, the items
    // run to "-7-".
    cmb_aufl->addItem(QStringLiteral("-NV-"));
    for (int k = 1; k <= editions; ++k) cmb_aufl->addItem(QStringLiteral("-%1-").arg(k));
    cmb_gl->addItem(QStringLiteral("Ja"));
    cmb_gl->addItem(QStringLiteral("Nein"));
    FillAuthorList();
  }

  if (g_EditMode) {
    setWindowTitle(QStringLiteral("Eintrag Editieren ..."));
    btn_details->show();
    // Even on a retry the number starts from the entry's old one, not from the number that was
    // declined.
    txt_nr->setText(QString::number(g_OldEntry.Nr));
    txt_titel->setText(g_EditRetry ? Undoubled(g_NewEntry.Titel) : g_OldEntry.Titel);
  } else {
    setWindowTitle(QStringLiteral("Eintrag Einfügen ..."));
    txt_nr->setText(QString::number(NextFreeNumber()));
    txt_titel->setText(g_EditRetry ? Undoubled(g_NewEntry.Titel) : QStringLiteral("- Kein Titel -"));
  }
  const auto fromEntry = [this](const QString& text) { return g_EditRetry ? Undoubled(text) : text; };
  // Must come after the list is filled, because the first item added to an empty combo box becomes
  // current and replaces the edit text.
  cmb_autorlist->setEditText(fromEntry(shown.Autor));
  // Needs no undoubling, since cmd_ok_Click stores the cycle without SqlQuote.
  txt_zyklus->setText(shown.Zyklus);
  {
    const QSignalBlocker blockAufl(cmb_aufl);
    const QSignalBlocker blockGl(cmb_gl);
    cmb_aufl->setCurrentIndex(std::clamp(shown.Auflage, 0, cmb_aufl->count() - 1));
    cmb_gl->setCurrentIndex(shown.GL ? 0 : 1);
  }
  txt_bem->setText(fromEntry(shown.Bemerkung));

  adjustSize();
  RemoveSizeMenuItem(this);
  btn_dummy->setFocus();
}

void frm_edit::Refuse(QWidget* field) {
  QApplication::beep();
  // The focus moves first because Select_Text acts on the focused control.
  field->setFocus();
  Select_Text();
}

// The cycle rules; false when the input is refused (the field may change).
bool frm_edit::CheckCycle() {
  const QString text = txt_zyklus->text();
  const QString trimmed = text.trimmed();
  // An empty field counts as "no cycle" and is accepted at once.
  if (trimmed.isEmpty() || text == kNoCycle) {
    txt_zyklus->setText(kNoCycle);
    return true;
  }
  if (IsRomanNumber(text)) return true;
  int digits = 0;
  const int value = LeadingDigits(text, &digits);
  // True only if the text is digits throughout: "14" qualifies, "12X" does not.
  const bool wholeNumber = digits > 0 && digits == text.size();
  // Beyond the numerals the field can hold, and 0 (no numeral at all), the
  // field offers "no cycle" instead, for a second press to accept.
  const QString numeral = NumberToRoman(value);
  // The eight characters match the length limit of the field. 888 is below 1000, but its numeral
  // DCCCLXXXVIII has 12 characters, so it is refused. A number above 999 is refused even when
  // letters follow it.
  if (value > 999 || (wholeNumber && (value == 0 || numeral.size() > 8))) {
    txt_zyklus->setText(kNoCycle);
    return false;
  }
  // 14 is replaced by XIV here and accepted in the same press.
  if (wholeNumber) {
    txt_zyklus->setText(numeral);
    return true;
  }
  // Mixed input such as "12X" stays in the field for the user to correct.
  return false;
}

// Nothing global changes until all checks have passed, so a refused press leaves g_NewEntry and
// g_DialogOk as they were.
void frm_edit::cmd_ok_Click() {
  bool ok = false;
  const int nr = txt_nr->text().toInt(&ok);
  if (!ok || nr < 1) return Refuse(txt_nr);
  if (txt_titel->text().trimmed().isEmpty()) {
    // The placeholder is only offered: this press is still refused, and a second one accepts it.
    txt_titel->setText(kUnknown);
    return Refuse(txt_titel);
  }
  if (cmb_autorlist->currentText().trimmed().isEmpty()) {
    cmb_autorlist->setEditText(kUnknown);
    return Refuse(cmb_autorlist);
  }
  if (!CheckCycle()) return Refuse(txt_zyklus);

  EntryRecord e;
  e.Nr = nr;
  // Cutting comes before trimming, so a cut that falls just behind a blank leaves no blank at the
  // end.
  e.Autor = cmb_autorlist->currentText().left(kAuthorLength).trimmed();
  e.Titel = txt_titel->text().trimmed();
  e.Bemerkung = txt_bem->text().trimmed();
  e.Auflage = cmb_aufl->currentIndex();
  e.Zyklus = txt_zyklus->text().toUpper();
  e.GL = cmb_gl->currentIndex() == 0;
  g_DialogOk = true;
  // Quotes are doubled only after the author is cut to length; the added quotes do not count
  // towards the 25 characters, and no pair is split. Form_Load undoes the doubling on a retry.
  e.Autor = SqlQuote(e.Autor);
  e.Titel = SqlQuote(e.Titel);
  e.Bemerkung = SqlQuote(e.Bemerkung);
  g_NewEntry = e;
  accept();
}

// g_DialogOk keeps the false that RunEntryEditor set before opening, and so nothing is stored.
void frm_edit::cmd_nok_Click() { reject(); }

void frm_edit::btn_details_Click() { ShowDetailWindow(true, this); }

// Starts at the current row's number, or at 0 without one, so gaps below the selected entry are
// not proposed.
int NextFreeNumber() {
  int c = 0;
  GridRowNumber(g_CurrentGrid, g_CurrentGrid ? g_CurrentGrid->row() : 0, &c);
  if (c >= kMaxEntryNumber) return kMaxEntryNumber;
  SetStatus(kPanelStatus, QStringLiteral("Suche den nächsten fehlenden Eintrag ..."));
  // This stands if the query fails: the next number, without knowing whether it is taken.
  int result = c + 1;
  try {
    auto rs = g_CollectionDb->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr>%1 ORDER BY Nr;").arg(c));
    // The first gap, or one past the last number.
    int p = c;
    for (; !rs->eof(); rs->moveNext()) {
      const int n = rs->value(0).toInt();
      // p is the last number of the unbroken run. From 7 with 8, 9 and 12 following, the loop
      // stops at 12 with p at 9, and the result is 10.
      if (n - p > 1) break;
      p = n;
    }
    result = p + 1;
  } catch (const platform::DbError&) {
  }
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
  return std::min(result, kMaxEntryNumber);
}
