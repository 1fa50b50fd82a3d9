// The print dialog's controls, start-up, range rules and keys, and how it
// opens and closes beside the main window.

#include "printing/frm_print.h"

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sysmenu.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/dialog.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/printpreview.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside one. The
// constructor calls it before the button icons are loaded from ":/printing".
static void InitPrintingResources() { Q_INIT_RESOURCE(printing); }

namespace {

// The dialog that ShowDialog() brings to the front and CloseDialog() closes. It is cleared as soon
// as a dialog starts to close, so one that still waits for its job is no longer found here, and
// ShowDialog() then makes a new one.
QPointer<frm_print> s_dialog;

// The order must match the Mode enum, whose values serve as index here and as item index in
// cmb_liste.
const QString kModeNames[] = {QStringLiteral("-Matrix-"), QStringLiteral("-Liste-"), QStringLiteral("-Filter-")};

// A number right-aligned in six places, as the block lists show it.
QString BlockText(int n) { return QString::number(n).rightJustified(6, QLatin1Char(' ')); }

// The arrow that stands between the first and the last range control.
QPixmap FromToArrow(const QSize& size) {
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  QPainterPath arrow;
  // The corners are fractions of the size, so the arrow fits any label. At 24 by 22 pixels the tip
  // lies at about x 21, y 11.
  arrow.moveTo(w * 0.15, h * 0.4);
  arrow.lineTo(w * 0.55, h * 0.4);
  arrow.lineTo(w * 0.55, h * 0.22);
  arrow.lineTo(w * 0.88, h * 0.5);
  arrow.lineTo(w * 0.55, h * 0.78);
  arrow.lineTo(w * 0.55, h * 0.6);
  arrow.lineTo(w * 0.15, h * 0.6);
  arrow.closeSubpath();
  p.fillPath(arrow, QColor(38, 50, 56));
  return picture;
}

}  // namespace

