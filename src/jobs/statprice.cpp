// The price and value statistic: the amounts of the status properties
// "Kaufpreis [€]" and "Wert [€]", their extremes, sums and averages, and the
// lines of the price, value and difference charts.

#include "core/fieldformat.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "core/statusprops.h"
#include "core/textutil.h"
#include "jobs/statjob.h"
#include "jobs/statlines.h"
#include "platform/database.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace statjob {

using detail::kCrLf;

namespace {

using Codes = platform::ChartCodes;

// A stored amount: a decimal number and nothing else. Its point is "." as
// the program writes it, or the "," that an imported details file brings.
bool StoredAmount(const QVariant& value, double* amount) {
  if (value.isNull()) return false;
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
  const QString text = WithDecimalPoint(value.toString().trimmed());
  if (!number.match(text).hasMatch()) return false;
  bool ok = false;
  *amount = LeadingNumber(text, &ok);
  return ok;
}

QString A10(double amount) { return RightField(AmountText(amount), 10); }

// Numbers go into the chart as text; single-precision amounts with the
// seven digits they hold.
QString FloatText(float value) { return QString::number(double(value), 'g', 7); }
QString DoubleText(double value) { return QString::number(value, 'g', 15); }

// The two properties and the words of their report lines.
struct Property {
  int number;
  const char* info;  // "Anzahl der ... mit Preisinfo"
  const char* one;   // "Maximaler Preis der ..."
  const char* many;  // "Summe der Preise der ..."
};
const Property kProperties[2] = {{kStatusPrice, "Preisinfo", "Preis", "Preise"},
                                 {kStatusValue, "Wertinfo", "Wert", "Werte"}};

// What GetPWVals finds of the prices (0) and the values (1) besides their
// tables and counts.
struct PWVals {
  float max = 0, min = 0;
  double sum = 0;
  int32_t maxNr = 0, minNr = 0;
};

void GetPWVals(platform::Database& db, PriceValues& amounts, PWVals (&found)[2]) {
  std::vector<Amount>* tables[2] = {&amounts.prices, &amounts.values};
  int32_t* counts[2] = {&amounts.priceCount, &amounts.valueCount};
  for (int k = 0; k < 2; ++k) {
    std::vector<Amount>& table = *tables[k];
    int32_t& count = *counts[k];
    PWVals& p = found[k];
    auto rs = OpenRecordset(
        db, QStringLiteral("SELECT StatusWert, Nr FROM Status WHERE ENum=%1 ORDER BY Nr;").arg(kProperties[k].number));
    p = PWVals();
    p.min = 100000000;
    count = 0;
    table.assign(size_t(rs->recordCount()) + 1, Amount());
    // The sum adds the amounts as read, in double precision, and is rounded
    // once when it is written; single precision loses cents over thousands.
    for (; !rs->eof(); rs->moveNext()) {
      double amount = 0;
      if (!StoredAmount(rs->value(0), &amount)) continue;
      Amount& row = table[size_t(count)];
      row.amount = static_cast<float>(amount);
      row.nr = rs->value(1).toInt();
      if (row.amount > p.max) {
        p.max = row.amount;
        p.maxNr = row.nr;
      }
      if (row.amount < p.min) {
        p.min = row.amount;
        p.minNr = row.nr;
      }
      p.sum += amount;
      ++count;
    }
    rs->close();
  }
}

// The lines of one view: the amounts (or differences) with their entry
// numbers as labels, and the average in every column.
ChartPlan Lines(const std::vector<Amount>& points, const QString& average, const QColor& colour) {
  ChartPlan plan;
  plan.form = ChartPlan::kLines;
  plan.type = Codes::kLine2d;
  plan.columns = int(points.size());
  // Up to 31 points the entry numbers stand beside each other; from 32 on the axis goes.
  plan.axisColumns = plan.columns < 32 ? 1 : 99;
  QStringList values, averages;
  for (const Amount& point : points) {
    values << FloatText(point.amount);
    averages << average;
    plan.labels << QString::number(point.nr);
  }
  plan.cells = {values, averages};
  SeriesLook line;
  line.fillColor = colour;
  line.labelLocation = Codes::kLabelNone;
  SeriesLook averageLine = line;
  averageLine.penStyle = Codes::kPenDashed;
  averageLine.penWidth = 1;
  plan.series = {line, averageLine};
  return plan;
}

}  // namespace

