#pragma once

// The statistics over the whole list, below their window: the value lists
// they count by, every kind's counts with its report text and the plan of
// its chart, and the shares of report rows. A run takes the database, the
// value lists, the list's figures and the window's choice; the window shows
// the report and draws the chart.

#include "jobs/jobprogress.h"
#include "platform/chartcodes.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace statjob {

// The kinds, in the order of the window's list.
enum Kind { kTotals, kCycles, kAuthors, kAuthorByCycle, kCycleByAuthor, kReport, kPriceValue, kLending };
constexpr int kKindCount = 8;
// The views of the price and value chart.
enum View { kPricesView, kValuesView, kValueVsPriceView };

// The list's noun and numbers as a run finds them.
struct Figures {
  QString listKind;        // the noun of the report lines
  int32_t entries = 0;     // entries of the whole list
  int32_t maxNr = 0;       // the highest entry number
  int32_t maxEdition = 5;  // the highest edition offered
};

// One cycle value: its code as stored ("? ? ?" for none) and its label, the
// code's Roman value in digits or, when it has none, the code itself.
struct Cycle {
  QString code;
  QString label;
};

// The value lists, loaded once when the window opens.
struct Lists {
  QStringList authors;   // trimmed, ascending, with an empty slot after the last
  QStringList initials;  // AuthorInitials of the same slot
  int32_t authorCount = 0;
  std::vector<Cycle> cycles;  // as queried; SortCycles puts them in order
  int32_t cycleCount = 0;
  std::vector<int32_t> editions;  // ascending, with a slot of 0 after the last
  int32_t editionCount = 0;
  int32_t emptyEditions = 0;  // how many of the editions are NULL or 0
};

// "AUTOR", "ZYKLUS" or "AUFLAGE": fills what belongs to the field and gives
// the number of its distinct values; any other field only counts. A query
// that cannot run is logged and gives 0.
int32_t FetchDBList(platform::Database& db, const QString& field, Lists& lists);
// The cycles in the order a grid's generic sort gives their labels: the
// numbered ones by their number, the others after them.
void SortCycles(Lists& lists);
// The short form of a name: its first letter and the one after the last
// blank (or "/"), as "AB" for "Anna Berg".
QString AuthorInitials(const QString& name);
// The edition of entry nr, 0 when it has none. Throws platform::DbError.
int32_t GetAuflage(platform::Database& db, int32_t nr);
// Rows of HEFTLIST for which field + condition holds. Throws platform::DbError.
int32_t CountDBEntries(platform::Database& db, const QString& field, const QString& condition);

// The count and share of one report row, and the running sum of the shares
// of the list being written.
struct Shares {
  QString countText;    // "-" for a count of 0
  QString percentText;  // six characters, " -  - " for a count of 0
  double share = 0;
  float shareSum = 0;
  void SetShare(int32_t count, int32_t total);
  // The last row of a list takes what the rows before it leave of 1.
  void CorrectLastRow();
  QString CountField() const;  // the count right-aligned in five characters
  QString ShareField() const;  // " [" + percent + "]"
};

// Settings of every point of one series; what is not set stays as the
// chart has it.
struct SeriesLook {
  std::optional<QColor> fillColor;
  std::optional<int> brushStyle;
  std::optional<int> labelLocation;
  std::optional<int> labelComponent;
  std::optional<QColor> labelColor;
  std::optional<int> labelFontStyle;
  std::optional<int> penStyle;
  std::optional<int> penWidth;
};

// What a statistic's chart is to show, cell by cell, as the window writes
// it into its chart control.
struct ChartPlan {
  enum Form {
    kKeep,       // the chart stays as it is
    kNoData,     // the placeholder of a statistic without enough data
    kBars,       // one data row of bars (or an area), the axis laid out for its columns
    kLines,      // two data rows of lines, the amounts and their average
    kViewLines,  // the price and value lines of the view the window has chosen
  };
  Form form = kKeep;
  int type = platform::ChartCodes::kBar2d;
  int columns = 0;
  std::vector<QStringList> cells;  // per data row, the texts of its columns
  QStringList labels;              // per column; a missing one is empty
  int axisColumns = 0;             // kLines: the columns the category axis is laid out for
  std::vector<SeriesLook> series;  // the settings of series 1, 2, ...
  bool tooFew = false;             // kLines: too few points, the placeholder takes their place
};

// One run of a statistic: what it counts in and by, and whom it tells how
// far it has come.
struct Run {
  platform::Database& db;
  const Lists& lists;
  Figures figures;
  JobProgress& progress = NoProgress();
};

struct Result {
  QString report;  // CR LF between the lines
  ChartPlan chart;
};

// The maximum of the progress bar of a kind; 0 when the kind starts none.
int ProgressMaximum(Kind kind, const Lists& lists, const Figures& figures);
// The report's first line, with which every run starts.
QString FirstLine(const Figures& figures);

Result Totals(const Run& run);
Result CycleCounts(const Run& run);
Result AuthorCounts(const Run& run);
Result AuthorByCycle(const Run& run, const QString& author);
Result CycleByAuthor(const Run& run, const QString& cycle);
// The report of missing numbers and jubilee volumes in its two passes: the
// missing numbers give the report so far, the jubilee volumes end it.
QString MissingNumbers(const Run& run);
Result JubileeVolumes(const Run& run, const QString& report);
Result Lending(const Run& run);

// An amount of a status property and the entry that carries it.
struct Amount {
  float amount = 0;
  int32_t nr = 0;
};
// The prices and values of the last price and value run, which the chart
// draws again for every view without a new query.
struct PriceValues {
  std::vector<Amount> prices;  // rows 0 to priceCount - 1 by entry number
  std::vector<Amount> values;
  int32_t priceCount = 0;
  int32_t valueCount = 0;
  double avgPrice = 0;  // rounded to cents; 0 without amounts
  double avgValue = 0;
};
struct PriceValueResult {
  QString report;
  ChartPlan chart;        // the placeholder, or the lines of the chosen view
  bool viewsOff = false;  // too few prices or values: the view selector is disabled
  int view = -1;          // the view it is to select, -1: it keeps its own
};
// Reads the amounts into amounts (the prices first, so a failing value
// query leaves the new prices) and writes the report.
PriceValueResult PriceValue(const Run& run, PriceValues& amounts);
// The lines of a view of the amounts.
ChartPlan PriceValueChart(const PriceValues& amounts, int view);

// A kind's statistic in one call: the author or cycle kinds count the
// choice, the report's two passes run together, and the price and value
// statistic reads its amounts into amounts.
Result Statistic(Kind kind, const Run& run, const QString& choice, PriceValues& amounts);

// The count charts: bars over the counts of a run, by their row in the
// value list (rowCounts), labelled as the list's values.
ChartPlan AuflagePlot(const Run& run, const std::vector<int32_t>& rowCounts, int32_t owned);
ChartPlan ZyklusPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count);
ChartPlan AutorPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count);
ChartPlan AutorZyklenPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count);
ChartPlan ZyklusAutorenPlot(const Lists& lists, const std::vector<int32_t>& rowCounts, int32_t count);
ChartPlan VerleihPlot(const std::vector<int32_t>& rowCounts, const QStringList& borrowers, int32_t count);
ChartPlan ReportPlot(const Figures& figures, int32_t present, int32_t missing);

}  // namespace statjob