// Builds, places and connects the controls but loads no numbers; ShowDialog() calls Form_Load()
// for that before it shows the dialog.
frm_print::frm_print(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  InitPrintingResources();
  // An accepted close deletes the dialog, so it has to be created with new and must not be used
  // after it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kCaption);
  platform::SetDialogFont(this);
  resize(platform::TwipsToPixels(3900), platform::TwipsToPixels(3885));
  const QFont fixed = platform::FixedsysFont();

  frm_savem = new QGroupBox(QStringLiteral("Optionen Matrixdruck"), this);
  platform::PlaceTwips(frm_savem, 120, 60, 3660, 1035);
  chk_savem = new QCheckBox(QStringLiteral("Tinten/Tonersparmodus"), frm_savem);
  // The twips count from the parent's corner: 180 here is 12 pixels into the frame, which itself
  // starts 8 pixels into the dialog.
  platform::PlaceTwips(chk_savem, 180, 300, 3300);
  chk_auflage = new QCheckBox(QStringLiteral("Auflage"), frm_savem);
  platform::PlaceTwips(chk_auflage, 180, 660, 1200);
  // "Zustand (" and "immer)" read as one option, the second box between the brackets.
  chk_zustand = new QCheckBox(QStringLiteral("Zustand ("), frm_savem);
  platform::PlaceTwips(chk_zustand, 1500, 660, 1140);
  chk_zust_immer = new QCheckBox(QStringLiteral("immer)"), frm_savem);
  platform::PlaceTwips(chk_zust_immer, 2640, 660, 960);

  frm_bereich = new QGroupBox(QStringLiteral("Einstellungen"), this);
  platform::PlaceTwips(frm_bereich, 120, 1170, 3660, 1800);
  Label1 = new QLabel(QStringLiteral("Ausgabemodus:"), frm_bereich);
  platform::PlaceTwips(Label1, 180, 360, 1320, 300);
  cmb_liste = new QComboBox(frm_bereich);
  cmb_from = new QComboBox(frm_bereich);
  cmb_to = new QComboBox(frm_bereich);
  txt_from = new platform::TextBox(frm_bereich);
  txt_to = new platform::TextBox(frm_bereich);
  // The font has to be set before the placing: the combo boxes get no height there, so
  // PlaceTwips() takes it from the size hint, which depends on the font.
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_liste, cmb_from, cmb_to, txt_from, txt_to}) w->setFont(fixed);
  platform::PlaceTwips(cmb_liste, 1560, 300, 1920);
  // txt_from and cmb_from share their place, and so do txt_to and cmb_to.
  platform::PlaceTwips(cmb_from, 180, 840, 1380);
  platform::PlaceTwips(txt_from, 180, 840, 1380, 330);
  platform::PlaceTwips(cmb_to, 2100, 840, 1380);
  platform::PlaceTwips(txt_to, 2100, 840, 1380, 330);
  pic_fromto = new QLabel(frm_bereich);
  platform::PlaceTwips(pic_fromto, 1650, 840, 360, 330);
  // The label must have its place by now, as the arrow is drawn to its size: 360 by 330 twips make
  // 24 by 22 pixels.
  pic_fromto->setPixmap(FromToArrow(pic_fromto->size()));
  pic_fromto->setAlignment(Qt::AlignCenter);
  for (platform::TextBox* box : {txt_from, txt_to}) {
    box->setMaxLength(5);
    box->setAlignment(Qt::AlignRight);
    // Typed keys reach the KeyPress handlers first; this cleans pasted text.
    box->setKeyFilter(platform::IsNumberFieldKey);
  }
  cmb_from->hide();
  cmb_to->hide();
  chk_landscape = new QCheckBox(QStringLiteral("Querformat (Landscape)"), frm_bereich);
  platform::PlaceTwips(chk_landscape, 180, 1350, 3300);
  chk_landscape->setChecked(true);

  Line1 = new QFrame(this);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  platform::PlaceTwips(Line1, 120, 3060, 3660, 30);

  btn_print = new QPushButton(QIcon(QStringLiteral(":/printing/print.svg")), QStringLiteral("&Drucken"), this);
  btn_preview = new QPushButton(QIcon(QStringLiteral(":/printing/preview.svg")), QStringLiteral("&Vorschau"), this);
  // A focused button takes Enter, as txt_to hands it on to "&Vorschau".
  for (QPushButton* b : {btn_print, btn_preview}) b->setIconSize(QSize(24, 24));
  platform::PlaceTwips(btn_print, 120, 3180, 1740, 555);
  platform::PlaceTwips(btn_preview, 2040, 3180, 1740, 555);

  ppDoc = new platform::PrintPreview(this);
  connect(ppDoc, &platform::PrintPreview::StateChange, this, &frm_print::ppDoc_StateChange);
  ppDoc->setOutputProgress([this](int done, int pages) { ShowOutputProgress(done, pages); });

  // currentIndexChanged also comes when the program changes the index, so Form_Load() blocks the
  // signals of these boxes while it fills them.
  connect(cmb_liste, &QComboBox::currentIndexChanged, this, &frm_print::cmb_liste_Click);
  connect(cmb_from, &QComboBox::currentIndexChanged, this, &frm_print::cmb_from_Click);
  connect(cmb_to, &QComboBox::currentIndexChanged, this, &frm_print::cmb_to_Click);
  // clicked, unlike toggled, is not emitted by setChecked(), so Form_Load() has to set the state
  // of chk_zust_immer itself.
  connect(chk_zustand, &QCheckBox::clicked, this, &frm_print::chk_zustand_Click);
  connect(txt_from, &platform::TextBox::focusGained, this, &frm_print::txt_from_GotFocus);
  connect(txt_to, &platform::TextBox::focusGained, this, &frm_print::txt_to_GotFocus);
  connect(btn_preview, &QPushButton::clicked, this, &frm_print::btn_preview_Click);
  connect(btn_print, &QPushButton::clicked, this, &frm_print::btn_print_Click);

  platform::SetTabOrder({chk_savem, chk_auflage, chk_zustand, chk_zust_immer, cmb_liste, cmb_from, txt_from, cmb_to,
                         txt_to, chk_landscape, btn_print, btn_preview});
  // The dialog sees every key before its controls.
  installEventFilter(this);
  // This has to follow the creation of the last control: findChildren() returns only what exists
  // now, and a control added later would get its keys before Form_KeyPress() sees them.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frm_print::~frm_print() {
  // A newer dialog may have been registered while this one waited for its job, so only its own
  // entry is cleared.
  if (s_dialog == this) s_dialog = nullptr;
  // Its job wrote the status; the main window goes on with its list.
  ShowListReadyStatus();
}

