// The chart control: its data grid and the Qt series and axes it builds.

#include "platform/chart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

using platform::Chart;

// Fills row r of the grid through the current cell, as the program does.
void Fill(Chart& chart, int r, const std::vector<QString>& data, const QStringList& labels = {}) {
  // The column moves while the row stays, and data and label both go to the current cell. Columns
  // count from 1, the vector from 0. The grid must already have data.size() columns, because a
  // column outside it is not taken and the text would land in the cell before.
  chart.setRow(r);
  for (int c = 1; c <= int(data.size()); ++c) {
    chart.setColumn(c);
    chart.setData(data[size_t(c - 1)]);
    // Labels may be fewer than the cells or none at all, so a second row can be filled without
    // touching the labels given with the first.
    if (c <= labels.size()) chart.setColumnLabel(labels[c - 1]);
  }
}

// Null stands for no series, for several and for one of another type, so a single check against
// nullptr in a test covers all three. The chart keeps ownership of the series.
template <typename T>
T* OnlySeries(QChart* chart) {
  const auto series = chart->series();
  return series.size() == 1 ? qobject_cast<T*>(series.front()) : nullptr;
}

// Tests that expect an axis check for null first, then cast to the axis class they need. With
// several axes in one direction only the first is seen.
QAbstractAxis* Axis(QChart* chart, Qt::Orientation orientation) {
  const auto axes = chart->axes(orientation);
  return axes.isEmpty() ? nullptr : axes.front();
}

TEST(ChartTest, DataGridKeepsCellsAndLabelsThroughResizing) {
  Chart chart;
  chart.setRowCount(2);
  chart.setColumnCount(3);
  // The decimal comma in "2,5" is deliberate: the cell gives it back with a point below, while "x"
  // stays a cell that counts as 0.
  Fill(chart, 1, {"1", "2,5", "x"}, {"A", "B", "C"});
  Fill(chart, 2, {"4", "5", "6"});
  chart.setRow(1);
  chart.setColumn(2);
  EXPECT_EQ(chart.data(), QStringLiteral("2.5"));
  EXPECT_EQ(chart.columnLabel(), QStringLiteral("B"));
  EXPECT_EQ(chart.value(1, 3), 0);  // no number
  EXPECT_EQ(chart.value(2, 3), 6);

  // Dropping the third column takes its label along, and a column added later starts with value 0
  // and an empty label. The cells of columns 1 and 2 must come through both changes.
  chart.setColumnCount(2);
  EXPECT_EQ(chart.columnCount(), 2);
  EXPECT_EQ(chart.label(3), QString());
  chart.setColumnCount(4);
  EXPECT_EQ(chart.value(2, 2), 5);
  EXPECT_EQ(chart.value(2, 4), 0);
  EXPECT_EQ(chart.label(4), QString());
  // A current cell outside the grid is not taken.
  chart.setColumn(9);
  // Column 2 has been current since before the two resizes, both of which left it inside the grid,
  // so the refused 9 falls back to it.
  EXPECT_EQ(chart.column(), 2);
  chart.setRowCount(1);
  EXPECT_EQ(chart.row(), 1);
  // The grid is now one row by four columns: four series when columns are the series, one when
  // rows are.
  EXPECT_EQ(chart.seriesCount(), 4);  // columns are series until rows are set to be
  chart.setDataSeriesInRow(true);
  EXPECT_EQ(chart.seriesCount(), 1);
  // A grid without columns takes no data.
  chart.setColumnCount(0);
  // The write is dropped without an error, and reading the cell gives "0" rather than an empty
  // string.
  chart.setData(QStringLiteral("7"));
  EXPECT_EQ(chart.data(), QStringLiteral("0"));
}

