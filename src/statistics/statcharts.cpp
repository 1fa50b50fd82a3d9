// The chart of the statistics window: its fixed look, its category axis, the
// placeholder without data, and the bars and lines a statistic's job plans,
// written into the chart control.

#include "core/status.h"
#include "platform/chart.h"
#include "platform/system.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QProgressBar>

using platform::Chart;
using statjob::ChartPlan;

namespace {

// Without a progress bar to write to this does nothing, so the drawing code can report a step
// unconditionally.
void SetProgress(int value) {
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(value);
}

}  // namespace

void frm_stat::InitChart() {
  chart_stat->setTitleVisible(false);
  chart_stat->setRowCount(1);
  chart_stat->setShowLegend(false);
  chart_stat->setAxisTitleVisible(Chart::kAxisX, false);
  chart_stat->setAxisTitleVisible(Chart::kAxisY, false);
  // categoryAxis() is read into a local copy, so the changes take effect only with setCategoryAxis
  // below; fields not named here keep their values.
  Chart::CategoryAxis axis = chart_stat->categoryAxis();
  axis.labelsAuto = false;
  axis.horzAlignment = Chart::kAlignCenter;
  chart_stat->setCategoryAxis(axis);
  chart_stat->setPlotBackdrop({Chart::kFillBrush, QColor(240, 240, 0), Chart::kFrameDoubleLine});
  chart_stat->setPlotWall({Chart::kBrushSolid, QColor(208, 208, 208)});
  chart_stat->setLegendBackdrop({Chart::kFillBrush, QColor(160, 160, 160), Chart::kFrameThickInner});
}

// Labels lie flat up to 32 columns and stand upright from 33 to 64. From 65 on the axis is hidden,
// so with 65 columns no label text shows, though the labels are still written.
void frm_stat::ConfigureCategoryAxis(int columns) {
  chart_stat->setDataSeriesInRow(true);
  Chart::CategoryAxis axis = chart_stat->categoryAxis();
  if (columns <= 64) {
    axis.hidden = false;
    axis.orientation = columns <= 32 ? Chart::kHorizontal : Chart::kVertical;
    axis.gridColor = QColor(140, 140, 140);
  } else {
    axis.hidden = true;
    axis.gridColor = QColor(208, 208, 208);
  }
  chart_stat->setCategoryAxis(axis);
}

// The message is the label of the only column: the chart shrinks to one cell with the value 0, and
// row and column must be selected before the data goes in.
void frm_stat::ShowNoDataChart() {
  chart_stat->setColumnCount(1);
  chart_stat->setRowCount(1);
  chart_stat->setRow(1);
  chart_stat->setColumn(1);
  chart_stat->setData(QStringLiteral("0"));
  chart_stat->setColumnLabel(QStringLiteral("Zu wenig Daten für ein sinnvolles Diagramm vorhanden"));
  Chart::SeriesStyle style = chart_stat->seriesStyle(1);
  // Turns off the label of the data point, so that the placeholder's 0 is not written beside the
  // message.
  style.labelLocation = Chart::kLabelNone;
  chart_stat->setSeriesStyle(1, style);
}

void frm_stat::DrawChart(const ChartPlan& plan) {
  switch (plan.form) {
    case ChartPlan::kKeep:
      break;
    case ChartPlan::kNoData:
      ShowNoDataChart();
      break;
    case ChartPlan::kBars:
      DrawBars(plan);
      break;
    case ChartPlan::kLines:
      DrawLines(plan);
      break;
    case ChartPlan::kViewLines:
      PreisWertPlot();
      break;
  }
}

void frm_stat::DrawBars(const ChartPlan& plan) {
  chart_stat->setRowCount(1);
  chart_stat->setChartType(plan.type);
  chart_stat->setRow(1);
  chart_stat->setColumnCount(plan.columns);
  // The chart's own count of columns bounds the bars.
  const int shown = chart_stat->columnCount();
  ConfigureCategoryAxis(shown);
  // Bars use only the first row of cells; a plan without cells writes no values instead of reading
  // a missing row.
  const QStringList values = plan.cells.empty() ? QStringList() : plan.cells.front();
  for (int i = 0; i < shown && i < values.size(); ++i) {
    chart_stat->setColumn(i + 1);
    chart_stat->setData(values[i]);
    chart_stat->setColumnLabel(plan.labels.value(i));
  }
  ApplySeries(plan);
}

void frm_stat::DrawLines(const ChartPlan& plan) {
  chart_stat->setChartType(plan.type);
  chart_stat->setRowCount(2);
  BeginProgress(plan.columns);
  // The axis is set up by axisColumns, a number of its own in the plan, while the data fills
  // plan.columns columns.
  ConfigureCategoryAxis(plan.axisColumns);
  chart_stat->setColumnCount(plan.columns);
  for (int i = 0; i < plan.columns; ++i) {
    chart_stat->setColumn(i + 1);
    for (int r = 0; r < int(plan.cells.size()); ++r) {
      chart_stat->setRow(r + 1);
      chart_stat->setData(plan.cells[size_t(r)].value(i));
      // A label belongs to the whole column, so it is written once, with the first row. value(i)
      // gives an empty text when the plan has fewer labels than columns.
      if (r == 0) chart_stat->setColumnLabel(plan.labels.value(i));
    }
    if (i % 20 == 0) SetProgress(i);
  }
  // The placeholder cuts the chart back to one cell, which discards the columns just written.
  // ApplySeries must not follow it, since a planned label location would replace the one the
  // placeholder has set.
  if (plan.tooFew) {
    ShowNoDataChart();
    return;
  }
  ApplySeries(plan);
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(bar->maximum());
}

// Changes only the looks the plan sets; an unset one keeps what the series had from an earlier
// chart. The chart counts series from 1 and the plan from 0, so series 1 takes plan.series[0].
void frm_stat::ApplySeries(const ChartPlan& plan) {
  for (int s = 1; s <= int(plan.series.size()); ++s) {
    const statjob::SeriesLook& look = plan.series[size_t(s - 1)];
    Chart::SeriesStyle style = chart_stat->seriesStyle(s);
    if (look.fillColor) style.fillColor = *look.fillColor;
    if (look.brushStyle) style.brushStyle = *look.brushStyle;
    if (look.labelComponent) style.labelComponent = *look.labelComponent;
    if (look.labelLocation) style.labelLocation = *look.labelLocation;
    if (look.labelColor) style.labelColor = *look.labelColor;
    if (look.labelFontStyle) style.labelFontStyle = *look.labelFontStyle;
    if (look.penStyle) style.penStyle = *look.penStyle;
    if (look.penWidth) style.penWidth = *look.penWidth;
    chart_stat->setSeriesStyle(s, style);
  }
}

void frm_stat::PreisWertPlot() {
  SetStatus(kPanelStatus, QStringLiteral("Zeichne Preis/Wert Plot ..."));
  // A choice made while events are processed starts its own run or chart,
  // and this one gives way to it.
  const int serial = ++runSerial_;
  platform::DoEvents();
  // If this call took serial 5 and a choice made inside DoEvents raised it to 6, the chart of that
  // choice is already under way and this one must not draw over it.
  if (serial != runSerial_) return;
  // The selected view and the amounts are read after the events, so they are the ones in force
  // when the drawing starts.
  DrawLines(statjob::PriceValueChart(m_Amounts, cmb_preiswert->currentIndex()));
}
