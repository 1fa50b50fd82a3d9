/*
 * Fills one chosen field with one value for the entries of the filter grid, from a modal dialog.
 * The item picked in the first combo box is an index into a table that decides which value control
 * appears, which keys it takes and where the value is stored. The start button checks the input,
 * notes the grids and hands over to one of two loops, which walk the filter grid from the bottom
 * up and run statements prepared beforehand. Both loops process events between rows, so CanClose
 * stays false meanwhile, AbortFill carries Escape into the loop, and the grids and the database
 * are tested again after a poll. Entries whose statements fail are collected and reported together
 * at the end.
 */
#include "list/frm_insertfill.h"

#include "core/databases.h"
#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/statusprops.h"
#include "core/store.h"
#include "core/sysmenu.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/textbox.h"
#include "platform/units.h"
#include "platform/windowscope.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>

using platform::FlexGrid;

namespace {

// Edition uses cmb_aufl, Read uses cmb_gel, Text uses txt_1 and Suggestion uses cmb_univf.
// FillAttribute also takes Text to mean a number, which holds because the text fields that reach
// it have a Digits or Decimal key rule; a free-text field added there would be cut down to its
// leading number.
enum class ValueControl { Edition, Read, Text, Suggestion };
enum class KeyRule { None, Cycle, Every, Digits, Decimal };

// The rows stand in the order of frm_insertfill::Item, because the index of cmb_choose is used
// directly as the table index. A row has either a column or a status number, and a null column is
// what sends FillAttribute to the Status table.
struct Field {
  const char* caption;
  const char* column;  // HEFTLIST or Gestaltung column; nullptr for a status property
  int gridColumn;      // -1: not shown in the list grids
  int statusNr;        // 0: no status property
  ValueControl control;
  // Longest text txt_1 accepts, read only for Text fields; the other rows hold 0.
  int limit;
  KeyRule keys;
};

// The statements take their column names from here, never from the combo.
const Field kFields[frm_insertfill::kItemCount] = {
    {"Auflage", "Auflage", 3, 0, ValueControl::Edition, 0, KeyRule::None},
    {"Zyklus", "Zyklus", 4, 0, ValueControl::Text, 8, KeyRule::Cycle},
    {"Gelesen", "GL", 5, 0, ValueControl::Read, 0, KeyRule::None},
    {"Bemerkung", "Bemerkung", 6, 0, ValueControl::Text, 64, KeyRule::Every},
    {"TiBiZeichner", "TiBiZeichner", -1, 0, ValueControl::Suggestion, 0, KeyRule::None},
    {"IlluZeichner", "IlluZeichner", -1, 0, ValueControl::Suggestion, 0, KeyRule::None},
    {"Exemplare", nullptr, -1, 2, ValueControl::Text, 5, KeyRule::Digits},
    {"Zustand", nullptr, -1, 3, ValueControl::Suggestion, 0, KeyRule::None},
    {"Verkäufer", nullptr, -1, 4, ValueControl::Suggestion, 0, KeyRule::None},
    {"Preis", nullptr, -1, 5, ValueControl::Text, 7, KeyRule::Decimal},
    {"Wert", nullptr, -1, 6, ValueControl::Text, 7, KeyRule::Decimal},
    {"Lagerort", nullptr, -1, 7, ValueControl::Suggestion, 0, KeyRule::None},
    {"Verlag", nullptr, -1, 9, ValueControl::Suggestion, 0, KeyRule::None},
    {"Seitenzahl", nullptr, -1, 10, ValueControl::Text, 5, KeyRule::Digits},
    {"Format", nullptr, -1, 11, ValueControl::Suggestion, 0, KeyRule::None},
    {"Coverart", nullptr, -1, 12, ValueControl::Suggestion, 0, KeyRule::None},
    {"Genre", nullptr, -1, 13, ValueControl::Suggestion, 0, KeyRule::None},
    {"Sprache", nullptr, -1, 14, ValueControl::Suggestion, 0, KeyRule::None},
    {"Übersetzer", nullptr, -1, 15, ValueControl::Suggestion, 0, KeyRule::None},
};

// Clamping makes the -1 of a combo box without a selection yield the first row instead of reading
// outside the table.
const Field& FieldOf(int item) { return kFields[std::clamp(item, 0, frm_insertfill::kItemCount - 1)]; }

using platform::key::kBackspace;
using platform::key::kEnter;
using platform::key::kEscape;
using platform::KeyCodeOf;
constexpr int kCycleLimit = 8;  // the width of HEFTLIST.Zyklus
constexpr int kListedFailures = 30;

const QString kRunning = QStringLiteral("Aktualisiere Werte in Liste und Datenbank ...");
const QString kReadyFiltered = QStringLiteral("Fertig und Bereit [Filter ist AKTIV].");

// Draws two bars around the middle with a two-pixel gap. For 25 by 21 pixels: w is 15, x is 5 and
// bar is 2, so the upper bar covers pixel rows 7 and 8 and the lower one rows 11 and 12.
QPixmap EqualSign(const QSize& size) {
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const int w = size.width() * 3 / 5;
  const int x = (size.width() - w) / 2;
  const int bar = std::max(2, size.height() / 8);
  p.drawRect(x, size.height() / 2 - bar - 1, w, bar);
  p.drawRect(x, size.height() / 2 + 1, w, bar);
  return picture;
}

// The whole number a text begins with; 0 when it begins with anything else.
int64_t LeadingNumber(const QString& text) {
  int64_t n = 0;
  for (const QChar c : text) {
    if (c.unicode() < '0' || c.unicode() > '9') break;
    // The cap keeps a long run of digits from overflowing: from 1000000000 the next step gives at
    // most 10000000009, which fits 64 bits and is cut back again.
    n = std::min<int64_t>(n * 10 + (c.unicode() - '0'), 1000000000);
  }
  return n;
}

}  // namespace

