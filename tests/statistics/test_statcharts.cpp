// The window draws the charts its statistics job plans: read from the
// chart's data grid, its settings and the series it builds.

#include "core/globals.h"
#include "stat_fixture.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>

namespace {

using platform::Chart;

const QString kNoData = QStringLiteral("Zu wenig Daten für ein sinnvolles Diagramm vorhanden");

// The bar chart the job planned for a kind, on the window's lists and figures.
statjob::ChartPlan JobChart(frm_stat& stat, frm_stat::Kind kind) {
  // Runs the job a second time beside the window, on the lists and figures the window holds at
  // this moment. Call it after the selectors are set, or it plans a different chart from the one
  // drawn.
  const statjob::Run run{*g_CollectionDb, stat.m_Lists, stat.ListFigures()};
  // Only kCycleByAuthor takes the cycle selector's text. The other kinds are handed the author's,
  // whether or not the window lets the user choose one for them.
  const QString choice =
      kind == frm_stat::kCycleByAuthor ? stat.cmb_zyklen->currentText() : stat.cmb_autoren->currentText();
  statjob::PriceValues amounts;
  return statjob::Statistic(kind, run, choice, amounts).chart;
}

// kPriceValue is left out of the loop: it draws a line chart, with a second grid row for the
// average, while the loop demands bars and exactly one row.
TEST_F(StatTest, WindowDrawsTheJobsCountCharts) {
  Open(SixEntries(),
       {"INSERT INTO Status VALUES (1, 18, '2003-05-17');", "INSERT INTO Status VALUES (1, 17, 'Anna Weber');",
        "INSERT INTO Status VALUES (2, 18, '2005-12-01');", "INSERT INTO Status VALUES (2, 17, 'Anna Weber');",
        "INSERT INTO Status VALUES (3, 17, 'Bob O''Hara');", "INSERT INTO Status VALUES (6, 18, '2004-01-10');"});
  for (frm_stat::Kind kind : {frm_stat::kTotals, frm_stat::kCycles, frm_stat::kAuthors, frm_stat::kAuthorByCycle,
                              frm_stat::kCycleByAuthor, frm_stat::kReport, frm_stat::kLending}) {
    SCOPED_TRACE(kind);
    Choose(kind);
    const statjob::ChartPlan plan = JobChart(*stat, kind);
    ASSERT_EQ(plan.form, statjob::ChartPlan::kBars);
    EXPECT_EQ(chart()->chartType(), plan.type);
    EXPECT_EQ(chart()->rowCount(), 1);
    EXPECT_EQ(chart()->columnCount(), plan.columns);
    // The plan keeps its cells as text and the chart's grid returns numbers, so the cells are
    // converted before the two are compared.
    std::vector<double> planned;
    for (const QString& cell : plan.cells.at(0)) planned.push_back(cell.toDouble());
    EXPECT_EQ(ChartRow(1), planned);
    EXPECT_EQ(ChartLabels(), plan.labels);
    EXPECT_EQ(chart()->seriesStyle(1).fillColor, plan.series.at(0).fillColor);
    EXPECT_EQ(chart()->seriesStyle(1).labelLocation, plan.series.at(0).labelLocation);
    EXPECT_TRUE(chart()->dataSeriesInRow());
  }
  // Kurt Mahr across three cycles: an area without value labels.
  Choose(frm_stat::kAuthorByCycle);
  EXPECT_EQ(chart()->chartType(), Chart::kArea2d);
  EXPECT_EQ(ChartRow(1), std::vector<double>({1, 1, 0}));
  EXPECT_EQ(chart()->seriesStyle(1).labelLocation, Chart::kLabelNone);
  // The charts that always write their values write them white and bold.
  Choose(frm_stat::kReport);
  EXPECT_EQ(ChartRow(1), std::vector<double>({2, 1, 0}));
  const Chart::SeriesStyle style = chart()->seriesStyle(1);
  EXPECT_EQ(style.labelColor, QColor(255, 255, 255));
  EXPECT_EQ(style.labelFontStyle, Chart::kFontBold);
  EXPECT_EQ(style.labelComponent, Chart::kComponentValue);
  EXPECT_EQ(style.labelLocation, Chart::kLabelCenter);
  // And the Qt chart is the grid's.
  auto* bars = qobject_cast<QBarSeries*>(chart()->qtChart()->series().value(0));
  // value(0) gives null for an empty series list and the cast gives null for another series type,
  // so both cases stop here before bars is used.
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->barSets().front()->count(), 3);
  EXPECT_EQ(bars->barSets().front()->color(), QColor(0, 0, 225));
  // Every bar but one of 0 writes its value.
  size_t nonZero = 0;
  // Each comparison adds 1 when it is true. The bars 2, 1 and 0 give nonZero = 2, so two labels
  // are expected for three bars.
  for (int k = 0; k < bars->barSets().front()->count(); ++k) nonZero += bars->barSets().front()->at(k) != 0;
  EXPECT_EQ(chart()->valueLabels().size(), nonZero);
}

