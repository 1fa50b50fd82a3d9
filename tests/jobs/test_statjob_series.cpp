// The charts the statistics plan: chart type, bar values and labels, the
// look of the series, and the lines of the price and value views.

#include "core/globals.h"
#include "stat_jobfixture.h"

namespace {

using Codes = platform::ChartCodes;
using statjob::ChartPlan;

// Type, values, labels, colour and value labels of a planned bar chart.
struct Bars {
  int type;
  std::vector<double> values;
  QStringList labels;
  QColor colour;
  // True if the values are written in the middle of the bars, false if they are not written.
  bool valueLabels;
};

// An ASSERT that fails in here ends only this helper, not the test that called it. The two size
// checks come before the accesses they protect: a bar chart has one row of cells and one series.
void ExpectBars(const ChartPlan& plan, const Bars& b) {
  EXPECT_EQ(plan.form, ChartPlan::kBars);
  EXPECT_EQ(plan.type, b.type);
  ASSERT_EQ(plan.cells.size(), 1u);
  EXPECT_EQ(plan.columns, int(b.values.size()));
  EXPECT_EQ(PlanRow(plan), b.values);
  EXPECT_EQ(plan.labels, b.labels);
  ASSERT_EQ(plan.series.size(), 1u);
  EXPECT_EQ(plan.series[0].fillColor, b.colour);
  EXPECT_EQ(plan.series[0].labelLocation, b.valueLabels ? Codes::kLabelCenter : Codes::kLabelNone);
}

QStringList Names(int n) {
  QStringList names;
  // The number is padded to two digits so that text order and number order agree. "Autor 03" then
  // stands at index 2 of the sorted author list, which the tests below rely on when they use nr -
  // 1.
  for (int i = 1; i <= n; ++i) names << QStringLiteral("Autor %1").arg(i, 2, 10, QLatin1Char('0'));
  return names;
}

TEST_F(StatJobTest, CountChartsOfTheKinds) {
  Open(SixEntries(),
       {"INSERT INTO Status VALUES (1, 18, '2003-05-17');", "INSERT INTO Status VALUES (1, 17, 'Anna Weber');",
        "INSERT INTO Status VALUES (2, 18, '2005-12-01');", "INSERT INTO Status VALUES (2, 17, 'Anna Weber');",
        "INSERT INTO Status VALUES (3, 17, 'Bob O''Hara');", "INSERT INTO Status VALUES (6, 18, '2004-01-10');"});
  struct Case {
    statjob::Kind kind;
    Bars bars;
  };
  // The totals chart has three bars for all, missing and present entries, then one for each
  // edition from 1 to 5, empty ones included. Likewise the area chart keeps a 0 for the cycle Kurt
  // Mahr has nothing in, though his report leaves that row out.
  const Case cases[] = {
      {statjob::kTotals,
       {Codes::kBar2d,
        {6, 2, 4, 3, 1, 0, 0, 0},
        {"Gesamt", "Fehlend", "Vorhanden", "1. Auflage", "2. Auflage", "3. Auflage", "4. Auflage", "5. Auflage"},
        QColor(200, 0, 0),
        true}},
      {statjob::kCycles, {Codes::kBar2d, {3, 2, 1}, {"1", "2", "? ? ?"}, QColor(0, 0, 200), true}},
      {statjob::kAuthors, {Codes::kBar2d, {3, 1, 2}, {"AB", "BO", "KM"}, QColor(0, 120, 0), true}},
      // Kurt Mahr across three cycles: an area without value labels.
      {statjob::kAuthorByCycle, {Codes::kArea2d, {1, 1, 0}, {"1", "2", "? ? ?"}, QColor(0, 100, 160), false}},
      // Cycle I: only the authors who wrote in it.
      {statjob::kCycleByAuthor, {Codes::kBar2d, {2, 1}, {"AB", "KM"}, QColor(0, 130, 100), true}},
      {statjob::kReport,
       {Codes::kBar2d,
        {2, 1, 0},
        {"Fehlende Heftromane", "Jubelbände vorhanden", "Jubelbände fehlend"},
        QColor(0, 0, 225),
        true}},
      // Anna Weber, Bob O'Hara, and the dated copy without a borrower.
      {statjob::kLending, {Codes::kBar2d, {2, 1, 1}, {"AW", "BO", "**"}, QColor(90, 90, 240), true}},
  };
  for (const Case& c : cases) {
    // ExpectBars reports its own lines on failure, so the trace is what tells which kind was being
    // checked.
    SCOPED_TRACE(c.kind);
    ExpectBars(RunKind(c.kind).chart, c.bars);
  }
  // The charts that always write their values write them white and bold
  // on solid bars; the others leave those settings as the chart has them.
  const statjob::SeriesLook always = RunKind(statjob::kReport).chart.series.at(0);
  EXPECT_EQ(always.labelColor, QColor(255, 255, 255));
  EXPECT_EQ(always.labelFontStyle, Codes::kFontBold);
  EXPECT_EQ(always.labelComponent, Codes::kComponentValue);
  EXPECT_EQ(always.brushStyle, Codes::kBrushSolid);
  const statjob::SeriesLook some = RunKind(statjob::kCycles).chart.series.at(0);
  // An unset setting tests as false, so one set value among the five is enough to fail.
  EXPECT_FALSE(some.labelColor || some.labelFontStyle || some.labelComponent || some.brushStyle || some.penStyle);
}

TEST_F(StatJobTest, EditionChartShowsEveryEditionUpToTheHighest) {
  Open({{1, "A", 1, "I", false},
        {2, "A", 3, "I", false},
        {3, "A", 3, "I", false},
        {4, "A", 0, "I", false},
        {5, "A", 7, "I", false}},
       {"UPDATE HEFTLIST SET Auflage=NULL WHERE Nr=4;"});
  // Edition 7 lies above the highest edition offered: no bar of its own.
  EXPECT_EQ(PlanRow(RunKind(statjob::kTotals).chart), std::vector<double>({5, 1, 4, 1, 0, 2, 0, 0}));
}

TEST_F(StatJobTest, ValueLabelsUpTo28Bars) {
  std::vector<StatEntry> entries;
  const QStringList names = Names(29);
  // The pointers taken by constData are valid only as long as these byte arrays live, so they are
  // all built first and kept until Open has run.
  std::vector<QByteArray> utf8;
  for (const QString& name : names) utf8.push_back(name.toUtf8());
  for (int i = 0; i < 29; ++i) entries.push_back({i + 1, utf8[size_t(i)].constData(), 1, "I", false});
  Open(entries);
  const ChartPlan authors = RunKind(statjob::kAuthors).chart;
  EXPECT_EQ(authors.columns, 29);
  EXPECT_EQ(authors.series.at(0).labelLocation, Codes::kLabelNone);
  const std::vector<int32_t> ones(30, 1);
  // The number of bars follows the count passed in, not the length of the counts, which has 30
  // slots. This allows the limit to be tried from both sides without another collection: 28 bars
  // still get their values, 29 do not.
  const ChartPlan fewer = statjob::AutorPlot(lists, ones, 28);
  EXPECT_EQ(fewer.columns, 28);
  EXPECT_EQ(fewer.series.at(0).labelLocation, Codes::kLabelCenter);
  EXPECT_EQ(statjob::VerleihPlot(ones, {}, 29).series.at(0).labelLocation, Codes::kLabelNone);
  EXPECT_EQ(statjob::ZyklusPlot(lists, ones, 28).series.at(0).labelLocation, Codes::kLabelCenter);
}

TEST_F(StatJobTest, CycleByAuthorChartDrawsOnlyTheCycleAuthors) {
  const QStringList names = Names(40);
  std::vector<QByteArray> utf8;
  for (const QString& name : names) utf8.push_back(name.toUtf8());
  // Author nr has exactly one entry, also numbered nr, so these are both the entries and the
  // authors of cycle V.
  const std::vector<int> inV = {3, 9, 15, 27, 33};
  std::vector<StatEntry> entries;
  for (int nr = 1; nr <= 40; ++nr) {
    const bool v = std::find(inV.begin(), inV.end(), nr) != inV.end();
    entries.push_back({nr, utf8[size_t(nr - 1)].constData(), 1, v ? "V" : "I", false});
  }
  Open(entries);
  // Forty bars of the author chart, without values.
  const ChartPlan authors = RunKind(statjob::kAuthors).chart;
  EXPECT_EQ(authors.columns, 40);
  EXPECT_EQ(authors.series.at(0).labelLocation, Codes::kLabelNone);

  ASSERT_EQ(lists.cycles[1].code, QStringLiteral("V"));
  const ChartPlan plan = RunKind(statjob::kCycleByAuthor, lists.cycles[1].code).chart;
  // The limit for value labels applies to the bars drawn. There are 40 authors, but the five in
  // the cycle leave room for the values.
  EXPECT_EQ(plan.columns, 5);
  EXPECT_EQ(PlanRow(plan), std::vector<double>({1, 1, 1, 1, 1}));
  QStringList initials;
  // The list is sorted in the order of the numbers, so author nr has slot nr - 1.
  for (int nr : inV) initials << lists.initials[nr - 1];
  EXPECT_EQ(plan.labels, initials);
  EXPECT_EQ(plan.series.at(0).labelLocation, Codes::kLabelCenter);
}

TEST_F(StatJobTest, AuthorByCycleChartOfASingleCycleIsABar) {
  Open({{1, "A", 1, "I", false}, {2, "B", 1, "I", false}});
  // An area needs at least two points to have a width; with one cycle the same statistic switches
  // to a bar and writes its value.
  ExpectBars(RunKind(statjob::kAuthorByCycle).chart, {Codes::kBar2d, {1}, {"1"}, QColor(0, 100, 160), true});
}

TEST_F(StatJobTest, ReportChartCountsTheMissingNumbers) {
  std::vector<StatEntry> entries;
  for (int nr = 21; nr <= 120; ++nr) entries.push_back({nr, "A", 1, "I", false});
  Open(entries);
  const ChartPlan plan = RunKind(statjob::kReport).chart;
  // The numbers 1 to 20 before the first entry count as missing too. Of the jubilee numbers up to
  // 120, 100 is owned and 1 is missing.
  EXPECT_EQ(PlanRow(plan), std::vector<double>({20, 1, 1}));
  EXPECT_EQ(plan.labels.value(0), QStringLiteral("Fehlende Heftromane"));
}

TEST_F(StatJobTest, CountChartsOfNothingToCountKeepTheChart) {
  // No cycle, no author: the statistic leaves the chart as it stands.
  Open(SixEntries());
  // Only the counts are set to zero; the six entries are still stored. It is the counts that
  // decide whether there is anything to draw.
  lists.cycleCount = 0;
  lists.authorCount = 0;
  for (statjob::Kind kind : {statjob::kCycles, statjob::kAuthors, statjob::kAuthorByCycle, statjob::kCycleByAuthor})
    EXPECT_EQ(RunKind(kind, QStringLiteral("I")).chart.form, ChartPlan::kKeep) << kind;
}

QStringList Prices(int n) {
  // The recursion starts at 1 and adds rows while i is below n, so it yields exactly the entries 1
  // to n, each at 2.50.
  return {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO Status SELECT i, 5, '0002.50' FROM n;")
              .arg(n)};
}

void ExpectLines(const ChartPlan& plan, const QColor& colour) {
  EXPECT_EQ(plan.form, ChartPlan::kLines);
  EXPECT_EQ(plan.type, Codes::kLine2d);
  EXPECT_FALSE(plan.tooFew);
  // The first row holds the plotted amounts and the second their average, repeated for each point.
  // Both share the colour; only the average is dashed.
  ASSERT_EQ(plan.cells.size(), 2u);
  ASSERT_EQ(plan.series.size(), 2u);
  for (const statjob::SeriesLook& line : plan.series) {
    EXPECT_EQ(line.fillColor, colour);
    EXPECT_EQ(line.labelLocation, Codes::kLabelNone);
  }
  EXPECT_FALSE(plan.series[0].penStyle);
  EXPECT_EQ(plan.series[1].penStyle, Codes::kPenDashed);
  EXPECT_EQ(plan.series[1].penWidth, 1);
}

TEST_F(StatJobTest, PriceChartHidesItsAxisFrom32Points) {
  Open(SixEntries(), Prices(32));
  const statjob::Result run = RunKind(statjob::kPriceValue);
  // Only prices: the selector is off and keeps the prices.
  EXPECT_TRUE(priceValue.viewsOff);
  EXPECT_EQ(priceValue.view, -1);
  // The run itself only says that a view is to be drawn. The lines come from PriceValueChart,
  // which works on the amounts the run has collected.
  EXPECT_EQ(run.chart.form, ChartPlan::kViewLines);
  ChartPlan plan = statjob::PriceValueChart(amounts, statjob::kPricesView);
  ExpectLines(plan, QColor(164, 10, 10));
  EXPECT_EQ(plan.columns, 32);
  EXPECT_EQ(plan.axisColumns, 99);
  EXPECT_EQ(plan.labels.value(31), QStringLiteral("32"));
  // The average line is the report's, rounded to cents.
  EXPECT_EQ(PlanRow(plan, 1), std::vector<double>(32, 2.5));
  RunSql(QStringLiteral("DELETE FROM Status WHERE Nr=32;"));
  // The amounts still hold 32 prices after the deletion; another run is needed before the chart
  // can see 31.
  RunKind(statjob::kPriceValue);
  plan = statjob::PriceValueChart(amounts, statjob::kPricesView);
  EXPECT_EQ(plan.columns, 31);
  // One point fewer brings the axis back from 99 columns to 1, so the limit lies exactly between
  // 31 and 32.
  EXPECT_EQ(plan.axisColumns, 1);
}

TEST_F(StatJobTest, FewPricesDrawTheValues) {
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 5, '0012.50');", "INSERT INTO Status VALUES (1, 6, '0020.00');",
                      "INSERT INTO Status VALUES (2, 6, '0001.00');", "INSERT INTO Status VALUES (3, 6, '0003.00');"});
  RunKind(statjob::kPriceValue);
  EXPECT_TRUE(priceValue.viewsOff);
  // One price is not enough for a line while three values are, so the run picks the value view
  // itself and turns the selector off.
  EXPECT_EQ(priceValue.view, statjob::kValuesView);
  EXPECT_EQ(priceValue.chart.form, ChartPlan::kViewLines);
  const ChartPlan plan = statjob::PriceValueChart(amounts, statjob::kValuesView);
  ExpectLines(plan, QColor(10, 134, 10));
  EXPECT_EQ(PlanRow(plan), std::vector<double>({20, 1, 3}));
  EXPECT_EQ(PlanRow(plan, 1), std::vector<double>({8, 8, 8}));
}

