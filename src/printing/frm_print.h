#pragma once

// "Listen Ausdruck": the print dialog, modeless beside the main window. The
// user chooses a number matrix by hundred-blocks, the whole list over a
// range of numbers or the filter result, the orientation and the matrix
// options; a job builds the document on the print-preview component and
// previews or prints it. The dialog is split by topic: frm_print.cpp (its
// controls and rules), printjob.cpp, listpages.cpp and matrixpages.cpp.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class PrintPreview;
class QueryDef;
class TextBox;
}  // namespace platform

class frm_print : public QDialog {
  Q_OBJECT
 public:
  explicit frm_print(QWidget* owner = nullptr);
  ~frm_print() override;

  static inline const QString kCaption = QStringLiteral("Listen Ausdruck");

  // The open dialog, if any.
  static frm_print* instance();
  // Loads the dialog and shows it beside owner; an open one comes to the front.
  static void ShowDialog(QWidget* owner);
  // Closes the open dialog. While a job runs the job is cancelled and the
  // dialog closes as soon as the job has ended.
  static void CloseDialog();

  // Output modes: the items of cmb_liste.
  enum Mode { kMatrix = 0, kList = 1, kFilter = 2 };

  // --- the dialog (frm_print.cpp)
  void Form_Load();
  void cmb_liste_Click();
  void cmb_from_Click();
  void cmb_to_Click();
  void txt_from_LostFocus();
  void txt_to_LostFocus();
  void ClampToNumberRange(platform::TextBox* box);
  void txt_from_GotFocus();
  void txt_to_GotFocus();
  void Select_Text();
  // keyAscii becomes 0 for a key that is discarded.
  void txt_from_KeyPress(int& keyAscii);
  void txt_to_KeyPress(int& keyAscii);
  // Sees every key before the controls.
  void Form_KeyPress(int& keyAscii);
  void chk_zustand_Click();

  // --- the job (printjob.cpp)
  void btn_preview_Click();
  void btn_print_Click();
  // mode: "vorschau" or "erdaten", for the status texts of matrix jobs.
  void RunPrintJob(const QString& mode);
  // false when the printer does not take the page set-up.
  bool PrepareDocument();
  void ppDoc_StateChange(int state);

  // --- list pages (listpages.cpp): numbers of a range, or rows of the
  // filter result (1 to its number of rows)
  void DrawListPage(int first, int last);
  void DrawListFooter(int line, int first, int last, int pages);

  // --- number-matrix pages (matrixpages.cpp)
  void DrawMatrixPage(int from, int to);
  void DrawCellCross(int col, int row, int band, float cellHeight, float cellWidth, uint8_t margin, uint8_t inset);
  void DrawEditionBox(int x, int y, const QString& text, uint8_t inset);
  void DrawConditionMark(int x, int y, int nr);

  // Controls.
  QGroupBox* frm_savem = nullptr;
  QCheckBox* chk_savem = nullptr;
  QCheckBox* chk_auflage = nullptr;
  QCheckBox* chk_zustand = nullptr;
  QCheckBox* chk_zust_immer = nullptr;
  QGroupBox* frm_bereich = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cmb_liste = nullptr;
  QComboBox* cmb_from = nullptr;
  QComboBox* cmb_to = nullptr;
  platform::TextBox* txt_from = nullptr;
  platform::TextBox* txt_to = nullptr;
  QLabel* pic_fromto = nullptr;
  QCheckBox* chk_landscape = nullptr;
  QPushButton* btn_print = nullptr;
  QPushButton* btn_preview = nullptr;
  QFrame* Line1 = nullptr;
  platform::PrintPreview* ppDoc = nullptr;

  // Job state.
  bool PrintBusy = false;
  bool AbortPrint = false;
  int PageLeft = 0;
  int PageTop = 0;
  int PageRight = 0;
  int PageBottom = 0;
  int PageCenterX = 0;
  int MeasuredWidth = 0;
  int MeasuredHeight = 0;
  uint8_t ListSource = 0;  // 1: a range of numbers, 2: the filter result

  // The list range a job prints: the boxes' numbers in order, within the
  // list's lowest and highest number; a box without a number stands for
  // the bound on its side.
  void ListRange(int& first, int& last) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // The cells of one row of the filter result.
  struct FilterRow {
    QString cells[7];
  };
  // The rows of the filter result that hold an entry, as the job starts:
  // the main window stays usable while the job runs.
  void TakeFilterRows();
  // A button's job: the document, then its output unless cancelled.
  void RunJobAndShow(const QString& mode, const std::function<void()>& output);
  // The pages going out after the job, on the job's progress bar.
  void ShowOutputProgress(int done, int pages);

  bool closePending_ = false;
  std::vector<FilterRow> filterRows_;
  // The condition marks' statement while a job draws them.
  std::unique_ptr<platform::QueryDef> conditionQuery_;
};