TEST_F(StatTest, CategoryAxisFollowsTheBarsDrawn) {
  std::vector<TestEntry> entries;
  // The entries are given raw pointers into these byte arrays, so the arrays are static and stay
  // unchanged once the vector is built. The numbers are padded to two digits, "Autor 01" to "Autor
  // 40", which makes the order by text the same as the order by number.
  static const std::vector<QByteArray> names = [] {
    std::vector<QByteArray> n;
    for (int i = 1; i <= 40; ++i) n.push_back(QStringLiteral("Autor %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
    return n;
  }();
  const std::vector<int> inV = {3, 9, 15, 27, 33};
  for (int nr = 1; nr <= 40; ++nr) {
    // Each author writes exactly one entry, so the five numbers in inV become five authors with
    // one entry each in cycle V, and the other 35 fall to cycle I.
    const bool v = std::find(inV.begin(), inV.end(), nr) != inV.end();
    entries.push_back({nr, names[size_t(nr - 1)].constData(), "T", 1, v ? "V" : "I", false, nullptr});
  }
  Open(entries);
  // Forty bars of the author chart: labels turned upright, no values.
  Choose(frm_stat::kAuthors);
  // Forty columns lie in the middle range of the axis rules, 33 to 64: upright labels that are
  // still shown.
  EXPECT_EQ(chart()->categoryAxis().orientation, Chart::kVertical);
  EXPECT_FALSE(chart()->categoryAxis().hidden);
  EXPECT_EQ(chart()->seriesStyle(1).labelLocation, Chart::kLabelNone);

  Choose(frm_stat::kCycleByAuthor);
  // The cycles are sorted by number, so index 0 is "I" and index 1 is "V". Selecting the item also
  // runs the statistic again, which is what brings the chart from the first cycle to this one.
  stat->SelectItem(stat->cmb_zyklen, 1);
  ASSERT_EQ(stat->cmb_zyklen->currentText(), QStringLiteral("V"));
  // Only the five authors who wrote in it: the labels lie flat again.
  EXPECT_EQ(ChartRow(1), std::vector<double>({1, 1, 1, 1, 1}));
  EXPECT_EQ(ChartLabels(), JobChart(*stat, frm_stat::kCycleByAuthor).labels);
  EXPECT_EQ(chart()->seriesStyle(1).labelLocation, Chart::kLabelCenter);
  EXPECT_EQ(chart()->categoryAxis().orientation, Chart::kHorizontal);
}

TEST_F(StatTest, CategoryAxisByColumnCount) {
  Open(SixEntries());
  struct Case {
    int columns;
    bool hidden;
    int orientation;
    QColor grid;
  };
  // The pairs 32/33 and 64/65 sit on both sides of the two limits: up to 32 columns the labels lie
  // flat, from 33 they stand upright, and from 65 the axis is hidden and the grid turns lighter.
  // The cases 20 and 0 come after 65 on purpose of order: they show that a small chart takes back
  // the hidden axis, the upright labels and the light grid.
  const Case cases[] = {
      {32, false, Chart::kHorizontal, QColor(140, 140, 140)}, {33, false, Chart::kVertical, QColor(140, 140, 140)},
      {64, false, Chart::kVertical, QColor(140, 140, 140)},   {65, true, Chart::kVertical, QColor(208, 208, 208)},
      {20, false, Chart::kHorizontal, QColor(140, 140, 140)}, {0, false, Chart::kHorizontal, QColor(140, 140, 140)},
  };
  for (const Case& c : cases) {
    // Called directly with a column count, so the chart itself need not hold that many columns.
    stat->ConfigureCategoryAxis(c.columns);
    EXPECT_TRUE(chart()->dataSeriesInRow());
    EXPECT_EQ(chart()->categoryAxis().hidden, c.hidden) << c.columns;
    EXPECT_EQ(chart()->categoryAxis().orientation, c.orientation) << c.columns;
    EXPECT_EQ(chart()->categoryAxis().gridColor, c.grid) << c.columns;
  }
}

// Gives one statement that stores a price of 2.50 for the numbers 1 to n. The recursion adds a row
// while i < n, so with n = 32 the last step makes 32 out of 31. The first row does not depend on
// the condition, so n must be at least 1: Prices(0) would still store number 1.
QStringList Prices(int n) {
  return {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO Status SELECT i, 5, '0002.50' FROM n;")
              .arg(n)};
}

// The line chart has a limit of its own: 32 points hide the category axis, where a bar chart of 32
// columns still shows it.
TEST_F(StatTest, PriceChartHidesItsAxisFrom32Points) {
  Open(SixEntries(), Prices(32));
  Choose(frm_stat::kPriceValue);
  // Only prices: the selector is off and keeps the prices.
  EXPECT_FALSE(stat->cmb_preiswert->isEnabled());
  EXPECT_EQ(stat->cmb_preiswert->currentIndex(), frm_stat::kPricesView);
  EXPECT_EQ(chart()->chartType(), Chart::kLine2d);
  EXPECT_EQ(chart()->rowCount(), 2);
  // The list holds only six entries, yet all 32 price rows are plotted: the points come from the
  // Status rows, not from the entries.
  EXPECT_EQ(chart()->columnCount(), 32);
  EXPECT_TRUE(chart()->categoryAxis().hidden);
  EXPECT_EQ(chart()->label(32), QStringLiteral("32"));
  // Grid row 2 is the average, repeated in every column: 32 prices of 2.50 give 2.5 at column 17
  // as anywhere else.
  EXPECT_EQ(chart()->value(2, 17), 2.5);
  EXPECT_EQ(chart()->seriesStyle(1).fillColor, QColor(164, 10, 10));
  EXPECT_EQ(chart()->seriesStyle(2).fillColor, QColor(164, 10, 10));
  EXPECT_EQ(chart()->seriesStyle(2).penStyle, Chart::kPenDashed);
  EXPECT_EQ(chart()->seriesStyle(2).penWidth, 1);
  EXPECT_EQ(chart()->seriesStyle(1).labelLocation, Chart::kLabelNone);
  RunSql(QStringLiteral("DELETE FROM Status WHERE Nr=32;"));
  // The kind is already chosen, but choosing it again runs the statistic anew and so picks up the
  // deleted row: 31 points, one below the limit.
  Choose(frm_stat::kPriceValue);
  EXPECT_EQ(chart()->columnCount(), 31);
  EXPECT_FALSE(chart()->categoryAxis().hidden);
  EXPECT_EQ(chart()->categoryAxis().orientation, Chart::kHorizontal);
  // The average line is the report's, rounded to cents.
  auto* average = qobject_cast<QLineSeries*>(chart()->qtChart()->series().value(1));
  ASSERT_NE(average, nullptr);
  EXPECT_EQ(average->pen().style(), Qt::DashLine);
  // Points of the Qt series count from 0, so index 30 is the last of the 31, while the grid's
  // columns count from 1.
  EXPECT_EQ(average->at(30).y(), 2.5);
}

// One price is too few for a price chart but three values are enough for theirs. The window then
// moves the selector to the values by itself and switches it off, as there is no other view to
// offer.
TEST_F(StatTest, FewPricesDrawTheValues) {
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 5, '0012.50');", "INSERT INTO Status VALUES (1, 6, '0020.00');",
                      "INSERT INTO Status VALUES (2, 6, '0001.00');", "INSERT INTO Status VALUES (3, 6, '0003.00');"});
  Choose(frm_stat::kPriceValue);
  EXPECT_FALSE(stat->cmb_preiswert->isEnabled());
  EXPECT_EQ(stat->cmb_preiswert->currentText(), QStringLiteral("Werte Verlauf"));
  EXPECT_EQ(ChartRow(1), std::vector<double>({20, 1, 3}));
  // The average of the three values: (20 + 1 + 3) / 3 = 8.
  EXPECT_EQ(ChartRow(2), std::vector<double>({8, 8, 8}));
  EXPECT_EQ(chart()->seriesStyle(1).fillColor, QColor(10, 134, 10));
  // The window has changed the selector itself during this run; the flag must be down afterwards.
  EXPECT_FALSE(stat->m_SettingView);
}

