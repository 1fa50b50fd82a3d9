// The charts of the statistics: the chart's fixed look, its category axis,
// the placeholder without data, the count charts and the price and value
// line chart.

#include "core/globals.h"
#include "core/status.h"
#include "core/textutil.h"
#include "listgrids/listgrids.h"
#include "platform/chart.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QProgressBar>

using platform::Chart;

namespace {

void SetProgress(int value) {
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(value);
}

// Numbers go into the chart as text; single-precision amounts with the
// seven digits they hold.
QString FloatText(float value) { return QString::number(double(value), 'g', 7); }
QString DoubleText(double value) { return QString::number(value, 'g', 15); }

}  // namespace

namespace {

// How a count chart differs from the others; the charts name their row here.
// (Their own prefix: the window's kinds carry names such as kReport.)
enum Plot {
  kPlotAuflage,
  kPlotReport,
  kPlotZyklus,
  kPlotAutor,
  kPlotVerleih,
  kPlotZyklusAutoren,
  kPlotAutorZyklenArea,
  kPlotAutorZyklenBar
};

enum Labels {
  kAlways,      // white, bold, centred, showing the value
  kUpTo28,      // centred while there are 28 bars or fewer
  kOnlyOneBar,  // centred for a single bar
};

struct BarDesign {
  int type;
  QColor colour;
  Labels labels;
};

const BarDesign kBarDesigns[] = {
    {Chart::kBar2d, QColor(200, 0, 0), kAlways},        {Chart::kBar2d, QColor(0, 0, 225), kAlways},
    {Chart::kBar2d, QColor(0, 0, 200), kUpTo28},        {Chart::kBar2d, QColor(0, 120, 0), kUpTo28},
    {Chart::kBar2d, QColor(90, 90, 240), kUpTo28},      {Chart::kBar2d, QColor(0, 130, 100), kUpTo28},
    {Chart::kArea2d, QColor(0, 100, 160), kOnlyOneBar}, {Chart::kBar2d, QColor(0, 100, 160), kOnlyOneBar},
};

}  // namespace

void frm_stat::InitChart() {
  chart_stat->setTitleVisible(false);
  chart_stat->setRowCount(1);
  chart_stat->setShowLegend(false);
  chart_stat->setAxisTitleVisible(Chart::kAxisX, false);
  chart_stat->setAxisTitleVisible(Chart::kAxisY, false);
  Chart::CategoryAxis axis = chart_stat->categoryAxis();
  axis.labelsAuto = false;
  axis.horzAlignment = Chart::kAlignCenter;
  chart_stat->setCategoryAxis(axis);
  chart_stat->setPlotBackdrop({Chart::kFillBrush, QColor(240, 240, 0), Chart::kFrameDoubleLine});
  chart_stat->setPlotWall({Chart::kBrushSolid, QColor(208, 208, 208)});
  chart_stat->setLegendBackdrop({Chart::kFillBrush, QColor(160, 160, 160), Chart::kFrameThickInner});
}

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

void frm_stat::ShowNoDataChart() {
  chart_stat->setColumnCount(1);
  chart_stat->setRowCount(1);
  chart_stat->setRow(1);
  chart_stat->setColumn(1);
  chart_stat->setData(QStringLiteral("0"));
  chart_stat->setColumnLabel(QStringLiteral("Zu wenig Daten für ein sinnvolles Diagramm vorhanden"));
  Chart::SeriesStyle style = chart_stat->seriesStyle(1);
  style.labelLocation = Chart::kLabelNone;
  chart_stat->setSeriesStyle(1, style);
}

void frm_stat::DrawBars(int plot, int columns, const std::vector<int>& values, const QStringList& labels) {
  const BarDesign& design = kBarDesigns[plot];
  chart_stat->setRowCount(1);
  chart_stat->setChartType(design.type);
  chart_stat->setRow(1);
  chart_stat->setColumnCount(columns);
  const int shown = chart_stat->columnCount();
  ConfigureCategoryAxis(shown);
  for (int i = 0; i < shown && i < int(values.size()); ++i) {
    chart_stat->setColumn(i + 1);
    chart_stat->setData(QString::number(values[size_t(i)]));
    chart_stat->setColumnLabel(labels.value(i));
  }
  for (int s = 1; s <= chart_stat->seriesCount(); ++s) {
    Chart::SeriesStyle style = chart_stat->seriesStyle(s);
    style.fillColor = design.colour;
    switch (design.labels) {
      case kAlways:
        style.brushStyle = Chart::kBrushSolid;
        style.labelComponent = Chart::kComponentValue;
        style.labelLocation = Chart::kLabelCenter;
        style.labelColor = QColor(255, 255, 255);
        style.labelFontStyle = Chart::kFontBold;
        break;
      case kUpTo28:
        style.labelLocation = shown <= 28 ? Chart::kLabelCenter : Chart::kLabelNone;
        break;
      case kOnlyOneBar:
        style.labelLocation = shown == 1 ? Chart::kLabelCenter : Chart::kLabelNone;
        break;
    }
    chart_stat->setSeriesStyle(s, style);
  }
}

void frm_stat::AuflagePlot(int32_t owned) {
  const int total = EntryCount();
  std::vector<int> values = {total, total - owned, owned};
  QStringList labels = {QStringLiteral("Gesamt"), QStringLiteral("Fehlend"), QStringLiteral("Vorhanden")};
  // Editions without entries, and those above the last one in use, show 0.
  int k = m_EmptyEditions;
  for (int e = 1; e <= g_MaxEdition; ++e) {
    int value = 0;
    if (k < m_EditionCount && m_EditionList[size_t(k)] == e) value = m_RowCounts[size_t(k++)];
    values.push_back(value);
    labels << QStringLiteral("%1. Auflage").arg(e);
  }
  DrawBars(kPlotAuflage, g_MaxEdition + 3, values, labels);
}

