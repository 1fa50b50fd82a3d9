#pragma once

// The statistics window "Statistik": one of eight statistics over the whole
// list at a time (never the filter result), as a fixed-column text report
// above a chart. Every change of the kind, the author or the cycle computes
// the chosen statistic again from the database (the statistics job); the
// window shows its report and draws its chart.

#include "jobs/statjob.h"
#include "list/listbarprogress.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Chart;
}

class frm_stat : public QDialog {
  Q_OBJECT
 public:
  explicit frm_stat(QWidget* owner = nullptr);
  ~frm_stat() override;

  static inline const QString kCaption = QStringLiteral("Statistik");
  static constexpr int kKindCount = statjob::kKindCount;
  // The kinds by their index in cmb_stat, and the views of cmb_preiswert.
  using Kind = statjob::Kind;
  using enum statjob::Kind;
  using View = statjob::View;
  using enum statjob::View;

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
  void FillCycleCombo();

  // --- the run of a statistic (statreport.cpp)
  void cmb_stat_Click();
  // The report as the box holds it, lines ended by CR LF.
  const QString& ReportText() const { return report_; }
  // What the statistics count with: the list's noun and numbers as they stand now.
  statjob::Figures ListFigures() const;

  // --- the chart (statcharts.cpp)
  void InitChart();
  void ConfigureCategoryAxis(int columns);
  void ShowNoDataChart();
  // Writes a statistic's chart into chart_stat.
  void DrawChart(const statjob::ChartPlan& plan);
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

  // Window variables: the value lists, the amounts of the last price and
  // value run, and the flag that keeps the view selector from drawing while
  // that run changes it.
  statjob::Lists m_Lists;
  statjob::PriceValues m_Amounts;
  bool m_SettingView = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct KindDesign {
    const char* item;
    const char* statusText;
    bool enabled, author, cycle, priceValue;  // ShowSelectors
    void (frm_stat::*body)();
  };
  // The frame and the start-up read the kinds from here.
  static const KindDesign kKinds[kKindCount];

  // The kinds: each runs its job and shows what it gives (statreport.cpp).
  void TotalsStatistic();
  void CycleStatistic();
  void AuthorStatistic();
  void AuthorByCycleStatistic();
  void CycleByAuthorStatistic();
  void MissingReport();
  void PriceValueStatistic();
  void LendingStatistic();

  statjob::Run JobRun() const;
  void Show(const statjob::Result& result);
  void ShowReport();
  void ReportFailure(int number, const QString& description);

  // The chart's two forms (statcharts.cpp).
  void DrawBars(const statjob::ChartPlan& plan);
  void DrawLines(const statjob::ChartPlan& plan);
  void ApplySeries(const statjob::ChartPlan& plan);

  QString report_;
  // The kinds count without letting events run (the price chart lets them
  // run once, itself).
  mutable ListBarProgress progress_;
  // Counts the runs, so that a chart that processes events notices a run
  // that started inside them.
  int runSerial_ = 0;
};
