// The count charts of the statistics as plans: which bars, their values and
// labels, the chart type and the look of their series.

#include "jobs/statjob.h"

#include <algorithm>

namespace statjob {

namespace {

using Codes = platform::ChartCodes;

// The rule by which BarLook decides whether bars carry labels. The first ignores the number of
// columns, the other two compare it with a limit.
enum Labels {
  kAlways,      // white, bold, centred, showing the value
  kUpTo28,      // centred while there are 28 bars or fewer
  kOnlyOneBar,  // centred for a single bar
};

// How a count chart differs from the others.
struct BarDesign {
  // The chart type code, passed on to the plan unchanged.
  int type;
  QColor colour;
  Labels labels;
};

const BarDesign kAuflageBars = {Codes::kBar2d, QColor(200, 0, 0), kAlways};
const BarDesign kReportBars = {Codes::kBar2d, QColor(0, 0, 225), kAlways};
const BarDesign kZyklusBars = {Codes::kBar2d, QColor(0, 0, 200), kUpTo28};
const BarDesign kAutorBars = {Codes::kBar2d, QColor(0, 120, 0), kUpTo28};
const BarDesign kVerleihBars = {Codes::kBar2d, QColor(90, 90, 240), kUpTo28};
const BarDesign kZyklusAutorenBars = {Codes::kBar2d, QColor(0, 130, 100), kUpTo28};
// The area and bar designs of one author's cycles share colour and label rule, so the plot keeps
// its look when AutorZyklenPlot switches between them. The area is used for two or more cycles and
// therefore shows no labels.
const BarDesign kAutorZyklenArea = {Codes::kArea2d, QColor(0, 100, 160), kOnlyOneBar};
const BarDesign kAutorZyklenBars = {Codes::kBar2d, QColor(0, 100, 160), kOnlyOneBar};

SeriesLook BarLook(const BarDesign& design, int columns) {
  SeriesLook look;
  look.fillColor = design.colour;
  switch (design.labels) {
    case kAlways:
      look.brushStyle = Codes::kBrushSolid;
      look.labelComponent = Codes::kComponentValue;
      look.labelLocation = Codes::kLabelCenter;
      look.labelColor = QColor(255, 255, 255);
      look.labelFontStyle = Codes::kFontBold;
      break;
    // The limit is inclusive: 28 columns are still labelled, 29 are not.
    case kUpTo28:
      look.labelLocation = columns <= 28 ? Codes::kLabelCenter : Codes::kLabelNone;
      break;
    case kOnlyOneBar:
      look.labelLocation = columns == 1 ? Codes::kLabelCenter : Codes::kLabelNone;
      break;
  }
  return look;
}

// The chart takes no fewer than no columns; the bars are the values up to
// its columns.
ChartPlan Bars(const BarDesign& design, int columns, const std::vector<int32_t>& values, const QStringList& labels) {
  ChartPlan plan;
  plan.form = ChartPlan::kBars;
  plan.type = design.type;
  // A negative count becomes an empty chart. The column count is not reduced to the number of
  // values: 5 columns with 3 values give 3 cells and 3 labels in a plan that still has 5 columns.
  plan.columns = std::max(0, columns);
  const int shown = std::min(plan.columns, int(values.size()));
  QStringList cells;
  for (int i = 0; i < shown; ++i) {
    cells << QString::number(values[size_t(i)]);
    // QStringList::value gives an empty text past the end, so a short label list still yields one
    // label for each cell.
    plan.labels << labels.value(i);
  }
  plan.cells = {cells};
  plan.series = {BarLook(design, plan.columns)};
  return plan;
}

// Stops at the shorter of count and the cycle list, so a count beyond the list is harmless here;
// Bars fills the gap with empty labels.
QStringList CycleLabels(const Lists& lists, int32_t count) {
  QStringList labels;
  for (int i = 0; i < count && i < int(lists.cycles.size()); ++i) labels << lists.cycles[size_t(i)].label;
  return labels;
}

}  // namespace

// The first three bars are totals, then comes one bar for each edition from 1 to maxEdition.
// rowCounts runs parallel to lists.editions and must reach as far as editionCount, because it is
// indexed without a check.
ChartPlan AuflagePlot(const Run& run, const std::vector<int32_t>& rowCounts, int32_t owned) {
  const Lists& lists = run.lists;
  const int32_t total = run.figures.entries;
  std::vector<int32_t> values = {total, total - owned, owned};
  QStringList labels = {QStringLiteral("Gesamt"), QStringLiteral("Fehlend"), QStringLiteral("Vorhanden")};
  // Editions without entries, and those above the last one in use, show 0.
  int k = lists.emptyEditions;
  for (int e = 1; e <= run.figures.maxEdition; ++e) {
    int32_t value = 0;
    // k moves on only after a match, so the editions must ascend. With emptyEditions 1, editions
    // 0, 1, 3 and maxEdition 4, edition 1 takes rowCounts[1], edition 2 shows 0, edition 3 takes
    // rowCounts[2] and edition 4 shows 0.
    if (k < lists.editionCount && lists.editions[size_t(k)] == e) value = rowCounts[size_t(k++)];
    values.push_back(value);
    labels << QStringLiteral("%1. Auflage").arg(e);
  }
  return Bars(kAuflageBars, run.figures.maxEdition + 3, values, labels);
}

// The first bar is the gap between the highest number and the entries held: maxNr 100 with 80
// entries gives 20.
ChartPlan ReportPlot(const Figures& figures, int32_t present, int32_t missing) {
  const std::vector<int32_t> values = {figures.maxNr - figures.entries, present, missing};
  const QStringList labels = {QStringLiteral("Fehlende ") + figures.listKind, QStringLiteral("Jubelbände vorhanden"),
                              QStringLiteral("Jubelbände fehlend")};
  return Bars(kReportBars, 3, values, labels);
}

ChartPlan ZyklusPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count) {
  return Bars(kZyklusBars, count, rowCounts, CycleLabels(lists, count));
}

ChartPlan AutorPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count) {
  return Bars(kAutorBars, count, rowCounts, lists.initials);
}

ChartPlan AutorZyklenPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count) {
  // An area needs at least two points to have any width, so a single cycle is drawn as a bar.
  return Bars(count > 1 ? kAutorZyklenArea : kAutorZyklenBars, count, rowCounts, CycleLabels(lists, count));
}

ChartPlan ZyklusAutorenPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count) {
  // Only the authors who wrote in the cycle.
  std::vector<int32_t> values;
  QStringList labels;
  for (int i = 0; i < count && i < int(rowCounts.size()); ++i) {
    // Value and label are skipped together to keep them paired: counts 3, 0, 5 give two bars with
    // the initials at index 0 and 2. The label limit of 28 then applies to the authors kept, not
    // to count.
    if (rowCounts[size_t(i)] <= 0) continue;
    values.push_back(rowCounts[size_t(i)]);
    labels << lists.initials.value(i);
  }
  return Bars(kZyklusAutorenBars, int(values.size()), values, labels);
}

ChartPlan VerleihPlot(const std::vector<int32_t>& rowCounts, const QStringList& borrowers, int32_t count) {
  return Bars(kVerleihBars, count, rowCounts, borrowers);
}

}  // namespace statjob
