// The filter dialog's window: its three criteria rows with their field,
// operator, value and link controls, the rules that enable "&Ausführen",
// the keys, and the way back to the main window without a result.

#include "filter/frm_filter.h"

#include "core/databases.h"
#include "core/globals.h"
#include "core/roman.h"
#include "core/statusprops.h"
#include "core/sysmenu.h"
#include "filter/filterquery.h"
#include "listgrids/listgrids.h"
#include "platform/dialog.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

using platform::key::kBackspace;
using platform::key::kEnter;
using platform::key::kEscape;
using platform::KeyCodeOf;

const QString kPerryRhodan = QStringLiteral("Perry Rhodan");
// Twips inside the frame: rows start 420 apart and are at most 350 high, so the last one ends at
// 1430, within the frame's 1515.
constexpr int kRowTops[frm_filter::kRows] = {240, 660, 1080};
constexpr int kTextLimit = 50;
constexpr int kKeywordLimit = 32;

// A selection made by the program runs the combo's handler, as a click would.
template <typename Handler>
void Select(QComboBox* combo, int index, Handler handler) {
  {
    // The blocker keeps the connected signal from running the handler a second time. The direct
    // call below also covers an index that is already set, for which Qt sends no signal.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
  }
  handler();
}

// Clearing and refilling a combo moves its index and would run the row handlers on half-filled
// lists. Afterwards a non-empty list stands at index 0 without its handler having run; a caller
// that needs it uses Select.
void Fill(QComboBox* combo, const QStringList& items) {
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(items);
}

}  // namespace