TEST_F(StatTest, ValueAgainstPriceChartPairsTheEntries) {
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 5, '0010.00');", "INSERT INTO Status VALUES (2, 5, '0004.00');",
                      "INSERT INTO Status VALUES (5, 5, '0007.50');", "INSERT INTO Status VALUES (2, 6, '0006.00');",
                      "INSERT INTO Status VALUES (3, 6, '0001.00');", "INSERT INTO Status VALUES (5, 6, '0005.00');"});
  Choose(frm_stat::kPriceValue);
  const QString report = Report();
  stat->SelectItem(stat->cmb_preiswert, frm_stat::kValueVsPriceView);
  EXPECT_EQ(chart()->chartType(), Chart::kLine2d);
  // Numbers 1, 2 and 5 have a price and 2, 3 and 5 have a value, so only 2 and 5 have both and can
  // be paired.
  EXPECT_EQ(ChartLabels(), QStringList({"2", "5"}));
  // Each point is value minus price: 6.00 - 4.00 = 2 for number 2 and 5.00 - 7.50 = -2.5 for
  // number 5. Their mean is (2 - 2.5) / 2 = -0.25.
  EXPECT_EQ(ChartRow(1), std::vector<double>({2, -2.5}));
  // The plain mean of the plotted differences.
  EXPECT_EQ(ChartRow(2), std::vector<double>({-0.25, -0.25}));
  EXPECT_EQ(chart()->seriesStyle(1).fillColor, QColor(10, 10, 174));
  // The view selector changes only the chart, so the report taken before the switch must still
  // stand.
  EXPECT_EQ(Report(), report);
}