TEST(ChartTest, BarChartBuildsOneSetPerRowWithItsStyle) {
  Chart chart;
  chart.setDataSeriesInRow(true);
  chart.setChartType(Chart::kBar2d);
  // No row count is set here or in several tests below: they rely on a new chart having one row,
  // which the single bar set confirms.
  chart.setColumnCount(3);
  // Repeated labels stay apart: two authors may share their initials.
  Fill(chart, 1, {"5", "0", "12"}, {"KM", "KM", "Gesamt"});
  Chart::SeriesStyle style;
  style.fillColor = QColor(200, 0, 0);
  style.labelLocation = Chart::kLabelCenter;
  style.labelColor = Qt::white;
  style.labelFontStyle = Chart::kFontBold;
  chart.setSeriesStyle(1, style);

  auto* bars = OnlySeries<QBarSeries>(chart.qtChart());
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->count(), 1);
  QBarSet* set = bars->barSets().front();
  EXPECT_EQ(set->count(), 3);
  // Sets count from 0, grid columns from 1: at(2) is the cell of column 3.
  EXPECT_EQ(set->at(0), 5);
  EXPECT_EQ(set->at(2), 12);
  EXPECT_EQ(set->color(), QColor(200, 0, 0));
  // Each bar writes its value, bold; a bar of 0 writes none.
  const std::vector<Chart::ValueLabel> labels = chart.valueLabels();
  // Labels are packed, not indexed by bar: of 5, 0 and 12 the middle one is left out, so labels[1]
  // belongs to the third bar.
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, QStringLiteral("5"));
  EXPECT_EQ(labels[1].text, QStringLiteral("12"));
  for (const Chart::ValueLabel& label : labels) EXPECT_TRUE(label.font.bold());
  auto* categories = qobject_cast<QBarCategoryAxis*>(Axis(chart.qtChart(), Qt::Horizontal));
  ASSERT_NE(categories, nullptr);
  ASSERT_EQ(categories->count(), 3);
  // QBarCategoryAxis does not hold the same category twice, so a second plain "KM" would be lost
  // and shift the bars against their names. Hence the test asks only for the beginning of the text
  // and for a difference between the two.
  EXPECT_TRUE(categories->categories().at(1).startsWith(QStringLiteral("KM")));
  EXPECT_NE(categories->categories().at(0), categories->categories().at(1));
  EXPECT_EQ(categories->categories().at(2), QStringLiteral("Gesamt"));

  // Without a label location the values are not written.
  style.labelLocation = Chart::kLabelNone;
  // The style changes after the Qt chart was already built and read, so this also checks that a
  // later setting still takes effect.
  chart.setSeriesStyle(1, style);
  EXPECT_TRUE(chart.valueLabels().empty());
}

TEST(ChartTest, LineChartDrawsEachRowAndDashesWhereAsked) {
  Chart chart;
  chart.setDataSeriesInRow(true);
  chart.setChartType(Chart::kLine2d);
  chart.setRowCount(2);
  chart.setColumnCount(3);
  Fill(chart, 1, {"12.5", "3", "-2.5"}, {"1", "2", "5"});
  Fill(chart, 2, {"4.33", "4.33", "4.33"});
  Chart::SeriesStyle style;
  style.fillColor = QColor(164, 10, 10);
  chart.setSeriesStyle(1, style);
  // The same style object goes on to series 2, so the fill colour set for series 1 carries over
  // and colours the dashed pen too.
  style.penStyle = Chart::kPenDashed;
  style.penWidth = 1;
  chart.setSeriesStyle(2, style);

  const auto series = chart.qtChart()->series();
  ASSERT_EQ(series.size(), 2);
  auto* amounts = qobject_cast<QLineSeries*>(series[0]);
  auto* average = qobject_cast<QLineSeries*>(series[1]);
  ASSERT_TRUE(amounts && average);
  ASSERT_EQ(amounts->count(), 3);
  // The x value is the column's position from 0, not its label: the third point stands at 2
  // although its label is "5".
  EXPECT_EQ(amounts->at(2), QPointF(2, -2.5));
  EXPECT_EQ(amounts->pen().color(), QColor(164, 10, 10));
  EXPECT_EQ(amounts->pen().style(), Qt::SolidLine);
  EXPECT_EQ(average->pen().style(), Qt::DashLine);
  EXPECT_EQ(average->pen().width(), 1);
  EXPECT_EQ(average->pen().color(), QColor(164, 10, 10));
  EXPECT_FALSE(amounts->pointLabelsVisible());
  // The value axis reaches below zero for a negative point.
  auto* values = qobject_cast<QValueAxis*>(Axis(chart.qtChart(), Qt::Vertical));
  ASSERT_NE(values, nullptr);
  // Only bounds are checked, which leaves the axis free to round its range outwards.
  EXPECT_LE(values->min(), -2.5);
  EXPECT_GE(values->max(), 12.5);
}

