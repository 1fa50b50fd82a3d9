#pragma once

// The entry editor: inserts a new entry or changes the selected one. It hands
// back g_DialogOk and g_NewEntry; the edit flow stores them.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace platform {
class TextBox;
}

class frm_edit : public QDialog {
  Q_OBJECT
 public:
  explicit frm_edit(QWidget* owner = nullptr);

  void Form_Load();
  void cmd_ok_Click();
  void cmd_nok_Click();
  void btn_details_Click();
  // Selects the whole text of the control that has the focus.
  void Select_Text();

  QPushButton* btn_dummy = nullptr;
  platform::TextBox* txt_nr = nullptr;
  platform::TextBox* txt_titel = nullptr;
  QComboBox* cmb_aufl = nullptr;
  platform::TextBox* txt_zyklus = nullptr;
  QComboBox* cmb_autorlist = nullptr;
  QComboBox* cmb_gl = nullptr;
  platform::TextBox* txt_bem = nullptr;
  QPushButton* cmd_ok = nullptr;
  QPushButton* btn_details = nullptr;
  QPushButton* cmd_nok = nullptr;

  static constexpr int kAuthorLength = 25;
  static inline const QString kUnknown = QStringLiteral("*** Unbekannt ***");
  static inline const QString kNoCycle = QStringLiteral("- - -");

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillAuthorList();
  void Refuse(QWidget* field);
  bool CheckCycle();
};

// The editor's proposal for a new number: the first gap above the current
// row's number (99999 at most).
int NextFreeNumber();

// Opens the editor and stores what it hands back.
void RunEntryEditor();