// Creates, places and connects the controls but leaves their lists empty. Form_Load has to follow
// before the dialog is used, since the row handlers look up the field by the combo's index.
frm_filter::frm_filter(QWidget* owner) : QDialog(owner) {
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint &
                 ~Qt::WindowMinMaxButtonsHint);
  setWindowTitle(kCaption);
  platform::SetDialogFont(this);
  setFixedSize(platform::TwipsToPixels(6975), platform::TwipsToPixels(3015));
  const QFont fixed = platform::FixedsysFont();

  frm_such = new QGroupBox(QStringLiteral("Suchkriterien"), this);
  platform::PlaceTwips(frm_such, 60, 60, 6870, 1515);
  QList<QWidget*> order;
  for (int r = 0; r < kRows; ++r) {
    const int top = kRowTops[r];
    cmb_choose[r] = new QComboBox(frm_such);
    cmb_ver[r] = new QComboBox(frm_such);
    cmb_aufl[r] = new QComboBox(frm_such);
    cmb_gel[r] = new QComboBox(frm_such);
    txt_1[r] = new platform::TextBox(frm_such);
    cmb_univ[r] = new QComboBox(frm_such);
    dtp_datum[r] = new QDateEdit(frm_such);
    cmb_logic[r] = new QComboBox(frm_such);
    platform::PlaceTwips(cmb_choose[r], 85, top, 1800, 345);
    platform::PlaceTwips(cmb_ver[r], 1940, top, 1410, 345);
    platform::PlaceTwips(txt_1[r], 3400, top, 2340, 350);
    // The value controls of a row lie on the same spot as its text box; ShowValueControls makes
    // one of them visible, depending on the field.
    for (QWidget* w : std::initializer_list<QWidget*>{cmb_aufl[r], cmb_gel[r], cmb_univ[r], dtp_datum[r]})
      platform::PlaceTwips(w, 3400, top, 2340, 345);
    platform::PlaceTwips(cmb_logic[r], 5800, top, 990, 345);
    for (QWidget* w : std::initializer_list<QWidget*>{cmb_choose[r], cmb_ver[r], cmb_aufl[r], cmb_gel[r], txt_1[r],
                                                      cmb_univ[r], dtp_datum[r], cmb_logic[r]})
      w->setFont(fixed);
    order << cmb_choose[r] << cmb_ver[r] << cmb_aufl[r] << cmb_gel[r] << txt_1[r] << cmb_univ[r] << dtp_datum[r];
    // The last row has no next row to link to; Form_Load hides its link combo, so it is left out
    // of the tab chain.
    if (r < kRows - 1) order << cmb_logic[r];

    txt_1[r]->setMaxLength(kTextLimit);
    // Typed keys and pasted text pass the same rule.
    txt_1[r]->setKeyFilter([this, r](int key) {
      if (key == kEscape) return true;  // the cancel button's
      // txt_1_KeyPress gets a copy to change: a refused key comes back as 0, which makes the
      // filter return false.
      int keyAscii = key;
      txt_1_KeyPress(r, keyAscii);
      return keyAscii != 0;
    });
    connect(txt_1[r], &platform::TextBox::focusGained, this, [this, r] { txt_1_GotFocus(r); });
    connect(txt_1[r], &platform::TextBox::keyReleased, this, [this, r](int key) { txt_1_KeyUp(r, KeyCodeOf(key)); });
    dtp_datum[r]->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtp_datum[r]->setDateRange(QDate(1901, 1, 1), QDate(2029, 12, 31));
    dtp_datum[r]->setCalendarPopup(true);
    connect(cmb_choose[r], &QComboBox::currentIndexChanged, this, [this, r] { cmb_choose_Click(r); });
    connect(cmb_ver[r], &QComboBox::currentIndexChanged, this, [this, r] { cmb_ver_Click(r); });
    connect(cmb_logic[r], &QComboBox::currentIndexChanged, this, [this, r] { cmb_logic_Click(r); });
  }

  frm_archiv = new QGroupBox(QStringLiteral("Perry Rhodan Archiv Stichwort Suche (case sensitive):"), this);
  platform::PlaceTwips(frm_archiv, 60, 1680, 6870, 675);
  txt_archiv1 = new platform::TextBox(frm_archiv);
  cmb_archiv = new QComboBox(frm_archiv);
  txt_archiv2 = new platform::TextBox(frm_archiv);
  platform::PlaceTwips(txt_archiv1, 120, 270, 2900, 315);
  platform::PlaceTwips(cmb_archiv, 3100, 270, 900, 315);
  platform::PlaceTwips(txt_archiv2, 4080, 270, 2670, 315);
  for (platform::TextBox* box : {txt_archiv1, txt_archiv2}) {
    box->setMaxLength(kKeywordLimit);
    connect(box, &platform::TextBox::focusGained, this, [box] { platform::SelectAllSoon(box); });
  }
  connect(txt_archiv1, &platform::TextBox::keyReleased, this, [this](int key) { txt_archiv1_KeyUp(KeyCodeOf(key)); });
  connect(txt_archiv2, &platform::TextBox::keyReleased, this, [this](int key) { txt_archiv2_KeyUp(KeyCodeOf(key)); });
  // On the window, over the frame's caption line, after the caption's
  // text and wide enough for its items in this font.
  cmb_aftype = new QComboBox(this);
  // These items are here only for sizeHint to measure the width they need. They are cleared again
  // below, and Form_Load fills the list for good when the series has an archive search.
  cmb_aftype->addItems({QStringLiteral("Keine"), QStringLiteral("Farbe"), QStringLiteral("Filter")});
  const int captionEnd = frm_archiv->x() + frm_archiv->fontMetrics().horizontalAdvance(frm_archiv->title()) +
                         platform::TwipsToPixels(180);
  const QRect design(platform::TwipsToPixels(4100), platform::TwipsToPixels(1645), platform::TwipsToPixels(750),
                     platform::TwipsToPixels(285));
  const int width = std::max(design.width(), cmb_aftype->sizeHint().width());
  // The combo starts at its design position or after the caption, whichever is further right. The
  // outer min wins over both, so its right edge stays inside the frame even if it then covers part
  // of the caption.
  cmb_aftype->setGeometry(std::min(std::max(design.x(), captionEnd), frm_archiv->geometry().right() - width),
                          design.y(), width, std::max(design.height(), cmb_aftype->sizeHint().height()));
  cmb_aftype->clear();
  cmb_aftype->raise();

  btn_ausf = new QPushButton(QStringLiteral("&Ausführen"), this);
  btn_beend = new QPushButton(QStringLiteral("&Schließen"), this);
  platform::PlaceTwips(btn_ausf, 60, 2460, 1695, 495);
  platform::PlaceTwips(btn_beend, 5230, 2460, 1695, 495);
  connect(btn_ausf, &QPushButton::clicked, this, &frm_filter::btn_ausf_Click);
  connect(btn_beend, &QPushButton::clicked, this, &frm_filter::btn_beend_Click);

  order << cmb_aftype << txt_archiv1 << cmb_archiv << txt_archiv2 << btn_ausf << btn_beend;
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  // Has to come after the last control is created, because findChildren sees only what exists now.
  // It searches all levels, so the controls inside the two frames are included.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frm_filter::~frm_filter() = default;