TEST(ChartTest, AreaChartFillsItsRow) {
  Chart chart;
  chart.setDataSeriesInRow(true);
  chart.setChartType(Chart::kArea2d);
  chart.setColumnCount(4);
  Fill(chart, 1, {"1", "0", "3", "2"});
  Chart::SeriesStyle style;
  style.fillColor = QColor(0, 100, 160);
  chart.setSeriesStyle(1, style);
  auto* area = OnlySeries<QAreaSeries>(chart.qtChart());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->brush().color(), QColor(0, 100, 160));
  ASSERT_EQ(area->upperSeries()->count(), 4);
  EXPECT_EQ(area->upperSeries()->at(2).y(), 3);
  // Without a lower series, QAreaSeries fills down to the horizontal axis, so the row's values
  // alone describe the area.
  EXPECT_EQ(area->lowerSeries(), nullptr);
}

TEST(ChartTest, CategoryAxisOrientationAndHiding) {
  Chart chart;
  chart.setDataSeriesInRow(true);
  chart.setColumnCount(40);
  Chart::CategoryAxis axis;
  axis.orientation = Chart::kVertical;
  axis.gridColor = QColor(140, 140, 140);
  chart.setCategoryAxis(axis);
  auto* categories = qobject_cast<QBarCategoryAxis*>(Axis(chart.qtChart(), Qt::Horizontal));
  ASSERT_NE(categories, nullptr);
  EXPECT_TRUE(categories->isVisible());
  EXPECT_EQ(categories->labelsAngle(), -90);
  EXPECT_EQ(categories->gridLineColor(), QColor(140, 140, 140));
  // Columns that were never given a label still need a category each, otherwise the axis would be
  // shorter than the row of bars.
  EXPECT_EQ(categories->count(), 40);

  // Hidden, the axis carries no labels at all, however many columns.
  axis.hidden = true;
  chart.setCategoryAxis(axis);
  chart.setColumnCount(5000);
  QAbstractAxis* hidden = Axis(chart.qtChart(), Qt::Horizontal);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->isVisible());
  // The cast must fail: a hidden axis is of another class than QBarCategoryAxis, which spares
  // building 5000 categories. The bars themselves must still be complete, as the next check shows.
  EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(hidden), nullptr);
  EXPECT_EQ(OnlySeries<QBarSeries>(chart.qtChart())->barSets().front()->count(), 5000);
}

TEST(ChartTest, LookSettingsReachTheChart) {
  Chart chart;
  chart.setShowLegend(false);
  chart.setPlotBackdrop({Chart::kFillBrush, QColor(240, 240, 0), Chart::kFrameDoubleLine});
  chart.setPlotWall({Chart::kBrushSolid, QColor(208, 208, 208)});
  chart.setLegendBackdrop({Chart::kFillBrush, QColor(160, 160, 160), Chart::kFrameThickInner});
  QChart* qt = chart.qtChart();
  EXPECT_FALSE(qt->legend()->isVisible());
  EXPECT_EQ(qt->backgroundBrush().color(), QColor(240, 240, 0));
  EXPECT_TRUE(qt->isPlotAreaBackgroundVisible());
  EXPECT_EQ(qt->plotAreaBackgroundBrush().color(), QColor(208, 208, 208));
  EXPECT_EQ(qt->legend()->brush().color(), QColor(160, 160, 160));
  // The frame style is read back from the control's own settings, while the colours above are read
  // from the Qt chart.
  EXPECT_EQ(chart.plotBackdrop().frameStyle, Chart::kFrameDoubleLine);
}

TEST(ChartTest, SeriesStylesStayWithTheirNumber) {
  Chart chart;
  chart.setDataSeriesInRow(true);
  chart.setRowCount(2);
  Chart::SeriesStyle dashed;
  dashed.penStyle = Chart::kPenDashed;
  chart.setSeriesStyle(2, dashed);
  chart.setRowCount(1);
  // A series that does not exist takes no style.
  Chart::SeriesStyle other;
  other.penWidth = 7;
  chart.setSeriesStyle(3, other);
  // Series 3 lies outside the one-row grid, so reading it gives a default style instead of the
  // width 7 just offered.
  EXPECT_EQ(chart.seriesStyle(3).penWidth, Chart::SeriesStyle().penWidth);
  chart.setRowCount(2);
  // Style 2 was set while two rows existed and outlives the time when only one did.
  EXPECT_EQ(chart.seriesStyle(2).penStyle, Chart::kPenDashed);
}

}  // namespace