frm_print* frm_print::instance() { return s_dialog; }

void frm_print::ShowDialog(QWidget* owner) {
  if (frm_print* open = s_dialog) {
    open->show();
    open->raise();
    open->activateWindow();
    return;
  }
  auto* dialog = new frm_print(owner);
  // Registered before loading, so that instance() already finds the dialog while Form_Load() runs.
  s_dialog = dialog;
  dialog->Form_Load();
  // Beside the main window where the screen has room, else over its right edge.
  if (owner) {
    const QRect outer = owner->frameGeometry();
    // Without a screen the window's own frame stands in; the dialog never fits to the right of
    // that, so it goes over the right edge.
    const QRect screen = owner->screen() ? owner->screen()->availableGeometry() : outer;
    // With a dialog 260 wide and a screen ending at 1919, a window ending at 1000 puts it at 1008.
    // One ending at 1800 would need 2068, so the dialog goes to 1800 - 260 - 40 = 1500, but never
    // left of the screen.
    const int x = outer.right() + 8 + dialog->width() <= screen.right() ? outer.right() + 8
                                                                         : std::max(screen.left(), outer.right() - dialog->width() - 40);
    dialog->move(x, outer.top() + 80);
  }
  dialog->show();
}

void frm_print::CloseDialog() {
  if (frm_print* open = s_dialog) open->close();
}

void frm_print::closeEvent(QCloseEvent* event) {
  // The job processes events: the dialog must outlive it. It closes as
  // soon as the job has ended.
  if (PrintBusy) {
    AbortPrint = true;
    // The ignored event keeps WA_DeleteOnClose from deleting the dialog under the running job;
    // this flag records that the close is still owed.
    closePending_ = true;
    if (s_dialog == this) s_dialog = nullptr;
    event->ignore();
    return;
  }
  if (s_dialog == this) s_dialog = nullptr;
  // Not QDialog's closing, which would come back here through reject().
  event->accept();
}

// Every road that closes the dialog takes closeEvent's rule.
void frm_print::reject() { close(); }

// ---------------------------------------------------------------------------
// Start-up and modes.

