#pragma once

// The statistics window "Statistik": one of eight statistics over the whole
// list at a time (never the filter result), as a fixed-column text report
// above a chart. Every change of the kind, the author or the cycle computes
// the chosen statistic again from the database; nothing is stored.

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <vector>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Chart;
class FlexGrid;
}  // namespace platform

class frm_stat : public QDialog {
  Q_OBJECT
 public:
  explicit frm_stat(QWidget* owner = nullptr);
  ~frm_stat() override;

  static inline const QString kCaption = QStringLiteral("Statistik");
  static constexpr int kKindCount = 8;
  // The kinds by their index in cmb_stat.
  enum Kind { kTotals, kCycles, kAuthors, kAuthorByCycle, kCycleByAuthor, kReport, kPriceValue, kLending };
  // The views of cmb_preiswert.
  enum View { kPricesView, kValuesView, kValueVsPriceView };

  // Loads a new window and shows it modally over the main window.
  static void ShowDialog(QWidget* owner);

  // --- the frame and its wiring (frm_stat.cpp)
  void Form_Load();
  void Form_KeyPress(int& keyAscii);
  void btn_next_Click();
  void btn_prev_Click();
  void cmb_autoren_Click();
  void cmb_zyklen_Click();
  void cmb_preiswert_Click();
  void UpdateNavCaptions();
  void ShowSelectors(bool enabled, bool author, bool cycle, bool priceValue);
  // Selects an item of one of the window's combos in code, which raises the
  // combo's change handler as a user's choice would.
  void SelectItem(QComboBox* combo, int index);

  // --- the report frame (statreport.cpp)
  void cmb_stat_Click();
  void SetShare(int32_t count, int32_t total);
  // The last row of a list takes what the rows before it leave of 1.
  void CorrectLastRow();
  // Rows of HEFTLIST for which field + condition holds. Throws platform::DbError.
  int32_t CountDBEntries(const QString& field, const QString& condition);
  // The report as the box holds it, lines ended by CR LF.
  const QString& ReportText() const { return report_; }

  // --- the value lists (statlists.cpp)
  int32_t FetchDBList(const QString& field);
  void FillCycleCombo();
  static QString AuthorInitials(const QString& name);
  // Throws platform::DbError.
  int32_t GetAuflage(int32_t nr);

  // --- the charts (statcharts.cpp)
  void InitChart();
  void ConfigureCategoryAxis(int columns);
  void ShowNoDataChart();
  void AuflagePlot(int32_t owned);
  void ZyklusPlot(int32_t count);
  void AutorPlot(int32_t count);
  void AutorZyklenPlot(int32_t count);
  void ZyklusAutorenPlot(int32_t count);
  void VerleihPlot(int32_t count);
  void ReportPlot(int32_t present, int32_t missing);
  void PreisWertPlot();

  // Controls, by the window's layout.
  QPlainTextEdit* txt_box1 = nullptr;
  platform::Chart* chart_stat = nullptr;
  QGroupBox* frm_control = nullptr;
  QPushButton* btn_prev = nullptr;
  QComboBox* cmb_stat = nullptr;
  QPushButton* btn_next = nullptr;
  QGroupBox* frm_4what = nullptr;
  QComboBox* cmb_autoren = nullptr;
  QComboBox* cmb_zyklen = nullptr;
  QComboBox* cmb_preiswert = nullptr;
  platform::FlexGrid* fg_zyklus = nullptr;  // never shown: sorts the cycle codes

  // Window variables.
  QStringList m_AuthorList;
  QStringList m_AuthorInitials;
  int32_t m_AuthorCount = 0;
  std::vector<int32_t> m_EditionList;
  int32_t m_EditionCount = 0;
  int32_t m_EmptyEditions = 0;
  int32_t m_CycleCount = 0;
  QString m_CountText;
  QString m_PercentText;
  double m_Share = 0;
  float m_ShareSum = 0;
  std::vector<int32_t> m_RowCounts;
  QStringList m_BorrowerList;
  bool m_SettingView = false;
  struct Amount {
    float amount = 0;
    int32_t nr = 0;
  };
  std::vector<Amount> m_PriceTable;
  std::vector<Amount> m_ValueTable;
  int32_t m_PriceCount = 0;
  int32_t m_ValueCount = 0;
  double m_AvgPrice = 0;
  double m_AvgValue = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Progress { Five, Cycles, Authors, Numbers, None };
  struct KindDesign {
    const char* item;
    const char* statusText;
    bool enabled, author, cycle, priceValue;  // ShowSelectors
    Progress progress;                        // BeginProgress's maximum
    void (frm_stat::*body)();
  };
  // The frame and the start-up read the kinds from here.
  static const KindDesign kKinds[kKindCount];

  // What GetPWVals finds of the prices (0) and the values (1) besides
  // their tables and counts.
  struct PWVals {
    float max = 0, min = 0;
    double sum = 0;
    int32_t maxNr = 0, minNr = 0;
  };

  // The kinds (statcounts.cpp, statprice.cpp, statlending.cpp).
  void TotalsStatistic();
  void CycleStatistic();
  void AuthorStatistic();
  void CountByValue(bool cycles);
  void AuthorByCycleStatistic();
  void CycleByAuthorStatistic();
  void MissingReport();
  void PriceValueStatistic();
  void GetPWVals(int32_t& priceCount, int32_t& valueCount, PWVals (&found)[2]);
  void LendingStatistic();
  void ShowVerleihVals();

  // Report helpers (statreport.cpp).
  int EntryCount() const;  // entries of the whole list
  int ProgressMaximum(Progress progress) const;
  // The count field and the share field of a count line.
  QString CountField() const;
  QString ShareField() const;
  void ShowReport();
  void ReportFailure(int number, const QString& description);

  // One count chart (statcharts.cpp): plot names its design.
  void DrawBars(int plot, int columns, const std::vector<int>& values, const QStringList& labels);

  QString report_;
  // Counts the runs, so that a chart that processes events notices a run
  // that started inside them.
  int runSerial_ = 0;
};