namespace {

// Neither cut nor overlapping: every label (each of its lines) fits the
// width of its category, or the labels stand upright.
TEST(ChartTest, CategoryLabelsFitTheirCategories) {
  struct Case {
    QStringList labels;
    bool upright;
  };
  // At a width of 641 the share per label is 561 / 8, about 70 pixels, for these eight names, but
  // only about 18 for the 31 numbers and under 9 for the 64 cycles. That is why the last two cases
  // must stand upright.
  QStringList editions = {"Gesamt", "Fehlend", "Vorhanden"};
  for (int e = 1; e <= 5; ++e) editions << QStringLiteral("%1. Auflage").arg(e);
  QStringList numbers;
  for (int i = 0; i < 31; ++i) numbers << QString::number(10000 + i * 7);
  QStringList cycles;
  for (int i = 1; i <= 64; ++i) cycles << QString::number(i);
  const Case cases[] = {{editions, false}, {numbers, true}, {cycles, true}};
  for (const Case& c : cases) {
    Chart chart;
    chart.resize(641, 255);
    chart.setDataSeriesInRow(true);
    chart.setColumnCount(int(c.labels.size()));
    Fill(chart, 1, std::vector<QString>(size_t(c.labels.size()), QStringLiteral("1")), c.labels);
    QChart* qt = chart.qtChart();
    auto* axis = qobject_cast<QBarCategoryAxis*>(Axis(qt, Qt::Horizontal));
    ASSERT_NE(axis, nullptr);
    EXPECT_FALSE(axis->truncateLabels());
    EXPECT_EQ(axis->labelsAngle() != 0, c.upright) << c.labels.front().toStdString();
    const double slot = (chart.width() - 80.0) / c.labels.size();
    const QFontMetricsF fm(axis->labelsFont());
    // Upright, the labels shown stand at least their height apart.
    int previous = -1000;
    const QStringList shown = axis->categories();
    for (int i = 0; i < shown.size(); ++i) {
      const QString& label = shown[i];
      if (c.upright) {
        // Upright labels may be thinned out: a left-out one keeps its place as an empty text or
        // one starting with a zero-width space, so i remains the column number.
        if (label.startsWith(QChar(0x200B)) || label.isEmpty()) continue;
        // Text height may use three quarters of the distance to the last label shown. With 64
        // columns, neighbours offer about 6.6 pixels and every third column about 19.7. The start
        // value of -1000 lets the first label pass.
        EXPECT_LE(fm.height(), (i - previous) * slot * 0.75) << label.toStdString();
        previous = i;
        continue;
      }
      for (const QString& line : label.split(QStringLiteral("<br>")))
        EXPECT_LE(fm.horizontalAdvance(line), slot) << line.toStdString();
    }
  }
}

}  // namespace

namespace {

TEST(ChartTest, ValueLabelsFitBesideEachOther) {
  // With 28 columns each has about 20 pixels, so the three lengths run from a value that fits
  // easily to one that is far wider when written flat in a usual font size.
  for (const char* value : {"7", "1000", "123456"}) {
    Chart chart;
    chart.resize(641, 255);
    chart.setDataSeriesInRow(true);
    chart.setColumnCount(28);
    Fill(chart, 1, std::vector<QString>(28, QString::fromLatin1(value)));
    Chart::SeriesStyle style;
    style.labelLocation = Chart::kLabelCenter;
    style.labelFontStyle = Chart::kFontBold;
    chart.setSeriesStyle(1, style);
    const std::vector<Chart::ValueLabel> labels = chart.valueLabels();
    ASSERT_EQ(labels.size(), 28u);
    const QFont font = labels.front().font;
    EXPECT_TRUE(font.bold());
    const QFontMetricsF fm(font);
    const double slot = (chart.width() - 80.0) / 28;
    // Turned upright, a label takes up its font height across the bar instead of its text width,
    // so the measure changes with the direction.
    if (!labels.front().upright)
      EXPECT_LE(fm.horizontalAdvance(QString::fromLatin1(value)), slot) << value;
    else
      EXPECT_LE(fm.height(), slot) << value;
  }
}

}  // namespace

