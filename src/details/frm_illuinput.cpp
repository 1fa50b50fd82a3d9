/*
 * Asks for a page number in a modal dialog and hands it back as three digits. AskPage owns the
 * dialog on its stack and reads the text box after the dialog has closed, so btn_ok_Click must
 * leave the finished text in the box before it accepts.
 */
#include "details/frm_illuinput.h"

#include "core/numbertext.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QPushButton>

frm_illuinput::frm_illuinput(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Seitenzahl Illustration?"));
  platform::SetDialogFont(this);
  setFixedSize(platform::TwipsToPixels(2025), platform::TwipsToPixels(780));

  txt_sz = new platform::TextBox(this);
  txt_sz->setMaxLength(3);
  // Typed keys meet txt_sz_KeyPress first; this cleans pasted text.
  txt_sz->setKeyFilter(platform::IsNumberFieldKey);
  platform::RouteKeyPress(txt_sz, [this](int& keyAscii) { txt_sz_KeyPress(keyAscii); });
  platform::PlaceTwips(txt_sz, 50, 60, 1935, 315);

  const platform::OkCancelRow row =
      platform::PlaceOkCancelRow(this, txt_sz, QStringLiteral("&Speichern"), QRect(50, 420, 950, 315),
                                 QStringLiteral("&Abbrechen"), QRect(1040, 420, 950, 315), false);
  btn_ok = row.ok;
  btn_nok = row.cancel;

  connect(btn_ok, &QPushButton::clicked, this, &frm_illuinput::btn_ok_Click);
  connect(btn_nok, &QPushButton::clicked, this, &frm_illuinput::btn_nok_Click);
}

QString frm_illuinput::AskPage(QWidget* owner) {
  frm_illuinput dialog(owner);
  platform::CenterOver(&dialog, owner);
  dialog.txt_sz->setFocus();
  // Any ending other than accept gives no page, whatever the box still holds.
  if (platform::ShowModal(&dialog) != QDialog::Accepted) return {};
  return dialog.txt_sz->text();
}

void frm_illuinput::btn_ok_Click() {
  // Zeros go in front and the last three characters are kept: 7 makes "0007" and then "007", 12
  // makes "00012" and then "012". Page 0 ends as "000", which is turned into an empty text below
  // and so means no page, although the dialog is accepted.
  const QString page = (QStringLiteral("000") + QString::number(LeadingDigits(txt_sz->text().trimmed()))).right(3);
  txt_sz->setText(page == QLatin1String("000") ? QString() : page);
  accept();
}

void frm_illuinput::btn_nok_Click() {
  txt_sz->clear();
  reject();
}

void frm_illuinput::txt_sz_KeyPress(int& keyAscii) {
  // The callbacks let the shared key handling end the dialog through the same methods as the
  // buttons.
  platform::NumberFieldKeyPress(keyAscii, [this] { btn_ok_Click(); }, [this] { btn_nok_Click(); });
}