// The dialog lives on the stack for one showing, so its rows and the cycle codes it has read are
// gone when ShowModal returns.
void frm_filter::ShowDialog(QWidget* owner) {
  frm_filter dialog(owner);
  dialog.Form_Load();
  platform::CenterOver(&dialog, MainWindow() ? MainWindow() : owner);
  dialog.cmb_choose[0]->setFocus();
  platform::ShowModal(&dialog);
}

// Form_Load adds the captions in table order, so the combo's index is the field number itself.
int frm_filter::FieldOf(int row) const { return cmb_choose[row]->currentIndex(); }

// ---------------------------------------------------------------------------
// Loading and closing.

void frm_filter::Form_Load() {
  RemoveSizeMenuItem(this);
  if (g_SeriesName == kPerryRhodan) {
    Fill(cmb_archiv, {QStringLiteral("UND"), QStringLiteral("ODER"), QStringLiteral("EXOR")});
    cmb_archiv->setCurrentIndex(0);
    Fill(cmb_aftype, {QStringLiteral("Keine"), QStringLiteral("Farbe"), QStringLiteral("Filter")});
    cmb_aftype->setCurrentIndex(0);
  } else {
    // The type list stays empty here and its index at -1. RunFilter starts the archive search only
    // for an index above 0, so it is skipped, as it is for "Keine".
    frm_archiv->setEnabled(false);
    // The combo is a child of the window and not of the frame, so disabling the frame does not
    // reach it.
    cmb_aftype->setEnabled(false);
  }
  g_ArchiveSearchText.clear();
  g_ArchiveFilterNote.clear();
  g_SavedSortColumn = g_SortColumn;
  g_SavedSortDirection = g_SortDirection;
  g_MainListChanged = false;

  QStringList captions;
  for (int f = 0; f < kFilterFieldCount; ++f) captions << FilterCaption(f);
  QStringList editions{QStringLiteral("Keine")};
  // The index equals the edition number, and RunFilter passes it on as such. With g_MaxEdition 3
  // the list is "Keine", "-1-", "-2-", "-3-", and index 2 means edition 2.
  for (int k = 1; k <= g_MaxEdition; ++k) editions << QStringLiteral("-%1-").arg(k);
  for (int r = 0; r < kRows; ++r) {
    Fill(cmb_choose[r], captions);
    Select(cmb_choose[r], 0, [this, r] { cmb_choose_Click(r); });
    Fill(cmb_aufl[r], editions);
    // Preselects the first edition, or "Keine" when g_MaxEdition is 0 and the list has just that
    // item.
    cmb_aufl[r]->setCurrentIndex(std::min(1, cmb_aufl[r]->count() - 1));
    Fill(cmb_gel[r], {QStringLiteral("Ja"), QStringLiteral("Nein")});
    cmb_gel[r]->setCurrentIndex(0);
    Fill(cmb_logic[r],
         {QStringLiteral("Keine"), QStringLiteral("UND"), QStringLiteral("ODER"), QStringLiteral("EXOR")});
    Select(cmb_logic[r], 0, [this, r] { cmb_logic_Click(r); });
    for (QWidget* w : std::initializer_list<QWidget*>{cmb_aufl[r], cmb_gel[r], dtp_datum[r], cmb_univ[r]}) w->hide();
    // cmb_choose_Click has just enabled the link through ShowValueControls, so it is switched off
    // after the Select calls. A key release in the text box or a new field choice enables it.
    cmb_logic[r]->setEnabled(false);
    btn_ausf->setEnabled(false);
  }
  // RunFilter leaves out a row whose field combo is disabled, so a fresh dialog filters by the
  // first row alone until a link is chosen.
  for (int r = 1; r < kRows; ++r)
    for (QWidget* w : std::initializer_list<QWidget*>{cmb_choose[r], cmb_ver[r], txt_1[r], cmb_logic[r]})
      w->setEnabled(false);
  cmb_logic[kRows - 1]->hide();
  CycleInputRefused = false;
}