// Creates and wires the controls but leaves the combo boxes empty; Form_Load fills them and has to
// run before the dialog is shown.
frm_insertfill::frm_insertfill(QWidget* owner) : QDialog(owner) {
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint &
                 ~Qt::WindowMinMaxButtonsHint);
  setWindowTitle(kCaption);
  setFixedSize(platform::TwipsToPixels(4935), platform::TwipsToPixels(1425));
  const QFont fixed = platform::FixedsysFont();

  frm_look = new QGroupBox(this);
  platform::PlaceTwips(frm_look, 100, 0, 4730, 735);

  cmb_choose = new QComboBox(frm_look);
  pic_equal = new QLabel(frm_look);
  cmb_aufl = new QComboBox(frm_look);
  cmb_gel = new QComboBox(frm_look);
  txt_1 = new platform::TextBox(frm_look);
  cmb_univf = new QComboBox(frm_look);
  platform::MakeEditable(cmb_univf);
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_choose, cmb_aufl, cmb_gel, txt_1, cmb_univf}) w->setFont(fixed);

  platform::PlaceTwips(cmb_choose, 190, 240, 1750);
  platform::PlaceTwips(pic_equal, 2040, 240, 375, 315);
  pic_equal->setPixmap(EqualSign(pic_equal->size()));
  pic_equal->setAlignment(Qt::AlignCenter);
  // The four value controls lie on practically the same spot, so no more than one may be visible
  // at a time; cmb_choose_Click sees to that.
  platform::PlaceTwips(cmb_aufl, 2530, 240, 2200);
  platform::PlaceTwips(cmb_gel, 2520, 240, 2200);
  platform::PlaceTwips(txt_1, 2520, 240, 2200);
  platform::PlaceTwips(cmb_univf, 2520, 240, 2200);

  btn_ok = new QPushButton(QStringLiteral("&Füllen"), this);
  btn_nok = new QPushButton(QStringLiteral("&Schließen"), this);
  platform::PlaceTwips(btn_ok, 100, 830, 1695, 495);
  platform::PlaceTwips(btn_nok, 3140, 830, 1695, 495);

  // Joins two conventions: the text box wants true for an accepted key, while txt_1_KeyPress
  // refuses a key by setting it to 0.
  txt_1->setKeyFilter([this](int key) {
    int keyAscii = key;
    txt_1_KeyPress(keyAscii);
    return keyAscii != 0;
  });
  connect(txt_1, &platform::TextBox::focusGained, this, &frm_insertfill::txt_1_GotFocus);
  connect(txt_1, &platform::TextBox::keyReleased, this, [this](int key) { txt_1_KeyUp(KeyCodeOf(key)); });
  connect(cmb_choose, &QComboBox::currentIndexChanged, this, &frm_insertfill::cmb_choose_Click);
  connect(btn_ok, &QPushButton::clicked, this, &frm_insertfill::btn_ok_Click);
  connect(btn_nok, &QPushButton::clicked, this, &frm_insertfill::btn_nok_Click);

  // The dialog sees every key before its controls.
  installEventFilter(this);
  // A key event goes to the focused child and not to the dialog first, hence a filter on each one.
  // This must come after the controls are built, since findChildren sees only what exists by then.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // Hidden controls are passed over when tabbing, so the chain leads from the field choice to the
  // visible value control and on to the buttons.
  QWidget* order[] = {cmb_choose, cmb_aufl, cmb_gel, txt_1, cmb_univf, btn_ok, btn_nok};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void frm_insertfill::ShowDialog(QWidget* owner) {
  frm_insertfill dialog(owner);
  dialog.Form_Load();
  platform::ShowModal(&dialog);
}

