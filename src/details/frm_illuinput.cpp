#include "details/frm_illuinput.h"

#include "core/numbertext.h"

#include "platform/modal.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QKeyEvent>
#include <QPushButton>

frm_illuinput::frm_illuinput(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Seitenzahl Illustration?"));
  QFont dialogFont(platform::MapFontName(QStringLiteral("MS Sans Serif")));
  dialogFont.setPointSizeF(8.25);
  setFont(dialogFont);
  setFixedSize(platform::TwipsToPixels(2025), platform::TwipsToPixels(780));

  txt_sz = new platform::TextBox(this);
  txt_sz->setMaxLength(3);
  // Typed keys meet txt_sz_KeyPress first; this cleans pasted text.
  txt_sz->setKeyFilter([](int key) { return platform::IsDigitKey(key) || key == 8; });
  txt_sz->installEventFilter(this);
  platform::PlaceTwips(txt_sz, 50, 60, 1935, 315);

  btn_ok = new QPushButton(QStringLiteral("&Speichern"), this);
  platform::PlaceTwips(btn_ok, 50, 420, 950, 315);
  btn_nok = new QPushButton(QStringLiteral("&Abbrechen"), this);
  platform::PlaceTwips(btn_nok, 1040, 420, 950, 315);

  setTabOrder(txt_sz, btn_ok);
  setTabOrder(btn_ok, btn_nok);

  connect(btn_ok, &QPushButton::clicked, this, &frm_illuinput::btn_ok_Click);
  connect(btn_nok, &QPushButton::clicked, this, &frm_illuinput::btn_nok_Click);
}

QString frm_illuinput::AskPage(QWidget* owner) {
  frm_illuinput dialog(owner);
  if (owner) dialog.move(owner->frameGeometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  dialog.txt_sz->setFocus();
  if (platform::ShowModal(&dialog) != QDialog::Accepted) return {};
  return dialog.txt_sz->text();
}

void frm_illuinput::btn_ok_Click() {
  const QString page = (QStringLiteral("000") + QString::number(LeadingDigits(txt_sz->text().trimmed()))).right(3);
  txt_sz->setText(page == QLatin1String("000") ? QString() : page);
  accept();
}

void frm_illuinput::btn_nok_Click() {
  txt_sz->clear();
  reject();
}

void frm_illuinput::txt_sz_KeyPress(int& keyAscii) {
  switch (keyAscii) {
    case 13:
      keyAscii = 0;
      btn_ok_Click();
      return;
    case 27:
      keyAscii = 0;
      btn_nok_Click();
      return;
    case 8:
      return;
    default:
      if (!platform::IsDigitKey(keyAscii)) keyAscii = 0;
      return;
  }
}

bool frm_illuinput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txt_sz && event->type() == QEvent::KeyPress) {
    int keyAscii = platform::KeyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (keyAscii != 0) {
      txt_sz_KeyPress(keyAscii);
      if (keyAscii == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
