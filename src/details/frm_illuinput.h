#pragma once

// "Seitenzahl Illustration?": asks for the page of a dropped inner
// illustration. Lives for one drop only.

#include <QDialog>

class QPushButton;

namespace platform {
class TextBox;
}

class frm_illuinput : public QDialog {
  Q_OBJECT
 public:
  explicit frm_illuinput(QWidget* owner = nullptr);

  // Shows a new dialog modally, centred on owner: the page as three digits
  // ("7" gives "007"), or empty for no page (page 0, an empty box,
  // "&Abbrechen", Esc or the dialog closed any other way).
  static QString AskPage(QWidget* owner);

  void btn_ok_Click();
  void btn_nok_Click();
  // keyAscii becomes 0 for a key that is discarded.
  void txt_sz_KeyPress(int& keyAscii);

  platform::TextBox* txt_sz = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_nok = nullptr;
};