void frm_insertfill::Form_Load() {
  RemoveSizeMenuItem(this);
  CanClose = true;
  // The pixmap is transparent around its bars, so the label has to fill its own background for the
  // button colour to show there.
  pic_equal->setAutoFillBackground(true);
  QPalette palette = pic_equal->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  pic_equal->setPalette(palette);

  {
    // Adding the first item to an empty combo box already changes its index. With the signal
    // blocked, cmb_choose_Click runs once, by the explicit call after the block, when the list is
    // complete.
    const QSignalBlocker block(cmb_choose);
    for (const Field& f : kFields) cmb_choose->addItem(QString::fromUtf8(f.caption));
    cmb_choose->setCurrentIndex(kAuflage);
  }
  cmb_choose_Click();

  {
    const QSignalBlocker block(cmb_aufl);
    // The position in this list is the edition number itself: "Keine" is 0 and "-1-" is 1.
    // FillListColumn stores the index, so nothing may be inserted before or between these items.
    cmb_aufl->addItem(QStringLiteral("Keine"));
    for (int k = 1; k <= g_MaxEdition; ++k) cmb_aufl->addItem(QStringLiteral("-%1-").arg(k));
    // Preselects edition 1, or "Keine" when g_MaxEdition is 0 and the list has just that one item.
    cmb_aufl->setCurrentIndex(std::min(1, cmb_aufl->count() - 1));
  }
  {
    const QSignalBlocker block(cmb_gel);
    // "Ja" must stay at index 0, which FillListColumn reads as the value for read.
    cmb_gel->addItem(QStringLiteral("Ja"));
    cmb_gel->addItem(QStringLiteral("Nein"));
    cmb_gel->setCurrentIndex(0);
  }
  txt_1->hide();
  cmb_gel->hide();
  cmb_univf->hide();
  cmb_aufl->show();
  SkipEnterUp = false;
}