// The current grid decides, not the dialog's result: RunFilter makes the filter grid current and
// goes back to the whole list when the archive search finds nothing. unloaded_ makes a second call
// harmless.
void frm_filter::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // Without a result shown the main window leaves filter mode again.
  if (!IsFilterGrid(g_CurrentGrid)) ResetMainFilterState();
}

void frm_filter::ResetMainFilterState() {
  if (QAction* b = ToolbarButton(QStringLiteral("filter"))) b->setChecked(false);
  if (QAction* b = ToolbarButton(QStringLiteral("import"))) b->setEnabled(true);
  if (QAction* m = ImportCommand()) m->setEnabled(true);
  if (QAction* m = FilterCommand()) {
    m->setChecked(false);
    m->setText(QStringLiteral("Filter ..."));
  }
}

// Escape, the window's close box and btn_beend all arrive here, since QDialog turns a close into a
// reject. During a run the wish is only noted; btn_ausf_Click clears running_ and then calls done
// again itself.
void frm_filter::done(int result) {
  // A run processes events; the dialog closes once it has ended.
  if (running_) {
    closeRequested_ = true;
    return;
  }
  // Comes before QDialog::done, so the main window's state is settled before the modal loop ends.
  Form_Unload();
  QDialog::done(result);
}

void frm_filter::btn_beend_Click() { close(); }

// ---------------------------------------------------------------------------
// Rows.

void frm_filter::ShowValueControls(int row, bool edition, bool read, bool values, bool text, bool date,
                                   bool linkEnabled) {
  cmb_aufl[row]->setVisible(edition);
  cmb_gel[row]->setVisible(read);
  cmb_univ[row]->setVisible(values);
  txt_1[row]->setVisible(text);
  dtp_datum[row]->setVisible(date);
  cmb_logic[row]->setEnabled(linkEnabled);
  btn_ausf->setEnabled(true);
}

void frm_filter::ShowTextInput(int row) {
  ShowValueControls(row, false, false, false, true, false, true);
  // Text typed for the previous field may break the key rule of the new one, so each change of
  // field starts with an empty box.
  txt_1[row]->clear();
  btn_ausf->setEnabled(FilterFieldAt(FieldOf(row)).mayStayBlank);
}

// The order of the items is the filterop numbering, which RunFilter hands over as the row's
// operator. The items are appended, so cmb_choose_Click empties the combo first.
void frm_filter::FillNumericOperatorList(int row) {
  const QSignalBlocker block(cmb_ver[row]);
  cmb_ver[row]->addItems({QStringLiteral("IST"), QStringLiteral("UNGLEICH"), QStringLiteral("KLEINER"),
                          QStringLiteral("GRÖßER")});
}

// Index 2 is "ÄHNLICH" here but "KLEINER" in the numeric list, so an operator index has a meaning
// only together with the field's kind.
void frm_filter::FillTextOperatorList(int row) {
  const QSignalBlocker block(cmb_ver[row]);
  cmb_ver[row]->addItems({QStringLiteral("IST"), QStringLiteral("UNGLEICH"), QStringLiteral("ÄHNLICH")});
}

