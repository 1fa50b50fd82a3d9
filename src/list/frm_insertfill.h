#pragma once

// "Spalte füllen mit ...": sets one field to one value for every entry of
// the filter result (every data row of the main window's fg_filter). The
// four list columns are written into both list grids as well.

#include <QDialog>
#include <QPointer>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
class TextBox;
}  // namespace platform

class frm_insertfill : public QDialog {
  Q_OBJECT
 public:
  explicit frm_insertfill(QWidget* owner = nullptr);

  // Loads a new dialog and shows it modally; nothing of it survives.
  static void ShowDialog(QWidget* owner);

  // Items of cmb_choose, in order.
  enum Item {
    kAuflage, kZyklus, kGelesen, kBemerkung, kTiBiZeichner, kIlluZeichner, kExemplare, kZustand, kVerkaeufer,
    kPreis, kWert, kLagerort, kVerlag, kSeitenzahl, kFormat, kCoverart, kGenre, kSprache, kUebersetzer,
    kItemCount
  };

  void Form_Load();
  void cmb_choose_Click();
  void btn_ok_Click();
  void btn_nok_Click();
  void txt_1_GotFocus();
  // keyAscii becomes 0 for a key the chosen field does not take.
  void txt_1_KeyPress(int& keyAscii);
  // keyCode: 13 for Enter.
  void txt_1_KeyUp(int keyCode);
  void cmb_aufl_KeyUp(int keyCode);
  void cmb_gel_KeyUp(int keyCode);
  void cmb_univf_KeyUp(int keyCode);
  // Sees every key before the controls; keyAscii 0 drops it.
  void Form_KeyPress(int& keyAscii);

  void FillSuggestionList();
  // The row of fg_heftliste at or above start whose number is nr; 0 when
  // no row down to row 1 holds it.
  int FindMainRowBackward(int32_t nr, int start) const;
  // Both act on g_CurrentGrid; the run names its grids.
  void RestoreSort(int column, bool descending);
  void SetGridState(int highlight, bool redraw);
  static void SetGridState(platform::FlexGrid* grid, int highlight, bool redraw);

  QGroupBox* frm_look = nullptr;
  QComboBox* cmb_choose = nullptr;
  QLabel* pic_equal = nullptr;
  QComboBox* cmb_aufl = nullptr;
  QComboBox* cmb_gel = nullptr;
  platform::TextBox* txt_1 = nullptr;
  QComboBox* cmb_univf = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_nok = nullptr;

  bool CanClose = true;  // false while a run goes
  bool AbortFill = false;
  bool SkipEnterUp = false;
  uint8_t FilterSortColumn = 0;
  bool FilterSortDirection = false;
  bool FilterResorted = false;

  static inline const QString kCaption = QStringLiteral("Spalte füllen mit ...");
  static inline const QString kNoCycle = QStringLiteral("- - -");

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void FillListColumn(int item);
  void FillAttribute(int item);
  // The cycle check before a run; false when the value is refused.
  bool CheckCycle();
  // The status value of a number field; puts the number's shortest form
  // into txt_1.
  QString NumberValue();
  // Shows the numbers whose statements failed.
  void ReportFailures() const;

  // The main window's grids while a run goes.
  QPointer<platform::FlexGrid> filter_;
  QPointer<platform::FlexGrid> main_;
  QList<int32_t> failed_;
};
