#pragma once

// The link editor: adds a link to the detail window's list or changes the
// selected one (g_LinkEditMode), in the list only; the detail save stores it.

#include <QDialog>

class QPushButton;
class frm_detail;

namespace platform {
class TextBox;
}

class frm_editlink : public QDialog {
  Q_OBJECT
 public:
  explicit frm_editlink(frm_detail* detail);

  static inline const QString kCaption = QStringLiteral("Link Bearbeiten");
  static inline const QString kProposedText = QStringLiteral("Teil X von Y");
  static constexpr int kNumberLength = 5;

  void Form_Load();
  void btn_ok_Click();
  void btn_nok_Click();

  platform::TextBox* txt_nr = nullptr;
  platform::TextBox* txt_link = nullptr;
  platform::TextBox* txt_serie = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_nok = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetNumberText(const QString& text);

  frm_detail* detail_;
};