// txt_1 and cmb_univf are hidden first and come back only with renewed content, so text entered
// for one field is not carried over to the next. cmb_aufl and cmb_gel keep their selection.
void frm_insertfill::cmb_choose_Click() {
  const int item = cmb_choose->currentIndex();
  const Field& f = FieldOf(item);
  cmb_aufl->setVisible(f.control == ValueControl::Edition);
  cmb_gel->setVisible(f.control == ValueControl::Read);
  txt_1->setVisible(false);
  cmb_univf->setVisible(false);
  if (f.control == ValueControl::Text) {
    txt_1->setMaxLength(f.limit);
    txt_1->show();
    txt_1->clear();
  } else if (f.control == ValueControl::Suggestion) {
    FillSuggestionList();
    cmb_univf->show();
  }
}

// Offers the distinct values already stored for the chosen field and preselects the first in sort
// order. When there are none, the edit text cleared beforehand stays empty and a value can still
// be typed.
void frm_insertfill::FillSuggestionList() {
  const QSignalBlocker block(cmb_univf);
  cmb_univf->clear();
  cmb_univf->clearEditText();
  const Field& f = FieldOf(cmb_choose->currentIndex());
  const QString sql =
      f.column ? QStringLiteral("SELECT DISTINCT %1 FROM Gestaltung ORDER BY %1;").arg(QLatin1String(f.column))
               : QStringLiteral("SELECT DISTINCT StatusWert FROM Status WHERE ENum=%1 ORDER BY StatusWert;")
                     .arg(f.statusNr);
  cmb_univf->addItems(ReadValueList(sql));
  if (cmb_univf->count() > 0) cmb_univf->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// Keys.

void frm_insertfill::txt_1_GotFocus() { platform::SelectAllSoon(txt_1); }

// Backspace and Enter pass under every rule, because the filter sees them like typed characters
// and the field could not be edited without them.
void frm_insertfill::txt_1_KeyPress(int& keyAscii) {
  const int key = keyAscii;
  const bool edit = key == kBackspace || key == kEnter;
  bool pass = true;
  switch (FieldOf(cmb_choose->currentIndex()).keys) {
    case KeyRule::Cycle:
      // Digits are taken beside the Roman letters because CheckCycle turns a leading number into
      // its numeral when the run starts.
      pass = IsRomanKey(static_cast<int16_t>(key)) || platform::IsDigitKey(key) || edit;
      break;
    case KeyRule::Digits:
      pass = platform::IsDigitKey(key) || edit;
      break;
    case KeyRule::Decimal:
      pass = platform::IsDigitKey(key) || IsDecimalPointKey(key) || edit;
      break;
    case KeyRule::Every:
    case KeyRule::None:
      break;
  }
  if (!pass) keyAscii = 0;
}

// Enter moves on to the button when it is released. CheckCycle sets SkipEnterUp when it refuses a
// value and puts the focus back here: the release of the Enter that started the run then arrives
// in this field and would take the focus away again. The flag lasts for one key-up.
void frm_insertfill::txt_1_KeyUp(int keyCode) {
  if (keyCode == kEnter && !SkipEnterUp) btn_ok->setFocus();
  SkipEnterUp = false;
}

// Reached through eventFilter, as are the handlers of the two other combo boxes; txt_1 has its own
// signal for released keys.
void frm_insertfill::cmb_aufl_KeyUp(int keyCode) {
  if (keyCode == kEnter) btn_ok->setFocus();
}

void frm_insertfill::cmb_gel_KeyUp(int keyCode) {
  if (keyCode == kEnter) btn_ok->setFocus();
}

void frm_insertfill::cmb_univf_KeyUp(int keyCode) {
  if (keyCode == kEnter) btn_ok->setFocus();
}

// Escape has two meanings. During a run CanClose is false, so it only raises AbortFill for the
// loop to see; otherwise it closes the dialog. A flag raised while no run goes has no effect,
// since btn_ok_Click clears it before the next one.
void frm_insertfill::Form_KeyPress(int& keyAscii) {
  if (keyAscii != kEscape) return;
  keyAscii = 0;
  AbortFill = true;
  if (CanClose) close();
}

bool frm_insertfill::eventFilter(QObject* watched, QEvent* event) {
  // Keys pressed in an open drop-down list are left to that list, so Escape and Enter there do not
  // act on the dialog.
  if (platform::IsInPopup(watched)) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    int keyAscii = platform::KeyAsciiOf(*key);
    Form_KeyPress(keyAscii);
    // The key itself is tested too, so that another key whose code is 0 is not swallowed here.
    if (keyAscii == 0 && key->key() == Qt::Key_Escape) return true;
    // Enter only works a button; in the value controls its key-up moves on.
    if (keyAscii == kEnter && !qobject_cast<QPushButton*>(watched)) return true;
  } else if (event->type() == QEvent::KeyRelease) {
    const int code = KeyCodeOf(static_cast<QKeyEvent*>(event)->key());
    if (watched == cmb_aufl)
      cmb_aufl_KeyUp(code);
    else if (watched == cmb_gel)
      cmb_gel_KeyUp(code);
    else if (watched == cmb_univf)
      cmb_univf_KeyUp(code);
  }
  return QDialog::eventFilter(watched, event);
}

