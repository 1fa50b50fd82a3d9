#pragma once

// "Filter auswählen ...": up to three criteria rows over the searchable
// fields of an entry; "&Ausführen" fills the main window's filter grid with
// the entries that match and shows it.

#include "filter/cyclerange.h"

#include <QDialog>

#include <array>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

namespace platform {
class TextBox;
}

class frm_filter : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRows = 3;

  explicit frm_filter(QWidget* owner = nullptr);
  ~frm_filter() override;

  // Loads a new dialog over the main window and shows it modally.
  static void ShowDialog(QWidget* owner);

  void Form_Load();
  // Every way out ends here, the unload after a result included.
  void Form_Unload();

  void cmb_choose_Click(int row);
  void cmb_ver_Click(int row);
  void cmb_logic_Click(int row);
  void txt_1_GotFocus(int row);
  // keyAscii becomes 0 for a key the row's field does not take.
  void txt_1_KeyPress(int row, int& keyAscii);
  // keyCode: 13 for Enter.
  void txt_1_KeyUp(int row, int keyCode);
  void cmb_logic_KeyUp(int row, int keyCode);
  void cmb_aufl_KeyUp(int row, int keyCode);
  void cmb_gel_KeyUp(int row, int keyCode);
  void cmb_univ_KeyUp(int row, int keyCode);
  void dtp_datum_KeyUp(int row, int keyCode);
  void txt_archiv1_KeyUp(int keyCode);
  void txt_archiv2_KeyUp(int keyCode);
  void btn_ausf_Click();
  void btn_beend_Click();

  void ShowValueControls(int row, bool edition, bool read, bool values, bool text, bool date, bool linkEnabled);
  void ShowTextInput(int row);
  void FillNumericOperatorList(int row);
  void FillTextOperatorList(int row);
  void FillValueList(int row);
  bool CanExecuteFilter() const;
  void FocusAfterRow(int row);
  void ResetMainFilterState();

  // The keyword search in the archive pages over the filled filter grid;
  // the rows it searched, below 1 when it gave no usable result.
  int SearchArchive();

  // True while "&Ausführen" runs.
  bool running() const { return running_; }

  QGroupBox* frm_such = nullptr;
  std::array<QComboBox*, kRows> cmb_choose{};
  std::array<QComboBox*, kRows> cmb_ver{};
  std::array<platform::TextBox*, kRows> txt_1{};
  std::array<QComboBox*, kRows> cmb_aufl{};
  std::array<QComboBox*, kRows> cmb_gel{};
  std::array<QComboBox*, kRows> cmb_univ{};
  std::array<QDateEdit*, kRows> dtp_datum{};
  std::array<QComboBox*, kRows> cmb_logic{};
  QGroupBox* frm_archiv = nullptr;
  platform::TextBox* txt_archiv1 = nullptr;
  QComboBox* cmb_archiv = nullptr;
  platform::TextBox* txt_archiv2 = nullptr;
  QComboBox* cmb_aftype = nullptr;
  QPushButton* btn_ausf = nullptr;
  QPushButton* btn_beend = nullptr;

  // The cycle codes of the collection, read at the first cycle range.
  CycleTable cycles;

  // A refused cycle value keeps the Enter that follows in its text box.
  bool CycleInputRefused = false;

  static inline const QString kCaption = QStringLiteral("Filter auswählen ...");

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The run behind "&Ausführen"; true when the filter grid is shown.
  bool RunFilter();
  // Reports a run that failed in the engine, logged with its statement.
  void ReportFailedRun(int number, const QString& description);
  int FieldOf(int row) const;

  bool running_ = false;
  bool closeRequested_ = false;
  bool unloaded_ = false;
};