void frm_filter::FillValueList(int row) {
  QComboBox* list = cmb_univ[row];
  const QSignalBlocker block(list);
  list->clear();
  const int field = FieldOf(row);
  list->addItems(ReadValueList(ValueListQuery(field)));
  // "<LEER>" has to stay last, because RunFilter recognises it by position through listLastItem.
  // For kFilterFieldAutor that flag is also set on an ordinary last value.
  if (field != kFilterFieldAutor) list->addItem(kEmptyListItem);
  list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// Rebuilds the row for its new field: old operators out, matching value control shown, new
// operators in, then the first one selected. The operators have to be in place before Select,
// whose handler reads the index.
void frm_filter::cmb_choose_Click(int row) {
  {
    const QSignalBlocker block(cmb_ver[row]);
    cmb_ver[row]->clear();
  }
  switch (FilterFieldAt(FieldOf(row)).kind) {
    case FilterKind::Number:
    case FilterKind::Cycle:
      ShowTextInput(row);
      FillNumericOperatorList(row);
      break;
    case FilterKind::Text:
      ShowTextInput(row);
      FillTextOperatorList(row);
      break;
    case FilterKind::Edition:
      ShowValueControls(row, true, false, false, false, false, true);
      FillNumericOperatorList(row);
      break;
    // The braces give the blocker a scope of its own; without them the later case labels would
    // jump over its initialisation, which C++ does not allow.
    case FilterKind::YesNo: {
      ShowValueControls(row, false, true, false, false, false, true);
      const QSignalBlocker block(cmb_ver[row]);
      cmb_ver[row]->addItem(QStringLiteral("IST"));
      break;
    }
    case FilterKind::Date:
      ShowValueControls(row, false, false, false, false, true, true);
      dtp_datum[row]->setDate(QDate::currentDate());
      FillNumericOperatorList(row);
      break;
    case FilterKind::ValueList:
      FillValueList(row);
      ShowValueControls(row, false, false, true, false, false, true);
      FillTextOperatorList(row);
      break;
  }
  // The index is already 0 after filling, but the handler still has to run: for a value list it
  // hides a text box left from the previous field.
  Select(cmb_ver[row], 0, [this, row] { cmb_ver_Click(row); });
  // ShowValueControls may have enabled the button although another row still lacks its text; this
  // check over all rows takes it back.
  if (!CanExecuteFilter()) btn_ausf->setEnabled(false);
}

void frm_filter::cmb_ver_Click(int row) {
  // kLess and kLike are both 2. Without this check, choosing "KLEINER" for a date would bring up
  // the text box on top of the date control.
  if (FilterFieldAt(FieldOf(row)).kind != FilterKind::ValueList) return;
  if (cmb_ver[row]->currentIndex() == filterop::kLike) {
    cmb_univ[row]->hide();
    txt_1[row]->clear();
    txt_1[row]->show();
    // The box has just been emptied, so the button waits until a key release finds the rows
    // complete.
    btn_ausf->setEnabled(false);
  } else {
    cmb_univ[row]->show();
    txt_1[row]->hide();
    // Another row may still lack its value.
    btn_ausf->setEnabled(CanExecuteFilter());
  }
}

// A link joins its row to the next one. "Keine" switches off the rows below, so the active rows
// are always an unbroken run from the first; the comparison also takes an index of -1 as no link.
void frm_filter::cmb_logic_Click(int row) {
  const bool none = cmb_logic[row]->currentIndex() <= filterlink::kNone;
  if (none) {
    for (int k = row + 1; k < kRows; ++k) {
      for (QWidget* w : std::initializer_list<QWidget*>{cmb_choose[k], cmb_ver[k], txt_1[k], dtp_datum[k], cmb_aufl[k],
                                                        cmb_gel[k], cmb_univ[k]})
        w->setEnabled(false);
      // Calls this handler again for row k, which ends at the last row because nothing lies below
      // it. Resetting the link means a row enabled later does not bring its successor along.
      Select(cmb_logic[k], filterlink::kNone, [this, k] { cmb_logic_Click(k); });
      cmb_logic[k]->setEnabled(false);
    }
  } else if (row + 1 < kRows) {
    // Only the next row is enabled, and it keeps the field and text it had. With "UND" in row 0,
    // row 2 stays disabled until row 1 gets a link too.
    const int k = row + 1;
    for (QWidget* w : std::initializer_list<QWidget*>{cmb_choose[k], cmb_ver[k], txt_1[k], dtp_datum[k], cmb_aufl[k],
                                                      cmb_gel[k], cmb_univ[k], cmb_logic[k]})
      w->setEnabled(true);
  }
  // An empty text box in a row just enabled now counts, so choosing a link can turn the button
  // off.
  btn_ausf->setEnabled(CanExecuteFilter());
}

bool frm_filter::CanExecuteFilter() const {
  for (int r = 0; r < kRows; ++r) {
    const platform::TextBox* box = txt_1[r];
    // isHidden tells what was hidden on purpose. isVisible would be false for each box while
    // Form_Load runs, before the dialog is shown, and the rows would be skipped.
    if (box->isHidden() || !box->isEnabled()) continue;
    // Blanks alone count as empty.
    if (box->text().trimmed().isEmpty() && !FilterFieldAt(FieldOf(r)).mayStayBlank) return false;
  }
  return true;
}

void frm_filter::FocusAfterRow(int row) {
  // A disabled target does not take the focus; the key then does nothing.
  if (row < kRows - 1)
    cmb_logic[row]->setFocus();
  else
    btn_ausf->setFocus();
}

// ---------------------------------------------------------------------------
// Keys.

void frm_filter::txt_1_GotFocus(int row) { platform::SelectAllSoon(txt_1[row]); }

void frm_filter::txt_1_KeyPress(int row, int& keyAscii) {
  const int key = keyAscii;
  // Backspace and Enter pass through the same filter as characters, so they have to be let through
  // here or the box could not be corrected.
  const bool numberKey = platform::IsDigitKey(key) || key == kBackspace || key == kEnter;
  const FilterField& field = FilterFieldAt(FieldOf(row));
  switch (field.kind) {
    case FilterKind::Number:
      // The decimal point passes only for a field whose status property is an amount; other number
      // fields take digits alone.
      if (!numberKey && !(IsStatusAmount(field.status) && IsDecimalPointKey(key))) keyAscii = 0;
      break;
    case FilterKind::Cycle:
      if (!IsRomanKey(static_cast<int16_t>(key)) && !numberKey) keyAscii = 0;
      break;
    // Text fields, and value lists compared with "ÄHNLICH", take any key.
    default:
      break;
  }
}

// Works on the release, when the typed character is already in the box and CanExecuteFilter sees
// the new text.
void frm_filter::txt_1_KeyUp(int row, int keyCode) {
  if (CanExecuteFilter()) {
    btn_ausf->setEnabled(true);
    cmb_logic[row]->setEnabled(true);
    // Enter on the focused button starts the run on the press. If the cycle value is refused,
    // RunFilter moves the focus to this box and the release of that same Enter lands here; the
    // flag keeps it from jumping back to the button.
    if (keyCode == kEnter && !CycleInputRefused) btn_ausf->setFocus();
  } else {
    btn_ausf->setEnabled(false);
  }
  // The flag holds for one release, so the next Enter moves on as usual.
  CycleInputRefused = false;
}

void frm_filter::cmb_logic_KeyUp(int row, int keyCode) {
  // With a link chosen the focus stays here, since the next row still has to be filled in.
  if (keyCode == kEnter && cmb_logic[row]->currentIndex() == filterlink::kNone) btn_ausf->setFocus();
}

void frm_filter::cmb_aufl_KeyUp(int row, int keyCode) {
  if (keyCode == kEnter) FocusAfterRow(row);
}

void frm_filter::cmb_gel_KeyUp(int row, int keyCode) {
  if (keyCode == kEnter) FocusAfterRow(row);
}

void frm_filter::cmb_univ_KeyUp(int row, int keyCode) {
  if (keyCode == kEnter) FocusAfterRow(row);
}

void frm_filter::dtp_datum_KeyUp(int row, int keyCode) {
  if (keyCode == kEnter) FocusAfterRow(row);
}

void frm_filter::txt_archiv1_KeyUp(int keyCode) {
  if (keyCode == kEnter) btn_ausf->setFocus();
}

void frm_filter::txt_archiv2_KeyUp(int keyCode) {
  if (keyCode == kEnter) btn_ausf->setFocus();
}

bool frm_filter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Enter works a focused button only; in the other controls its release
    // moves the focus on, so the dialog must not press a default button.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true swallows the press before the control or the dialog sees it. The buttons are
    // excepted so that Enter still clicks them.
    if (KeyCodeOf(key) == kEnter && !qobject_cast<QPushButton*>(watched)) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    // The text boxes are missing below because they report their releases through their own
    // keyReleased signal.
    const int code = KeyCodeOf(static_cast<QKeyEvent*>(event)->key());
    for (int r = 0; r < kRows; ++r) {
      if (watched == cmb_logic[r])
        cmb_logic_KeyUp(r, code);
      else if (watched == cmb_aufl[r])
        cmb_aufl_KeyUp(r, code);
      else if (watched == cmb_gel[r])
        cmb_gel_KeyUp(r, code);
      else if (watched == cmb_univ[r])
        cmb_univ_KeyUp(r, code);
      else if (watched == dtp_datum[r])
        dtp_datum_KeyUp(r, code);
    }
  }
  return QDialog::eventFilter(watched, event);
}