PriceValueResult PriceValue(const Run& run, PriceValues& amounts) {
  PWVals found[2];
  GetPWVals(run.db, amounts, found);
  const int32_t counts[2] = {amounts.priceCount, amounts.valueCount};
  double* averages[2] = {&amounts.avgPrice, &amounts.avgValue};
  const QString& listKind = run.figures.listKind;
  // Every colon stands in column L + 26.
  const int labelWidth = int(listKind.size()) + 25;
  auto line = [&](const QString& label) { return LeftField(label, labelWidth) + QStringLiteral(": "); };
  QString r;
  for (int k = 0; k < 2; ++k) {
    const Property& p = kProperties[k];
    const QString kind = QStringLiteral(" der ") + listKind;
    const QString info = QStringLiteral("Anzahl der ") + listKind + QStringLiteral(" mit ") + QString::fromUtf8(p.info);
    if (counts[k] == 0) {
      *averages[k] = 0;
      r += line(info) + QStringLiteral("Keine") + kCrLf;
      continue;
    }
    const PWVals& v = found[k];
    const QString one = QString::fromUtf8(p.one);
    *averages[k] = RoundDecimal(v.sum / counts[k], 2);
    r += line(info) + RightField(QString::number(counts[k]), 7) + kCrLf;
    r += line(QStringLiteral("Maximaler ") + one + kind) + A10(v.max) + QStringLiteral(" [#%1]").arg(v.maxNr) + kCrLf;
    r += line(QStringLiteral("Minimaler ") + one + kind) + A10(v.min) + QStringLiteral(" [#%1]").arg(v.minNr) + kCrLf;
    r += line(QStringLiteral("Summe der ") + QString::fromUtf8(p.many) + kind) + A10(v.sum) + kCrLf;
    r += line(QStringLiteral("Durchschnitts ") + one + kind) + A10(*averages[k]) + kCrLf;
  }
  r.chop(2);  // the last line has no line break

  PriceValueResult result;
  result.report = r;
  if (amounts.priceCount < 2 || amounts.valueCount < 2) {
    result.viewsOff = true;
    // Only the prices are too few: the values are drawn.
    if (amounts.valueCount >= 2) result.view = kValuesView;
  }
  result.chart.form = amounts.priceCount < 2 && amounts.valueCount < 2 ? ChartPlan::kNoData : ChartPlan::kViewLines;
  return result;
}

ChartPlan PriceValueChart(const PriceValues& amounts, int view) {
  if (view != kValueVsPriceView) {
    const bool prices = view != kValuesView;
    const std::vector<Amount>& table = prices ? amounts.prices : amounts.values;
    const int n = std::min<int>(prices ? amounts.priceCount : amounts.valueCount, int(table.size()));
    const std::vector<Amount> points(table.begin(), table.begin() + std::max(0, n));
    return Lines(points, DoubleText(prices ? amounts.avgPrice : amounts.avgValue),
                 prices ? QColor(164, 10, 10) : QColor(10, 134, 10));
  }
  // Pairs of the entries with both a price and a value, by entry number.
  std::vector<Amount> pairs;
  pairs.reserve(size_t(MinOf(amounts.priceCount, amounts.valueCount)) + 1);
  int v = 0;
  for (int p = 0; p < amounts.priceCount; ++p) {
    const Amount& price = amounts.prices[size_t(p)];
    // Both tables are in ascending entry numbers: the search goes on where it stopped.
    while (v < amounts.valueCount && amounts.values[size_t(v)].nr < price.nr) ++v;
    if (v < amounts.valueCount && amounts.values[size_t(v)].nr == price.nr)
      pairs.push_back({amounts.values[size_t(v)].amount - price.amount, price.nr});
  }
  // The average of the points as the chart holds them, read back from their texts.
  double sum = 0;
  for (const Amount& pair : pairs) {
    bool ok = false;
    const double value = FloatText(pair.amount).toDouble(&ok);
    if (ok && std::isfinite(value)) sum += value;
  }
  const float average = pairs.empty() ? 0.0f : static_cast<float>(sum / double(pairs.size()));
  ChartPlan plan = Lines(pairs, FloatText(average), QColor(10, 10, 174));
  if (pairs.size() < 2) {
    // The differences go in, then the placeholder over them.
    plan.tooFew = true;
    plan.cells.resize(1);
    plan.series.clear();
  }
  return plan;
}

}  // namespace statjob