void frm_insertfill::btn_nok_Click() { close(); }

void frm_insertfill::closeEvent(QCloseEvent* event) {
  // The run processes events; the dialog must outlive it.
  if (!CanClose) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// accept() and reject() of QDialog end here without passing through closeEvent, so the condition
// has to be tested in both places.
void frm_insertfill::done(int result) {
  if (!CanClose) return;
  QDialog::done(result);
}

// ---------------------------------------------------------------------------
// The run.

int frm_insertfill::FindMainRowBackward(int32_t nr, int start) const {
  // Before the first run main_ is null, and the grid is then looked up.
  const FlexGrid* grid = main_;
  if (!grid) grid = WholeListGrid();
  if (!grid) return 0;
  // The start row is limited to the last row. Row 0 is not searched, which leaves 0 free to mean
  // that the number was not found; a start below 1 gives 0 at once.
  for (int r = std::min(start, grid->rows() - 1); r >= 1; --r) {
    int n = 0;
    if (GridRowNumber(grid, r, &n) && n == nr) return r;
  }
  return 0;
}

// Without the leading :: the name would find this two-argument member and not the free function
// that takes a grid.
void frm_insertfill::RestoreSort(int column, bool descending) { ::RestoreSort(g_CurrentGrid, column, descending); }

void frm_insertfill::SetGridState(int highlight, bool redraw) { SetGridState(g_CurrentGrid, highlight, redraw); }

void frm_insertfill::SetGridState(FlexGrid* grid, int highlight, bool redraw) {
  grid->setHighLight(highlight);
  grid->setRedraw(redraw);
}

// Leaves valid numerals and the placeholder as they are, in capitals, and converts a leading
// number: "14b" becomes XIV. 88 gives LXXXVIII, whose eight letters just fit, while 188 would need
// nine and is refused.
bool frm_insertfill::CheckCycle() {
  txt_1->setText(txt_1->text().toUpper());
  const QString text = txt_1->text();
  if (!IsRomanNumber(text) && text != kNoCycle) {
    const int64_t n = LeadingNumber(text);
    const QString numeral = n >= 1 && n <= 999 ? NumberToRoman(static_cast<int32_t>(n)) : QString();
    // 0, 1000 and up, and numerals wider than the column are refused.
    if (numeral.isEmpty() || numeral.size() > kCycleLimit) {
      // The placeholder passes this check itself, so starting again without typing stores "no
      // cycle" for the entries.
      txt_1->setText(kNoCycle);
      txt_1->setFocus();
      SkipEnterUp = true;
      QApplication::beep();
      return false;
    }
    txt_1->setText(numeral);
  }
  SkipEnterUp = false;
  return true;
}

// Gives an empty string and clears the field when the text does not begin with a number; the run
// then goes on with that empty value. Otherwise txt_1 shows the shortest form, while the caller
// gets what StatusNumberStored makes of it.
QString frm_insertfill::NumberValue() {
  // The number the text begins with; an amount's decimal comma is its point.
  const std::optional<QString> shortest = LeadingStatusNumber(WithDecimalPoint(txt_1->text().trimmed()));
  if (!shortest) {
    txt_1->clear();
    return QString();
  }
  txt_1->setText(*shortest);
  return StatusNumberStored(*shortest);
}

void frm_insertfill::btn_ok_Click() {
  // A second start while the run processes events is ignored.
  if (!CanClose) return;
  // The run's statements are prepared on the collection the window shows.
  if (!MainWindow() || !g_CollectionDb) return;
  const int item = cmb_choose->currentIndex();
  // Checked before anything is touched, so a refused cycle leaves grids, progress bar and status
  // text as they were.
  if (item == kZyklus && !CheckCycle()) return;

  filter_ = FilterGrid();
  main_ = WholeListGrid();
  failed_.clear();
  // Silent SQL however the run was started.
  const platform::RunningWindowScope running(this);

  AbortFill = false;
  CanClose = false;
  // Row 0 is not an entry, hence one less than the row count.
  BeginProgress(filter_->rows() - 1);
  SetStatus(kPanelStatus, kRunning);
  // Relies on the order of Item: the list columns come first and end with kBemerkung.
  if (item <= kBemerkung)
    FillListColumn(item);
  else
    FillAttribute(item);

  EndProgress(250);
  SetStatus(kPanelStatus, kReadyFiltered);
  // The message appears while CanClose is still false, so the dialog can neither be closed nor
  // start another run underneath it.
  if (!failed_.isEmpty()) ReportFailures();
  CanClose = true;
}

// Writes the value to HEFTLIST and copies it into both grids row by row. The filter grid is put in
// number order for the walk and gets its old order, row and highlight back afterwards.
void frm_insertfill::FillListColumn(int item) {
  FlexGrid* filter = filter_;
  FlexGrid* main = main_;
  QProgressBar* progress = ListProgressBar();
  // The loop moves the current cell and changes many texts; with highlight and redrawing off, none
  // of this is painted until the state is set back at the end.
  SetGridState(filter, FlexGrid::kHighlightNever, false);
  const int rememberedRow = filter->row();
  FilterSortColumn = static_cast<uint8_t>(g_SortColumn);
  FilterSortDirection = g_SortDirection;
  FilterResorted = false;

  const Field& f = FieldOf(item);
  const int gridCol = f.gridColumn;
  // Prepared once, the value bound as the literal it used to be in the text.
  const std::unique_ptr<platform::PreparedChange> update = g_CollectionDb->prepareChange(
      QStringLiteral("UPDATE HEFTLIST SET ") + QLatin1String(f.column) + QStringLiteral("=? WHERE Nr=?;"));
  QString cellText;
  switch (item) {
    case kAuflage: {
      const int k = std::max(0, cmb_aufl->currentIndex());
      update->bind(1, k);
      // Edition 0 is stored as 0 but shown as an empty cell, so the cell text is kept apart from
      // the bound value.
      cellText = k == 0 ? QString() : QString::number(k);
      break;
    }
    case kZyklus: {
      const QString cycle = txt_1->text().isEmpty() ? kNoCycle : txt_1->text();
      update->bind(1, cycle);
      cellText = cycle;
      break;
    }
    case kGelesen: {
      const bool read = cmb_gel->currentIndex() == 0;
      // Read is stored as -1, not 1; the grids show a glyph or nothing instead of the number.
      update->bind(1, read ? -1 : 0);
      cellText = read ? kCheckGlyph : QString();
      break;
    }
    default:
      update->bind(1, txt_1->text());
      cellText = txt_1->text();
      break;
  }
  const bool checkMark = item == kGelesen && cellText == kCheckGlyph;

  // Both grids in number order, so one backward walk finds every row.
  if (!(g_SavedSortColumn == 0 && !g_SavedSortDirection) && !g_MainListChanged) {
    ::RestoreSort(main, 0, false);
    // The whole list stays in number order after the run, unlike the filter grid. The flag records
    // this, and a further run does not sort it again while it is set.
    g_MainListChanged = true;
  }
  if (FilterSortColumn != 0 || FilterSortDirection) {
    ::RestoreSort(filter, 0, false);
    FilterResorted = true;
  }

  // m is the row of the last match, and each search begins just above it. With numbers 1 to 10 in
  // rows 1 to 10 and a filter of 3 and 7, m starts at 11, 7 is found in row 7, and the search for
  // 3 starts at row 6. This works only while both grids are in ascending number order.
  int m = main->rows();
  platform::Database* const db = g_CollectionDb.get();
  LastChangeStamper stamps;
  platform::EventPump events(platform::EventPump::Start::AtOnce, progress);
  for (int i = filter->rows() - 1; i >= 1; --i) {
    // The bar rises while i falls: with 101 rows it is set to 1 at row 100 and to 91 at row 10.
    // The last step to the full value follows after the loop.
    if (i % 10 == 0 && progress) progress->setValue(filter->rows() - i);
    int nr = 0;
    if (GridRowNumber(filter, i, &nr)) {
      const int found = FindMainRowBackward(nr, m - 1);
      // A number missing from the whole list leaves the walk where it was.
      if (found > 0) m = found;
      // Parameter 1 keeps the value bound before the loop; only the number changes from row to
      // row.
      update->bind(2, nr);
      // The cells are changed only after the statement succeeded, so a failed entry goes on
      // showing its old value.
      if (ExecSql(*update) == 0) {
        filter->setTextMatrix(i, gridCol, cellText);
        if (found > 0) main->setTextMatrix(found, gridCol, cellText);
        if (item == kGelesen) {
          // SetCheckMarkStyle is given a grid but no cell, so the current cell has to be moved
          // there first.
          filter->setRow(i);
          filter->setCol(gridCol);
          if (checkMark) SetCheckMarkStyle(filter);
          if (found > 0) {
            main->setRow(found);
            main->setCol(gridCol);
            if (checkMark) SetCheckMarkStyle(main);
          }
        }
        stamps.stamp(nr);  // only an entry that changed
      } else {
        failed_ << nr;
      }
    }
    // Tested before the poll, so an Escape that arrives during a poll takes effect once the next
    // row, if there is one, has been written.
    if (AbortFill) break;
    events.poll();
    // Processing events can destroy a grid or replace the open collection. The plain pointers and
    // the prepared statement belong to the old ones, so the loop must end before using them again.
    if (!filter_ || !main_ || g_CollectionDb.get() != db) break;
  }
  // If only the collection changed, both grids still exist and the filter grid must get its order
  // and redrawing back.
  if (!filter_ || !main_) return;

  if (FilterResorted) ::RestoreSort(filter, FilterSortColumn, FilterSortDirection);
  if (progress) progress->setValue(filter->rows() - 1);
  // The row was noted before the grid was sorted by number, so it fits again only once the old
  // order is restored. The limit covers a grid that has become shorter.
  filter->setRow(std::min(rememberedRow, filter->rows() - 1));
  SetGridState(filter, FlexGrid::kHighlightAlways, true);
  SelectGridRow(filter);
}

// Writes fields the grids do not show, so the filter grid only supplies the numbers and needs no
// sorting. The value goes into a column of Gestaltung or, for a status property, into a Status row
// of its own.
void frm_insertfill::FillAttribute(int item) {
  FlexGrid* filter = filter_;
  QProgressBar* progress = ListProgressBar();
  const Field& f = FieldOf(item);
  const bool number = f.control == ValueControl::Text;
  const QString stored = number ? NumberValue() : cmb_univf->currentText().trimmed();
  bool anyStored = false;

  // Prepared once, the values bound as the literals they used to be in the
  // text: the log names a failed statement as it always did.
  platform::Database* const db = g_CollectionDb.get();
  std::unique_ptr<platform::PreparedChange> insert, update, drop;
  if (f.column) {
    const QString column = QLatin1String(f.column);
    insert = db->prepareChange(QStringLiteral("INSERT INTO Gestaltung (Nr, ") + column +
                               QStringLiteral(") VALUES (?, ?);"));
    update = db->prepareChange(QStringLiteral("UPDATE Gestaltung SET ") + column + QStringLiteral("=? WHERE Nr=?;"));
    // The value is bound once for the whole run. Its position differs, since the insert takes the
    // number first and the update takes it last.
    insert->bind(2, stored);
    update->bind(1, stored);
  } else {
    drop = db->prepareChange(QStringLiteral("DELETE FROM Status WHERE ENum =%1 AND Nr=?;").arg(f.statusNr));
    insert = db->prepareChange(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (?, ?, ?);"));
    insert->bind(2, f.statusNr);
    insert->bind(3, stored);
  }
  LastChangeStamper stamps;

  platform::EventPump events(platform::EventPump::Start::AtOnce, progress);
  for (int i = filter->rows() - 1; i >= 1; --i) {
    if (i % 10 == 0 && progress) progress->setValue(filter->rows() - i);
    int nr = 0;
    if (GridRowNumber(filter, i, &nr)) {
      bool ok = true;
      insert->bind(1, nr);
      if (f.column) {
        // An entry that has its Gestaltung row already gets it updated. After
        // any other failure the update finds no row and changes nothing: the
        // entry counts as failed (a full disk).
        if (const int inserted = ExecSql(*insert); inserted != 0) {
          update->bind(2, nr);
          ok = ExecSql(*update) == 0 && inserted == platform::dberr::kDuplicateKey;
        }
      } else {
        // Old value out, new one in: both or neither.
        platform::Transaction unit(*db);
        drop->bind(1, nr);
        ok = ExecSql(*drop) == 0;
        if (ok) ok = ExecSql(*insert) == 0;
        // Each entry has its own transaction, so an abort or a later failure leaves the entries
        // already committed in place.
        if (ok) ok = CommitExecUnit(unit) == 0;
      }
      if (ok)
        stamps.stamp(nr);  // only an entry that changed
      else
        failed_ << nr;
      anyStored = anyStored || ok;
    }
    if (AbortFill) break;
    events.poll();
    // main_ is not tested because this loop does not use it.
    if (!filter_ || g_CollectionDb.get() != db) break;
  }
  // The detail window offers the value from now on.
  if (!anyStored) return;
  if (f.statusNr)
    NoteKnownStatusValue(f.statusNr, stored);
  else if (item == kTiBiZeichner)
    NoteKnownValue(KnownList::TiBiArtists, stored);
  else if (item == kIlluZeichner)
    NoteKnownValue(KnownList::IlluArtists, stored);
}

// The numbers were collected from the bottom of the filter grid upwards, so a copy is sorted for
// reading. With 45 failures the message lists the 30 lowest numbers and "...", while its heading
// still says 45.
void frm_insertfill::ReportFailures() const {
  QList<int32_t> numbers = failed_;
  std::sort(numbers.begin(), numbers.end());
  QStringList listed;
  for (int i = 0; i < numbers.size() && i < kListedFailures; ++i) listed << QString::number(numbers[i]);
  if (numbers.size() > kListedFailures) listed << QStringLiteral("...");
  const QString head = numbers.size() == 1
                           ? QStringLiteral("Folgender Eintrag konnte nicht geändert werden:")
                           : QStringLiteral("Folgende %1 Einträge konnten nicht geändert werden:").arg(numbers.size());
  platform::MsgBox(head + QLatin1Char('\r') + listed.join(QStringLiteral(", ")),
                   platform::mb::kOkOnly | platform::mb::kInformation, QStringLiteral("Dezenter Hinweis"));
}
