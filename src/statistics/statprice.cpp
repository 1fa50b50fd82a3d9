// The price and value statistic: the amounts of the status properties
// "Kaufpreis [€]" and "Wert [€]", their extremes, sums and averages.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "core/numbertext.h"
#include "core/status.h"
#include "core/statusprops.h"
#include "platform/database.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A stored amount: a decimal number with "." as its point and nothing else.
bool StoredAmount(const QVariant& value, double* amount) {
  if (value.isNull()) return false;
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
  const QString text = value.toString().trimmed();
  if (!number.match(text).hasMatch()) return false;
  bool ok = false;
  *amount = LeadingNumber(text, &ok);
  return ok;
}

QString A10(double amount) { return RightField(AmountText(amount), 10); }

}  // namespace

void frm_stat::GetPWVals(int32_t& priceCount, int32_t& valueCount, PWVals& found) {
  struct Property {
    int number;
    std::vector<Amount>& table;
    int32_t& count;
    float& max;
    float& min;
    double& sum;
    int32_t& maxNr;
    int32_t& minNr;
  };
  const Property properties[] = {
      {kStatusPrice, m_PriceTable, priceCount, found.maxPrice, found.minPrice, found.priceSum, found.maxPriceNr,
       found.minPriceNr},
      {kStatusValue, m_ValueTable, valueCount, found.maxValue, found.minValue, found.valueSum, found.maxValueNr,
       found.minValueNr},
  };
  for (const Property& p : properties) {
    g_SqlText = QStringLiteral("SELECT StatusWert, Nr FROM Status WHERE ENum=%1 ORDER BY Nr;").arg(p.number);
    auto rs = g_CollectionDb->openRecordset(g_SqlText);
    p.sum = 0;
    p.max = 0;
    p.min = 100000000;
    p.count = 0;
    p.maxNr = 0;
    p.minNr = 0;
    p.table.assign(size_t(rs->recordCount()) + 1, Amount());
    // The sum adds the amounts as read, in double precision, and is rounded
    // once when it is written; single precision loses cents over thousands.
    for (; !rs->eof(); rs->moveNext()) {
      double amount = 0;
      if (!StoredAmount(rs->value(0), &amount)) continue;
      Amount& row = p.table[size_t(p.count)];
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
      ++p.count;
    }
    rs->close();
  }
}

void frm_stat::PriceValueStatistic() {
  PWVals v;
  GetPWVals(m_PriceCount, m_ValueCount, v);
  const QString& kind = g_ListKind;
  QString r;
  if (m_PriceCount > 0) {
    m_AvgPrice = RoundDecimal(v.priceSum / m_PriceCount, 2);
    r = QStringLiteral("Anzahl der ") + kind + QStringLiteral(" mit Preisinfo: ") +
        RightField(QString::number(m_PriceCount), 7) + kCrLf;
    r += QStringLiteral("Maximaler Preis der ") + kind + QStringLiteral("     : ") + A10(v.maxPrice) +
         QStringLiteral(" [#%1]").arg(v.maxPriceNr) + kCrLf;
    r += QStringLiteral("Minimaler Preis der ") + kind + QStringLiteral("     : ") + A10(v.minPrice) +
         QStringLiteral(" [#%1]").arg(v.minPriceNr) + kCrLf;
    r += QStringLiteral("Summe der Preise der ") + kind + QStringLiteral("    : ") + A10(v.priceSum) + kCrLf;
    r += QStringLiteral("Durchschnitts Preis der ") + kind + QStringLiteral(" : ") + A10(m_AvgPrice) + kCrLf;
  } else {
    m_AvgPrice = 0;
    r = QStringLiteral("Anzahl der ") + kind + QStringLiteral(" mit Preisinfo: Keine") + kCrLf;
  }
  if (m_ValueCount > 0) {
    m_AvgValue = RoundDecimal(v.valueSum / m_ValueCount, 2);
    r += QStringLiteral("Anzahl der ") + kind + QStringLiteral(" mit Wertinfo : ") +
         RightField(QString::number(m_ValueCount), 7) + kCrLf;
    r += QStringLiteral("Maximaler Wert der ") + kind + QStringLiteral("      : ") + A10(v.maxValue) +
         QStringLiteral(" [#%1]").arg(v.maxValueNr) + kCrLf;
    r += QStringLiteral("Minimaler Wert der ") + kind + QStringLiteral("      : ") + A10(v.minValue) +
         QStringLiteral(" [#%1]").arg(v.minValueNr) + kCrLf;
    r += QStringLiteral("Summe der Werte der ") + kind + QStringLiteral("     : ") + A10(v.valueSum) + kCrLf;
    r += QStringLiteral("Durchschnitts Wert der ") + kind + QStringLiteral("  : ") + A10(m_AvgValue);
  } else {
    m_AvgValue = 0;
    r += QStringLiteral("Anzahl der ") + kind + QStringLiteral(" mit Wertinfo : Keine");
  }
  report_ = r;
  ShowReport();

  if (m_PriceCount < 2 || m_ValueCount < 2) {
    cmb_preiswert->setEnabled(false);
    if (m_ValueCount >= 2) {
      // Only the prices are too few: the values are drawn, once, below.
      m_SettingView = true;
      SelectItem(cmb_preiswert, kValuesView);
      m_SettingView = false;
    }
  }
  if (m_PriceCount < 2 && m_ValueCount < 2)
    ShowNoDataChart();
  else
    PreisWertPlot();
}