namespace {

// The chart laid out on the screen, as the statistics window shows it.
void ShowLaidOut(Chart& chart) {
  chart.resize(641, 255);
  chart.show();
  // Layout happens while events are processed, so the loop runs until the plot area has a usable
  // height, and gives up after 100 rounds instead of hanging.
  for (int i = 0; i < 100 && chart.qtChart()->plotArea().height() < 100; ++i) QCoreApplication::processEvents();
  // ASSERT leaves only this function, which must return void for it; the calling test is marked as
  // failed but runs on.
  ASSERT_GE(chart.qtChart()->plotArea().height(), 100);
}

// Whole and readable: every value label stands inside the plot area, off
// the axis, on its own bar in the bar's label colour, or just above a bar
// too short to hold it, black on the wall.
TEST(ChartTest, ValueLabelsStandWholeInsideThePlotArea) {
  std::vector<QString> many;
  // Tall and tiny bars alternate, so wide labels have short bars as neighbours.
  for (int i = 0; i < 28; ++i) many.push_back(i % 2 ? QStringLiteral("1") : QStringLiteral("123456"));
  const std::vector<QString> cases[] = {{"293", "2", "2"}, {"2", "293"}, {"0", "1", "0"}, many};
  for (const std::vector<QString>& values : cases) {
    SCOPED_TRACE(values.front().toStdString() + " " + values.back().toStdString());
    Chart chart;
    chart.setDataSeriesInRow(true);
    chart.setColumnCount(int(values.size()));
    Fill(chart, 1, values);
    Chart::SeriesStyle style;
    style.fillColor = QColor(0, 0, 225);
    style.labelLocation = Chart::kLabelCenter;
    style.labelColor = Qt::white;
    style.labelFontStyle = Chart::kFontBold;
    chart.setSeriesStyle(1, style);
    ShowLaidOut(chart);
    QChart* qt = chart.qtChart();
    QAbstractSeries* bars = qt->series().front();
    const QRectF plot = qt->plotArea();
    const std::vector<Chart::ValueLabel> labels = chart.valueLabels();
    // A bar of 0 gets no label.
    std::vector<size_t> labelled;
    // Maps the packed labels back to their bars: for 0, 1, 0 the list holds just 1, so labels[0]
    // is compared with the middle column.
    for (size_t k = 0; k < values.size(); ++k)
      if (values[k] != QStringLiteral("0")) labelled.push_back(k);
    ASSERT_EQ(labels.size(), labelled.size());
    const double slot = plot.width() / double(values.size());
    for (size_t i = 0; i < labelled.size(); ++i) {
      const size_t k = labelled[i];
      const Chart::ValueLabel& label = labels[i];
      SCOPED_TRACE(k);
      EXPECT_EQ(label.text, values[k]);
      EXPECT_TRUE(plot.contains(label.rect))
          << ::testing::PrintToString(label.rect.toRect()) << " in " << ::testing::PrintToString(plot.toRect());
      // QRectF::contains accepts a rectangle that touches the edge, so staying off the axis needs
      // this strict comparison.
      EXPECT_LT(label.rect.bottom(), plot.bottom());  // the axis line
      // Bar k is centred on x = k, and positions grow downwards, so top is the smaller number.
      // Mapping needs the finished layout from ShowLaidOut.
      const double top = qt->mapToPosition(QPointF(double(k), values[k].toDouble()), bars).y();
      const double bottom = qt->mapToPosition(QPointF(double(k), 0), bars).y();
      // Column k covers the plot from k to k + 1 slots, so its middle is at k + 0.5. A shift of up
      // to 0.4 slots still leaves the label's centre over its own column.
      EXPECT_NEAR(label.rect.center().x(), plot.left() + slot * (double(k) + 0.5), slot * 0.4);
      // The label's place decides which colour is right: wholly within the bar it must be white,
      // otherwise it has to end above the bar and be black.
      if (label.rect.top() >= top && label.rect.bottom() <= bottom) {
        EXPECT_EQ(label.color, QColor(Qt::white));
      } else {
        EXPECT_LE(label.rect.bottom(), top);
        EXPECT_EQ(label.color, QColor(Qt::black));
      }
    }
    // The tallest bar holds its label, and the "2" beside 293 stands above its bar.
    if (values.size() == 3 && values[0] == QStringLiteral("293")) {
      EXPECT_EQ(labels[0].color, QColor(Qt::white));
      // On an axis reaching 293 the bar of 2 is less than one percent of the plot height, too low
      // for any text.
      EXPECT_EQ(labels[1].color, QColor(Qt::black));
    }
  }
}

}  // namespace