void frm_print::Form_Load() {
  RemoveSizeMenuItem(this);
  chk_auflage->setChecked(true);
  chk_zustand->setChecked(true);
  chk_zust_immer->setEnabled(true);

  platform::FlexGrid* filter = FilterGrid();
  // The filter mode is offered, and chosen at the start, only when the filter grid is the current
  // one and its row 1 yields a number.
  const bool filterResult = IsFilterGrid(g_CurrentGrid) && GridRowNumber(filter, 1, nullptr);
  {
    // Clearing and filling would change the index and run cmb_liste_Click() on a half-filled list.
    // The call below runs it once instead, whatever index was set.
    const QSignalBlocker block(cmb_liste);
    cmb_liste->clear();
    cmb_liste->addItem(kModeNames[kMatrix]);
    cmb_liste->addItem(kModeNames[kList]);
    if (filterResult) cmb_liste->addItem(kModeNames[kFilter]);
    cmb_liste->setCurrentIndex(filterResult ? kFilter : kMatrix);
  }
  cmb_liste_Click();

  txt_from->setText(QString::number(g_MinNr));
  txt_to->setText(QString::number(g_MaxNr));

  // Both lists get blocks + 1 items, and equal indexes belong to the same block. A g_MaxNr of 250
  // gives 2 blocks: 1, 100 and 200 in cmb_from, 99, 199 and 299 in cmb_to, so the last end may lie
  // above g_MaxNr. A negative g_MaxNr leaves just 1 to 99.
  const int blocks = std::max(0, g_MaxNr) / 100;
  {
    const QSignalBlocker blockFrom(cmb_from);
    const QSignalBlocker blockTo(cmb_to);
    cmb_from->clear();
    cmb_to->clear();
    cmb_from->addItem(BlockText(1));
    cmb_to->addItem(BlockText(99));
    for (int i = 1; i <= blocks; ++i) {
      cmb_from->addItem(BlockText(i * 100));
      cmb_to->addItem(BlockText(i * 100 + 99));
    }
    cmb_from->setCurrentIndex(0);
    cmb_to->setCurrentIndex(0);
  }

  pic_fromto->setAutoFillBackground(true);
  QPalette palette = pic_fromto->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  pic_fromto->setPalette(palette);

  ppDoc->setOwnerWindow(this);
  PrintBusy = false;
}

// Shows the range controls that fit the mode and enables the matrix options for the matrix only.
// Each case must undo what the others disabled, since the user can switch between them in any
// order.
void frm_print::cmb_liste_Click() {
  switch (cmb_liste->currentIndex()) {
    case kMatrix:
      for (QComboBox* c : {cmb_from, cmb_to}) {
        c->setEnabled(true);
        c->show();
      }
      txt_from->hide();
      txt_to->hide();
      for (QWidget* w : std::initializer_list<QWidget*>{chk_auflage, chk_zustand, chk_savem, frm_savem})
        w->setEnabled(true);
      // Coming from another mode the box is disabled, and it stays so when chk_zustand is not
      // ticked, the same rule as in chk_zustand_Click().
      if (chk_zustand->isChecked()) chk_zust_immer->setEnabled(true);
      break;
    case kList:
      cmb_from->hide();
      cmb_to->hide();
      for (platform::TextBox* t : {txt_from, txt_to}) {
        t->setEnabled(true);
        t->show();
      }
      for (QWidget* w : std::initializer_list<QWidget*>{chk_auflage, chk_zustand, chk_savem, frm_savem, chk_zust_immer})
        w->setEnabled(false);
      break;
    case kFilter:
      // Nothing is hidden or shown here: the range controls of the mode before stay visible,
      // greyed out. At the start these are the text boxes, as the constructor hides the combo
      // boxes.
      for (QWidget* w : std::initializer_list<QWidget*>{cmb_from, cmb_to, txt_from, txt_to, chk_auflage, chk_zustand,
                                                         chk_savem, frm_savem, chk_zust_immer})
        w->setEnabled(false);
      break;
    default:
      break;
  }
}

void frm_print::cmb_from_Click() {
  if (cmb_to->count() == 0) return;
  // Pulls the end up to the start: with index 3 here and 1 in cmb_to, cmb_to becomes 3. That
  // change runs cmb_to_Click(), which finds equal indexes and stops, so the two handlers do not
  // call each other endlessly.
  if (cmb_from->currentIndex() > cmb_to->currentIndex()) cmb_to->setCurrentIndex(cmb_from->currentIndex());
}

void frm_print::cmb_to_Click() {
  if (cmb_from->count() == 0) return;
  if (cmb_to->currentIndex() < cmb_from->currentIndex()) cmb_from->setCurrentIndex(cmb_to->currentIndex());
}

void frm_print::chk_zustand_Click() { chk_zust_immer->setEnabled(chk_zustand->isChecked()); }

// ---------------------------------------------------------------------------
// The range boxes.

