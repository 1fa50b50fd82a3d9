#include "exchange/importreport.h"

namespace {

// A value of a file that is no exchange file can be a megabyte long and
// hold control characters: the report shows one line per record, of a
// length a reader can take in.
constexpr int kLongestShown = 128;

QString Shown(const QString& value) {
  QString shown = value.left(kLongestShown);
  for (QChar& c : shown)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return shown;
}

// A value too long for its column is shown whole; the next one follows it.
QString Column(const QString& value, int width) { return Shown(value).leftJustified(width, QLatin1Char(' ')); }

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString ListReportLine(int dataLine, const QStringList& v, const QString& cycle) {
  const bool read = v[5].compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
  return Column(QString::number(dataLine), 5) + Column(v[0], 6) + Column(v[1], 26) + Column(v[2], 51) +
         Column(v[3].isEmpty() ? QStringLiteral("-") : v[3], 5) + Column(cycle, 9) +
         Column(read ? v[5] : QStringLiteral("Nein"), 5) + Shown(v[6]) + kCrLf;
}

QString CycleReportLine(int dataLine, const QStringList& v) {
  return Column(QString::number(dataLine), 5) + Column(v[0], 9) + Column(v[1], 6) + Column(v[2], 6) +
         Column(v[3], 8) + Column(v[4], 8) + Column(v[5], 51) + Shown(v[6]) + kCrLf;
}

QString DetailsReportLine(int dataLine, const QString& nr, const QString& date, const QString& subtitle) {
  return Column(QString::number(dataLine), 5) + Column(nr, 6) + Column(date, 16) + Shown(subtitle) + kCrLf;
}