TEST_F(StatJobTest, ValueAgainstPriceChartPairsTheEntries) {
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 5, '0010.00');", "INSERT INTO Status VALUES (2, 5, '0004.00');",
                      "INSERT INTO Status VALUES (5, 5, '0007.50');", "INSERT INTO Status VALUES (2, 6, '0006.00');",
                      "INSERT INTO Status VALUES (3, 6, '0001.00');", "INSERT INTO Status VALUES (5, 6, '0005.00');"});
  RunKind(statjob::kPriceValue);
  EXPECT_FALSE(priceValue.viewsOff);
  const ChartPlan plan = statjob::PriceValueChart(amounts, statjob::kValueVsPriceView);
  ExpectLines(plan, QColor(10, 10, 174));
  // Only entries with both amounts are plotted, labelled by their number: 1 has no value and 3 no
  // price.
  EXPECT_EQ(plan.labels, QStringList({"2", "5"}));
  // Each point is value minus price: 6 - 4 = 2 and 5 - 7.5 = -2.5. Their mean is -0.5 / 2 = -0.25.
  EXPECT_EQ(PlanRow(plan), std::vector<double>({2, -2.5}));
  // The plain mean of the plotted differences.
  EXPECT_EQ(PlanRow(plan, 1), std::vector<double>({-0.25, -0.25}));
}