void frm_stat::ReportPlot(int32_t present, int32_t missing) {
  const std::vector<int> values = {g_MaxNr - EntryCount(), present, missing};
  const QStringList labels = {QStringLiteral("Fehlende ") + g_ListKind, QStringLiteral("Jubelbände vorhanden"),
                              QStringLiteral("Jubelbände fehlend")};
  DrawBars(kPlotReport, 3, values, labels);
}

void frm_stat::ZyklusPlot(int32_t count) {
  QStringList labels;
  for (int i = 0; i < count && i < fg_zyklus->rows(); ++i) labels << fg_zyklus->textMatrix(i, 1);
  DrawBars(kPlotZyklus, count, m_RowCounts, labels);
}

void frm_stat::AutorPlot(int32_t count) { DrawBars(kPlotAutor, count, m_RowCounts, m_AuthorInitials); }

void frm_stat::AutorZyklenPlot(int32_t count) {
  QStringList labels;
  for (int i = 0; i < count && i < fg_zyklus->rows(); ++i) labels << fg_zyklus->textMatrix(i, 1);
  DrawBars(count > 1 ? kPlotAutorZyklenArea : kPlotAutorZyklenBar, count, m_RowCounts, labels);
}

void frm_stat::ZyklusAutorenPlot(int32_t count) {
  std::vector<int> values;
  QStringList labels;
  for (int i = 0; i < count && i < int(m_RowCounts.size()); ++i) {
    if (m_RowCounts[size_t(i)] <= 0) continue;
    values.push_back(m_RowCounts[size_t(i)]);
    labels << m_AuthorInitials.value(i);
  }
  DrawBars(kPlotZyklusAutoren, int(values.size()), values, labels);
}

void frm_stat::VerleihPlot(int32_t count) { DrawBars(kPlotVerleih, count, m_RowCounts, m_BorrowerList); }

void frm_stat::PreisWertPlot() {
  SetStatus(kPanelStatus, QStringLiteral("Zeichne Preis/Wert Plot ..."));
  // A choice made while events are processed starts its own run or chart,
  // and this one gives way to it.
  const int serial = ++runSerial_;
  platform::DoEvents();
  if (serial != runSerial_) return;
  chart_stat->setChartType(Chart::kLine2d);
  chart_stat->setRowCount(2);
  const int view = cmb_preiswert->currentIndex();
  QColor colour;
  if (view != kValueVsPriceView) {
    const bool prices = view != kValuesView;
    const std::vector<Amount>& table = prices ? m_PriceTable : m_ValueTable;
    const int n = std::min<int>(prices ? m_PriceCount : m_ValueCount, int(table.size()));
    const QString average = DoubleText(prices ? m_AvgPrice : m_AvgValue);
    BeginProgress(n);
    ConfigureCategoryAxis(n < 32 ? 1 : 99);
    chart_stat->setColumnCount(n);
    for (int i = 0; i < n; ++i) {
      chart_stat->setRow(1);
      chart_stat->setColumn(i + 1);
      chart_stat->setData(FloatText(table[size_t(i)].amount));
      chart_stat->setColumnLabel(QString::number(table[size_t(i)].nr));
      chart_stat->setRow(2);
      chart_stat->setData(average);
      if (i % 20 == 0) SetProgress(i);
    }
    colour = prices ? QColor(164, 10, 10) : QColor(10, 134, 10);
  } else {
    // Pairs of the entries with both a price and a value, by entry number.
    struct Pair {
      float difference;
      int32_t nr;
    };
    std::vector<Pair> pairs;
    pairs.reserve(size_t(MinOf(m_PriceCount, m_ValueCount)) + 1);
    int v = 0;
    for (int p = 0; p < m_PriceCount; ++p) {
      const Amount& price = m_PriceTable[size_t(p)];
      // Both tables are in ascending entry numbers: the search goes on where it stopped.
      while (v < m_ValueCount && m_ValueTable[size_t(v)].nr < price.nr) ++v;
      if (v < m_ValueCount && m_ValueTable[size_t(v)].nr == price.nr)
        pairs.push_back({m_ValueTable[size_t(v)].amount - price.amount, price.nr});
    }
    const int k = int(pairs.size());
    BeginProgress(k);
    ConfigureCategoryAxis(k < 32 ? 1 : 99);
    chart_stat->setColumnCount(k);
    double sum = 0;
    for (int i = 0; i < k; ++i) {
      chart_stat->setRow(1);
      chart_stat->setColumn(i + 1);
      chart_stat->setData(FloatText(pairs[size_t(i)].difference));
      sum += chart_stat->value(1, i + 1);
      chart_stat->setColumnLabel(QString::number(pairs[size_t(i)].nr));
      if (i % 20 == 0) SetProgress(i);
    }
    const int columns = chart_stat->columnCount();
    if (columns < 2) {
      ShowNoDataChart();
      return;
    }
    chart_stat->setRow(2);
    const float average = static_cast<float>(sum / columns);
    for (int c = 1; c <= columns; ++c) {
      chart_stat->setColumn(c);
      chart_stat->setData(FloatText(average));
    }
    colour = QColor(10, 10, 174);
  }
  for (int s = 1; s <= 2; ++s) {
    Chart::SeriesStyle style = chart_stat->seriesStyle(s);
    style.fillColor = colour;
    style.labelLocation = Chart::kLabelNone;
    if (s == 2) {
      style.penStyle = Chart::kPenDashed;
      style.penWidth = 1;
    }
    chart_stat->setSeriesStyle(s, style);
  }
  if (QProgressBar* bar = ProgressTarget()) bar->setValue(bar->maximum());
}
