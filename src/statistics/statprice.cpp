// The price and value statistic: the amounts of the status properties
// "Kaufpreis [€]" and "Wert [€]", their extremes, sums and averages.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/statusprops.h"
#include "platform/database.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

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

// The two properties and the words of their report lines.
struct Property {
  int number;
  const char* info;  // "Anzahl der ... mit Preisinfo"
  const char* one;   // "Maximaler Preis der ..."
  const char* many;  // "Summe der Preise der ..."
};
const Property kProperties[2] = {{kStatusPrice, "Preisinfo", "Preis", "Preise"},
                                 {kStatusValue, "Wertinfo", "Wert", "Werte"}};

}  // namespace

void frm_stat::GetPWVals(int32_t& priceCount, int32_t& valueCount, PWVals (&found)[2]) {
  std::vector<Amount>* tables[2] = {&m_PriceTable, &m_ValueTable};
  int32_t* counts[2] = {&priceCount, &valueCount};
  for (int k = 0; k < 2; ++k) {
    std::vector<Amount>& table = *tables[k];
    int32_t& count = *counts[k];
    PWVals& p = found[k];
    auto rs = OpenRecordset(
        *g_CollectionDb,
        QStringLiteral("SELECT StatusWert, Nr FROM Status WHERE ENum=%1 ORDER BY Nr;").arg(kProperties[k].number));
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

void frm_stat::PriceValueStatistic() {
  PWVals found[2];
  GetPWVals(m_PriceCount, m_ValueCount, found);
  const int32_t counts[2] = {m_PriceCount, m_ValueCount};
  double* averages[2] = {&m_AvgPrice, &m_AvgValue};
  // Every colon stands in column L + 26.
  const int labelWidth = int(g_ListKind.size()) + 25;
  auto line = [&](const QString& label) { return LeftField(label, labelWidth) + QStringLiteral(": "); };
  QString r;
  for (int k = 0; k < 2; ++k) {
    const Property& p = kProperties[k];
    const QString kind = QStringLiteral(" der ") + g_ListKind;
    const QString info =
        QStringLiteral("Anzahl der ") + g_ListKind + QStringLiteral(" mit ") + QString::fromUtf8(p.info);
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
