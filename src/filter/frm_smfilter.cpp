// The filter description window: the active filter's condition, read-only.

#include "filter/frm_smfilter.h"

#include "core/globals.h"
#include "core/sysmenu.h"
#include "listgrids/listgrids.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/units.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

frm_smfilter::frm_smfilter(QWidget* owner) : QDialog(owner) {
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint &
                 ~Qt::WindowMinMaxButtonsHint);
  setWindowTitle(kCaption);
  platform::SetDialogFont(this);
  setFixedSize(platform::TwipsToPixels(4665), platform::TwipsToPixels(1170));

  // The inert default button: Enter presses it and nothing happens. The
  // text box covers it.
  btn_dummy = new QPushButton(QStringLiteral("Dummy"), this);
  platform::PlaceTwips(btn_dummy, 3720, 120, 675, 435);
  btn_dummy->setDefault(true);
  txt_filter = new QPlainTextEdit(this);
  platform::PlaceTwips(txt_filter, 30, 60, 4600, 1080);
  txt_filter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Keys never change the text; neither does a paste from the menu.
  txt_filter->setReadOnly(true);
  txt_filter->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  platform::SetTabOrder({txt_filter, btn_dummy});
}

void frm_smfilter::ShowDialog(QWidget* owner) {
  frm_smfilter window(owner);
  window.Form_Load();
  platform::CenterOver(&window, MainWindow() ? MainWindow() : owner);
  window.txt_filter->setFocus();
  platform::ShowModal(&window);
}

void frm_smfilter::Form_Load() {
  RemoveSizeMenuItem(this);
  // The window sees every key before its controls.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  QPalette palette = txt_filter->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  txt_filter->setPalette(palette);
  txt_filter->setPlainText(g_FilterText + g_ArchiveSearchText);
}

void frm_smfilter::Form_KeyPress(int& keyAscii) {
  if (keyAscii != platform::key::kEscape) return;
  keyAscii = 0;
  close();
}

void frm_smfilter::txt_filter_GotFocus() {
  QTimer::singleShot(0, txt_filter, [box = txt_filter] { box->selectAll(); });
}

bool frm_smfilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == txt_filter) txt_filter_GotFocus();
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  int keyAscii = platform::KeyAsciiOf(*key);
  Form_KeyPress(keyAscii);
  if (key->key() == Qt::Key_Escape) return true;
  // Every other key that reaches the text box is dropped.
  if (watched == txt_filter || watched == txt_filter->viewport()) return true;
  return QDialog::eventFilter(watched, event);
}