TEST_F(StatJobTest, NoDataCharts) {
  // One pair only: its point goes in, then the placeholder over it.
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 5, '0010.00');", "INSERT INTO Status VALUES (2, 5, '0004.00');",
                      "INSERT INTO Status VALUES (2, 6, '0006.00');", "INSERT INTO Status VALUES (3, 6, '0001.00');"});
  RunKind(statjob::kPriceValue);
  const ChartPlan pair = statjob::PriceValueChart(amounts, statjob::kValueVsPriceView);
  EXPECT_EQ(pair.form, ChartPlan::kLines);
  // Entry 2 is the only one with both amounts. The plan keeps its form and its single point, 6 - 4
  // = 2, but is marked as too few and has no series looks, so ExpectLines does not fit here.
  EXPECT_TRUE(pair.tooFew);
  EXPECT_EQ(pair.columns, 1);
  EXPECT_EQ(PlanRow(pair), std::vector<double>({2}));
  EXPECT_TRUE(pair.series.empty());

  // Nothing lent.
  EXPECT_EQ(RunKind(statjob::kLending).chart.form, ChartPlan::kNoData);

  // Neither prices nor values.
  RunSql(QStringLiteral("DELETE FROM Status;"));
  EXPECT_EQ(RunKind(statjob::kPriceValue).chart.form, ChartPlan::kNoData);
  EXPECT_TRUE(priceValue.viewsOff);
}

}  // namespace
