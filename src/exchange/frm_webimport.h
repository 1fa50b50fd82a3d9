#pragma once

// "Web Import ...": asks for the range of issue numbers the web import
// fetches and whether covers and inner illustrations are stored too. It
// proposes the numbers after the last entry of the shown list, keeps the
// range well-formed while it is edited and hands its answer back through
// the import window's confirmation mark; it starts nothing itself.

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;

namespace platform {
class TextBox;
class UpDown;
}  // namespace platform

class frm_webimport : public QDialog {
  Q_OBJECT
 public:
  // mark: the import window's confirmation mark, emptied here and set to
  // "DO" when the range is confirmed.
  explicit frm_webimport(QString* mark, QWidget* owner = nullptr);

  static inline const QString kConfirmed = QStringLiteral("DO");
  // The lowest issue the start box keeps.
  static constexpr int kLowestStart = 1800;

  void Form_Load();
  void btn_webimport_Click();
  void btn_cancel_Click();
  // Enter and Esc move the focus to a button; digits and Backspace pass;
  // keyAscii becomes 0 for every key that ends here.
  void FilterRangeKey(int& keyAscii);
  void txt_start_LostFocus();
  void txt_end_LostFocus();
  void ud_start_Change();
  void ud_end_Change();
  // The focused text box's whole text becomes its selection.
  void Select_Text();

  QPushButton* btn_webimport = nullptr;
  platform::TextBox* txt_start = nullptr;
  platform::UpDown* ud_start = nullptr;
  QFrame* lin_bis = nullptr;
  platform::TextBox* txt_end = nullptr;
  platform::UpDown* ud_end = nullptr;
  QGroupBox* frm_options = nullptr;
  QCheckBox* chk_tibi = nullptr;
  QCheckBox* chk_illu = nullptr;
  QPushButton* btn_cancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Start() const;
  int End() const;

  QString* mark_;
};
