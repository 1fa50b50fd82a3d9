/*
 * Asks for the first and last issue of a web import and for the pictures to store with it.
 * Form_Load empties the caller's mark and proposes a range, btn_webimport_Click sets the mark, and
 * the caller then reads the controls of the closed dialog. While the user edits, the event filter
 * and the arrow handlers keep the start from exceeding the end: the field just changed is pulled
 * to the other one. The caller judges the outcome by the mark, so each path that does not confirm
 * must leave it empty.
 */
#include "exchange/frm_webimport.h"

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sysmenu.h"
#include "platform/dialog.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"
#include "platform/units.h"
#include "platform/updown.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

frm_webimport::frm_webimport(QString* mark, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      mark_(mark) {
  setWindowTitle(QStringLiteral("Web Import ..."));
  platform::SetDialogFont(this);
  resize(platform::TwipsToPixels(3390), platform::TwipsToPixels(2235));

  btn_webimport = new QPushButton(QStringLiteral("&Import Start"), this);
  platform::PlaceTwips(btn_webimport, 120, 1680, 1515, 405);

  // Builds one number box with its arrows. Four characters match the arrows' upper limit of 9999,
  // and the event filter installed here is what runs the LostFocus rules. The box pointer is
  // copied into the focus handler because the parameter itself is gone once the constructor ends.
  const auto numberBox = [this](int left, platform::TextBox** box, platform::UpDown** arrows) {
    *box = new platform::TextBox(this);
    (*box)->setMaxLength(4);
    (*box)->setFont(platform::FixedsysFont());
    // Typed keys meet FilterRangeKey first; this cleans pasted text.
    (*box)->setKeyFilter(platform::IsNumberFieldKey);
    platform::RouteKeyPress(*box, [this](int& keyAscii) { FilterRangeKey(keyAscii); });
    platform::PlaceTwips(*box, left, 180, 1035, 345);
    (*box)->installEventFilter(this);
    connect(*box, &platform::TextBox::focusGained, this, [box = *box] { platform::SelectAllSoon(box); });
    *arrows = new platform::UpDown(this);
    (*arrows)->setBuddy(*box);
    (*arrows)->setRange(1, 9999);
    // The arrows sit flush against the box: the start box begins at 120 and is 1035 wide, so its
    // arrows run from 1155 to 1410, just left of the line at 1500.
    platform::PlaceTwips(*arrows, left + 1035, 180, 255, 345);
  };
  numberBox(120, &txt_start, &ud_start);
  lin_bis = new QFrame(this);
  lin_bis->setFrameShape(QFrame::HLine);
  platform::PlaceTwips(lin_bis, 1500, 345, 300, 15);
  numberBox(1935, &txt_end, &ud_end);

  frm_options = new QGroupBox(QStringLiteral("Einstellungen"), this);
  platform::PlaceTwips(frm_options, 120, 660, 3150, 870);
  chk_tibi = new QCheckBox(QStringLiteral("mit Titelbild ablegen"), frm_options);
  chk_illu = new QCheckBox(QStringLiteral("mit Illustration ablegen"), frm_options);
  platform::PlaceTwips(chk_tibi, 180, 270, 2850, 255);
  platform::PlaceTwips(chk_illu, 180, 540, 2850, 255);
  chk_tibi->setChecked(true);
  chk_illu->setChecked(true);

  btn_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  platform::PlaceTwips(btn_cancel, 1755, 1680, 1515, 405);
  // Neither button is the default: Enter presses the one that has the focus.
  for (QPushButton* b : {btn_webimport, btn_cancel}) b->setDefault(false);

  platform::SetTabOrder({btn_webimport, txt_start, ud_start, txt_end, ud_end, chk_tibi, chk_illu, btn_cancel});

  connect(btn_webimport, &QPushButton::clicked, this, &frm_webimport::btn_webimport_Click);
  connect(btn_cancel, &QPushButton::clicked, this, &frm_webimport::btn_cancel_Click);
  connect(ud_start, &platform::UpDown::changed, this, &frm_webimport::ud_start_Change);
  connect(ud_end, &platform::UpDown::changed, this, &frm_webimport::ud_end_Change);
}

void frm_webimport::Form_Load() {
  RemoveSizeMenuItem(this);
  // Cleared on loading, so closing the dialog by any way other than the import button reads as a
  // cancel.
  if (mark_) mark_->clear();
  // The numbers after the last row of the shown list, to the end of that
  // decade. A list without a number there starts where the wiki's issues do.
  int last = kLowestStart - 1;
  // Row 0 holds the headings, so a list with a single row has no entry to continue from and the
  // proposal starts at kLowestStart.
  if (g_CurrentGrid && g_CurrentGrid->rows() > 1) {
    const QString text = g_CurrentGrid->textMatrix(g_CurrentGrid->rows() - 1, 0);
    int count = 0;
    const int nr = LeadingDigits(text, &count);
    // The digit count, not the number, decides whether the cell held a number at all; a blank cell
    // keeps the default.
    if (count > 0) last = nr;
  }
  const int start = last + 1;
  txt_start->setText(QString::number(start));
  // Integer division cuts off the last digit: start 2347 gives 234 * 10 + 9 = 2349, and start 2350
  // gives 2359. With no entry the proposal is 1800 to 1809.
  txt_end->setText(QString::number(start / 10 * 10 + 9));
}

int frm_webimport::Start() const { return LeadingDigits(txt_start->text()); }
int frm_webimport::End() const { return LeadingDigits(txt_end->text()); }

void frm_webimport::btn_webimport_Click() {
  // The range must hold at least one issue: the run counts end - start + 1.
  if (End() < Start()) {
    platform::MsgBox(QStringLiteral("Der Bereich endet vor seinem Anfang:\r"
                                    "die letzte Nummer %1 liegt unter der ersten %2.\r\r"
                                    "Bitte den Bereich berichtigen.")
                         .arg(End())
                         .arg(Start()),
                     platform::mb::kOkOnly | platform::mb::kExclamation, QStringLiteral("Dezenter Hinweis"));
    txt_end->setFocus();
    return;
  }
  // The mark has to be set before accept, because the caller reads it as soon as the modal run
  // returns.
  if (mark_) *mark_ = kConfirmed;
  accept();
}

void frm_webimport::btn_cancel_Click() { reject(); }

void frm_webimport::FilterRangeKey(int& keyAscii) {
  // Passed on, Enter would press the button that now has the focus and Esc
  // would close the dialog: in a box they only move the focus.
  if (keyAscii == platform::key::kEnter) {
    // Moving the focus makes the box lose it, so its LostFocus rule has put the range in order
    // before a second Enter presses the button.
    btn_webimport->setFocus();
    keyAscii = 0;
  } else if (keyAscii == platform::key::kEscape) {
    btn_cancel->setFocus();
    keyAscii = 0;
  } else if (!platform::IsNumberFieldKey(keyAscii)) {
    keyAscii = 0;
  }
}

void frm_webimport::txt_start_LostFocus() {
  // The end box wins here: with 1850 and 1840 the start becomes 1840. To move the range upwards,
  // the end therefore has to be raised first. A start of 1700 with an end of 1809 becomes 1800.
  if (End() < Start())
    txt_start->setText(txt_end->text());
  else if (Start() < kLowestStart)
    txt_start->setText(QString::number(kLowestStart));
  else
    txt_start->setText(QString::number(Start()));
}

void frm_webimport::txt_end_LostFocus() {
  // The mirror of the start rule: the start box wins, so an end of 1790 typed beside a start of
  // 1800 becomes 1800.
  if (Start() > End())
    txt_end->setText(txt_start->text());
  else
    txt_end->setText(QString::number(End()));
}

void frm_webimport::ud_start_Change() {
  // Leaving the box runs its own rule first.
  ud_start->setFocus();
  // Needed even after the focus change: when the arrows already have the focus, no box loses it
  // and no LostFocus rule runs. Stepping the start from 1809 to 1810 with the end at 1809 puts it
  // back to 1809.
  if (End() < Start())
    txt_start->setText(txt_end->text());
  else if (Start() < kLowestStart)
    txt_start->setText(QString::number(kLowestStart));
}

void frm_webimport::ud_end_Change() {
  ud_end->setFocus();
  if (Start() > End()) txt_end->setText(txt_start->text());
}

void frm_webimport::Select_Text() {
  if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->setSelection(0, static_cast<int>(edit->text().size()));
}

bool frm_webimport::eventFilter(QObject* watched, QEvent* event) {
  if (platform::LeavesField(event) && (watched == txt_start || watched == txt_end)) {
    if (watched == txt_start)
      txt_start_LostFocus();
    else
      txt_end_LostFocus();
  }
  // The filter only watches; the event goes on, so the box still does its own work on losing the
  // focus.
  return QDialog::eventFilter(watched, event);
}
