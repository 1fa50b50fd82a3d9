#pragma once

// "Neuen Zyklus erstellen ..." / "Zykluseintrag bearbeiten ...": adds a
// cycle to ZyklusListe or changes the cycle window's selected one, and
// brings the cycle window's grid into step without reading the table again.
// A refused entry or a failed statement keeps the dialog open with the input.

#include <QDialog>

class QPushButton;

namespace platform {
class FlexGrid;
class TextBox;
}  // namespace platform

class frm_editzyk : public QDialog {
  Q_OBJECT
 public:
  // grid: the cycle window's fg_zyklus; g_EditMode tells insert or edit.
  frm_editzyk(QWidget* cycleWindow, platform::FlexGrid* grid);

  void Form_Load();
  void btn_ok_Click();
  void btn_nok_Click();
  // Selects the whole text of the control that has the focus.
  void Select_Text();

  platform::TextBox* txt_zyklus = nullptr;
  platform::TextBox* txt_vonnr = nullptr;
  platform::TextBox* txt_bisnr = nullptr;
  platform::TextBox* txt_vonjahr = nullptr;
  platform::TextBox* txt_bisjahr = nullptr;
  platform::TextBox* txt_bez = nullptr;
  platform::TextBox* txt_gz = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_nok = nullptr;

  static inline const QString kNoTitle = QStringLiteral("*** Keine ***");

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Focus, whole text selected, a beep.
  void Refuse(platform::TextBox* box);
  // The checks of "&Übernehmen"; false when a field was refused.
  bool CheckFields();
  // Runs the statement; false (after telling why) when nothing was stored.
  bool Store();
  void UpdateGrid();
  void BringCycleWindowToFront();

  QWidget* cycleWindow_;
  platform::FlexGrid* grid_;
  bool editing_ = false;
};