void frm_print::ClampToNumberRange(platform::TextBox* box) {
  // The minimum is tested last, on the text the first line may have replaced, so it wins if the
  // bounds ever cross. With bounds 1 and 250, 900 becomes 250 and 0 becomes 1; a number in range
  // leaves the text as typed.
  if (LeadingDigits(box->text()) > g_MaxNr) box->setText(QString::number(g_MaxNr));
  if (LeadingDigits(box->text()) < g_MinNr) box->setText(QString::number(g_MinNr));
}

void frm_print::txt_from_LostFocus() {
  ClampToNumberRange(txt_from);
  // The box just left wins: leaving 150 here with 120 in txt_to sets txt_to to 150 and moves the
  // focus there. The numbers are equal afterwards, so a further call changes nothing.
  if (LeadingDigits(txt_to->text()) < LeadingDigits(txt_from->text())) {
    txt_to->setText(txt_from->text());
    txt_to->setFocus();
  }
}

void frm_print::txt_to_LostFocus() {
  ClampToNumberRange(txt_to);
  // The mirror of txt_from_LostFocus(): here the start is lowered to the end, so 150 to 120
  // becomes 120 to 120.
  if (LeadingDigits(txt_from->text()) > LeadingDigits(txt_to->text())) {
    txt_from->setText(txt_to->text());
    txt_from->setFocus();
  }
}

void frm_print::txt_from_GotFocus() { platform::SelectAllSoon(txt_from); }

void frm_print::txt_to_GotFocus() { platform::SelectAllSoon(txt_to); }

void frm_print::Select_Text() {
  if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->setSelection(0, static_cast<int>(edit->text().size()));
}

void frm_print::txt_from_KeyPress(int& keyAscii) {
  // Enter moves the focus first and then passes the same test as every other key, which decides
  // whether txt_from still receives it.
  if (keyAscii == platform::key::kEnter) txt_to->setFocus();
  if (!platform::IsNumberFieldKey(keyAscii)) keyAscii = 0;
}

void frm_print::txt_to_KeyPress(int& keyAscii) {
  // A disabled or hidden button does not take the focus; that is all.
  if (keyAscii == platform::key::kEnter) btn_preview->setFocus();
  if (!platform::IsNumberFieldKey(keyAscii)) keyAscii = 0;
}

void frm_print::Form_KeyPress(int& keyAscii) {
  if (keyAscii != platform::key::kEscape) return;
  // The 0 makes eventFilter() swallow the key. Otherwise QDialog would answer Esc with reject(),
  // and during a job closeEvent() would then mark the dialog for closing instead of just stopping
  // the job.
  keyAscii = 0;
  AbortPrint = true;
  // While a job runs, Esc only asks it to stop.
  if (!PrintBusy) close();
}

bool frm_print::eventFilter(QObject* watched, QEvent* event) {
  // Keys in a popup, such as an open drop-down list, skip the rules below, so Esc there does not
  // close the dialog.
  if (platform::IsInPopup(watched)) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    int keyAscii = platform::KeyAsciiOf(*key);
    if (keyAscii != 0) {
      // Form_KeyPress() and the box handlers overwrite keyAscii with 0 to discard a key, so the
      // typed code is kept for the test below.
      const int typed = keyAscii;
      Form_KeyPress(keyAscii);
      if (keyAscii != 0 && watched == txt_from) txt_from_KeyPress(keyAscii);
      if (keyAscii != 0 && watched == txt_to) txt_to_KeyPress(keyAscii);
      // Returning true ends the event here: a character refused for txt_from never reaches that
      // box or its own filter. Keys without a character code skip this whole block and go on to
      // the control.
      if (keyAscii == 0 && (typed == platform::key::kEscape || watched == txt_from || watched == txt_to)) return true;
    }
  } else if (platform::LeavesField(event) && (watched == txt_from || watched == txt_to)) {
    if (watched == txt_from)
      txt_from_LostFocus();
    else
      txt_to_LostFocus();
  }
  // Leaving a range box is not swallowed: after the range rule has run, the box still gets the
  // event.
  return QDialog::eventFilter(watched, event);
}
