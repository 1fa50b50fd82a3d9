/*
 * Builds the text of the import report from values the caller has already split. The line
 * functions turn one record into a line of padded columns ending in CR LF, and the caller strings
 * these lines together. AddImportSummary then runs once over both finished lists, since it relies
 * on that last CR LF and puts the counts on top.
 */
#include "jobs/importreport.h"

namespace {

// A value of a file that is no exchange file can be a megabyte long and
// hold control characters: the report shows one line per record, of a
// length a reader can take in.
constexpr int kLongestShown = 128;

// Cuts before it replaces, so at most 128 characters are walked. Each control character becomes
// one blank, which keeps the length and stops a CR LF inside a value from splitting the line.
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

// The titles stand at the widths ListReportLine pads to (5, 6, 26, 51, 5, 9, 5): a changed width
// needs the same change here.
const QString kListReportHeader = QStringLiteral(
    "DaZe NR    AUTOR                     TITEL                                              AUFL ZYKLUS   GL   BEMERKUNG");
const QString kCycleReportHeader = QStringLiteral(
    "DaZe ZYKLUS   VonNr BisNr VonZeit BisZeit BEZEICHNUNG                                        GROß-ZYKLUS");
const QString kDetailsReportHeader = QStringLiteral("DaZe Nr    Ersterscheinung Untertitel");

// Reads v[0] to v[6], so a malformed record must bring seven values too. The flag is shown as
// written when it is "ja" in any case; other values, an empty one included, show as "Nein".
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

void AddImportSummary(QString& report, QString& errors, int ok, int failed, const QString& header) {
  // Whether a list is empty is told by its text, not by the count. "FEHLERART " is ten characters
  // wide, like the error kinds the caller puts before each line, so the header stays above its
  // columns.
  if (!errors.isEmpty()) {
    errors.chop(2);
    errors = QString::number(failed) +
             (failed < 2 ? QStringLiteral(" Datensatz konnte ") : QStringLiteral(" Datensätze konnten ")) +
             QStringLiteral("nicht importiert werden.") + kCrLf + kCrLf + QStringLiteral("FEHLERART ") + header + errors;
  } else {
    errors = QStringLiteral("Es sind keine Fehler aufgetreten.");
  }

  if (!report.isEmpty()) {
    // Takes off the CR LF of the last record line, so the shown text does not end in an empty
    // line.
    report.chop(2);
    report = QStringLiteral("Es") + (ok < 2 ? QStringLiteral(" wurde ") : QStringLiteral(" wurden ")) +
             QString::number(ok) + (ok < 2 ? QStringLiteral(" Datensatz ") : QStringLiteral(" Datensätze ")) +
             QStringLiteral("in die Datenbank importiert.") + kCrLf + kCrLf + header + report;
  } else {
    report = QStringLiteral("Es konnten keine Datensätze in die DB importiert werden.");
  }
}