TEST_F(StatTest, NoDataCharts) {
  // One pair only: the placeholder, drawn as a one-point line.
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 5, '0010.00');", "INSERT INTO Status VALUES (2, 5, '0004.00');",
                      "INSERT INTO Status VALUES (2, 6, '0006.00');", "INSERT INTO Status VALUES (3, 6, '0001.00');"});
  Choose(frm_stat::kPriceValue);
  // Two prices and two values are each enough for a chart of their own, but only number 2 has
  // both, and a single pair is not plotted.
  stat->SelectItem(stat->cmb_preiswert, frm_stat::kValueVsPriceView);
  EXPECT_EQ(chart()->chartType(), Chart::kLine2d);
  EXPECT_EQ(chart()->columnCount(), 1);
  EXPECT_EQ(chart()->rowCount(), 1);
  EXPECT_EQ(chart()->value(1, 1), 0);
  EXPECT_EQ(chart()->label(1), kNoData);
  EXPECT_EQ(chart()->seriesStyle(1).labelLocation, Chart::kLabelNone);

  // Nothing lent, after a bar chart: a single bar of height 0.
  Choose(frm_stat::kCycles);
  // The bar chart of the cycles comes first so that the placeholder has real columns, labels and
  // value labels to clear away.
  Choose(frm_stat::kLending);
  EXPECT_EQ(chart()->chartType(), Chart::kBar2d);
  EXPECT_EQ(ChartRow(1), std::vector<double>({0}));
  EXPECT_EQ(ChartLabels(), QStringList({kNoData}));
  EXPECT_EQ(chart()->seriesStyle(1).labelLocation, Chart::kLabelNone);
  ASSERT_NE(qobject_cast<QBarSeries*>(chart()->qtChart()->series().value(0)), nullptr);
  // The placeholder bar has the height 0, and a bar of 0 writes no value.
  EXPECT_TRUE(chart()->valueLabels().empty());

  // Neither prices nor values.
  RunSql(QStringLiteral("DELETE FROM Status;"));
  // The window stays open while the table is emptied, so this run must read the amounts afresh.
  Choose(frm_stat::kPriceValue);
  EXPECT_EQ(ChartLabels(), QStringList({kNoData}));
  EXPECT_FALSE(stat->cmb_preiswert->isEnabled());
}

}  // namespace
