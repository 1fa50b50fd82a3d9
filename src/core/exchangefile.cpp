#include "core/exchangefile.h"

#include "core/globals.h"
#include "core/startup.h"
#include "core/textutil.h"
#include "platform/database.h"
#include "platform/textscan.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Terminators of a value: the long one also holds the next value's opening
// quote, the short one ends the values that may hold a semicolon.
const QString kLongEnd = QStringLiteral("\";\"");
const QString kShortEnd = QStringLiteral("\";");
constexpr int kWhole = 0;  // a width that cuts nothing

// Walks a record line value by value, the way the files have always been
// read: the first character is skipped, a value runs to its terminator, and
// the reader then moves three characters past the value.
class Splitter {
 public:
  explicit Splitter(const QString& line) : line_(line) {}

  // The next value cut to width; false (value empty) when it is missing.
  // restWhenEmpty: an empty value followed by more text is that text, from
  // its terminator on (the last value of a list or cycle record).
  bool next(const QString& terminator, int width, QString* value, bool restWhenEmpty = false) {
    value->clear();
    lastFound_ = false;
    if (ended_) return false;
    const bool first = first_;
    first_ = false;
    const qsizetype start = first ? 1 : pos_;
    const qsizetype end = line_.indexOf(terminator, first ? 0 : pos_);
    // A first terminator at the very start leaves no first value.
    if (end < 0 || (first && end == 0)) {
      ended_ = true;
      return false;
    }
    if (restWhenEmpty && end == start && end + terminator.size() < line_.size())
      *value = line_.mid(end);
    else
      *value = line_.mid(start, end - start);
    if (width > 0 && value->size() > width) value->truncate(width);
    lastEnd_ = end + terminator.size();
    lastFound_ = true;
    pos_ = end + 3;
    if (pos_ > line_.size()) ended_ = true;
    return true;
  }

  // At least one character follows the terminator of the value read last.
  bool moreFollows() const { return lastFound_ && lastEnd_ < line_.size(); }

  // Only blanks (or nothing) follow the terminator of the value read last.
  bool onlyBlanksFollow() const {
    if (!lastFound_) return true;
    for (qsizetype i = lastEnd_; i < line_.size(); ++i)
      if (line_[i] != QLatin1Char(' ')) return false;
    return true;
  }

 private:
  const QString& line_;
  qsizetype pos_ = 1;
  qsizetype lastEnd_ = 0;
  bool first_ = true;
  bool ended_ = false;
  bool lastFound_ = false;
};

// Widths of the list and cycle values; their last value ends with the short
// terminator, every other with the long one.
constexpr int kListWidths[kListValues] = {kWhole, 25, 50, kWhole, 8, kWhole, 64};
constexpr int kCycleWidths[kCycleValues] = {8, 5, 5, kWhole, kWhole, 50, 50};

// Splits a record of seven values; required: how many leading values it needs.
QStringList SplitSeven(const QString& line, const int (&widths)[7], int required, bool* wellFormed) {
  Splitter split(line);
  QStringList values;
  values.reserve(7);
  int present = 0;
  bool leading = true;
  for (int i = 0; i < 7; ++i) {
    QString value;
    const bool last = i == 6;
    const bool found = split.next(last ? kShortEnd : kLongEnd, widths[i], &value, last);
    leading = leading && found;
    if (leading) ++present;
    values << value;
  }
  *wellFormed = present >= required;
  return values;
}

int DetailWidth(int i) {
  switch (i) {
    case 0:
    case 1:
    case 15:
      return kWhole;
    case 2:
      return 128;
    case 12:
      return g_MaxInhaltLength > 0 ? g_MaxInhaltLength : kWhole;
    case 13:
    case 14:
    case 17:
      return 64;
    case 16:
      return 96;
    default:
      return 32;  // Person1 to Person9
  }
}

constexpr int kStatusWidth = 128;
constexpr int kLinkTextWidth = 128;
constexpr int kLinkSeriesWidth = 48;

const char* const kGermanMonths[] = {"januar", "februar", "märz",      "april",   "mai",      "juni",
                                     "juli",   "august",  "september", "oktober", "november", "dezember"};

}  // namespace

QString ExchangeHeader(ExchangeKind kind) {
  switch (kind) {
    case ExchangeKind::List:
      return QLatin1Char('[') + g_SeriesName + QLatin1Char(' ') + g_ListKind + QLatin1Char(']');
    case ExchangeKind::Details:
      return QLatin1Char('[') + g_SeriesName + QStringLiteral(" Details]");
    case ExchangeKind::Cycles:
      return QLatin1Char('[') + g_SeriesName + QStringLiteral(" Zyklen]");
    case ExchangeKind::None:
      break;
  }
  return QString();
}

ExchangeKind ExchangeKindOf(const QString& headerLine) {
  for (ExchangeKind kind : {ExchangeKind::List, ExchangeKind::Cycles, ExchangeKind::Details})
    if (headerLine == ExchangeHeader(kind)) return kind;
  return ExchangeKind::None;
}

QString DetailsFileOf(const QString& listFile) { return listFile.left(listFile.size() - 4) + QStringLiteral("_Details.dat"); }

QString NameLessExtension(const QString& name, const QString& extension) {
  return name.endsWith(extension, Qt::CaseInsensitive) ? name.chopped(extension.size()) : name;
}

QString DetailsFileToImport(const QString& listFile) {
  const QString byRule = DetailsFileOf(listFile);
  if (QFileInfo::exists(byRule)) return byRule;
  const QString exported = NameLessExtension(listFile, QStringLiteral(".dat")) + QStringLiteral("_Details.dat");
  return QFileInfo::exists(exported) ? exported : byRule;
}

QString CycleExportFile() {
  // The series name comes from the opened file: it names a file in the
  // export folder and leads nowhere else, as it does for the cycle database.
  return DataFolderPath(QStringLiteral("Export")) + QLatin1Char('/') + FileNamePart(g_SeriesName) +
         QStringLiteral("-Zyklus.dat");
}

ExchangeListRecord SplitListRecord(const QString& line) {
  ExchangeListRecord record;
  record.values = SplitSeven(line, kListWidths, 3, &record.wellFormed);
  return record;
}

ExchangeCycleRecord SplitCycleRecord(const QString& line) {
  ExchangeCycleRecord record;
  record.values = SplitSeven(line, kCycleWidths, 6, &record.wellFormed);
  return record;
}

ExchangeDetailsRecord SplitDetailsRecord(const QString& line) {
  ExchangeDetailsRecord record;
  Splitter split(line);
  record.values.reserve(kDetailValues);
  for (int i = 0; i < kDetailValues; ++i) {
    QString value;
    const bool found = split.next(i < 12 ? kLongEnd : kShortEnd, DetailWidth(i), &value);
    if (i == 0) record.wellFormed = found;
    record.values << value;
  }
  record.hasStatusPart = !split.onlyBlanksFollow();
  record.status.reserve(kStatusValues);
  if (!record.hasStatusPart) {
    for (int k = 0; k < kStatusValues; ++k) record.status << QString();
    return record;
  }
  for (int k = 0; k < kStatusValues; ++k) {
    QString value;
    split.next(kShortEnd, kStatusWidth, &value);
    record.status << value;
  }
  while (int(record.links.size()) < kMaxLinks && split.moreFollows()) {
    ExchangeLink link;
    split.next(kShortEnd, kWhole, &link.number);
    split.next(kShortEnd, kLinkTextWidth, &link.text);
    split.next(kShortEnd, kLinkSeriesWidth, &link.series);
    record.links.push_back(link);
  }
  return record;
}

QString ExchangeDateText(const QString& text) {
  const QDate date = platform::ParseJetDate(text);
  if (date.isValid()) return platform::IsoDateText(date);
  // The web import writes the month by its German name.
  static const QRegularExpression named(QStringLiteral("^\\s*(\\d{4})-(\\w+)-(\\d{1,2})\\s*$"),
                                        QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch m = named.match(text);
  if (m.hasMatch()) {
    const QString month = m.captured(2).toLower();
    for (int i = 0; i < 12; ++i) {
      if (month != QString::fromUtf8(kGermanMonths[i])) continue;
      const QDate d(m.captured(1).toInt(), i + 1, m.captured(3).toInt());
      if (d.isValid()) return platform::IsoDateText(d);
    }
  }
  return text;
}

QString ExchangeRecordLine(const QStringList& values) {
  QString line;
  for (const QString& value : values) {
    line += QLatin1Char('"');
    line += ExchangeValue(value);
    line += kShortEnd;
  }
  return line;
}

namespace {
}  // namespace

QString ExchangeValue(const QString& value) {
  // Most values hold none and stay as they are.
  if (!platform::AnyCharacter(value, platform::IsControlCharacter)) return value;
  QString flat = value;
  for (qsizetype i = 0; i < flat.size(); ++i)
    if (platform::IsControlCharacter(flat.at(i).unicode())) flat[i] = QLatin1Char(' ');
  return flat;
}

ExchangeKind ExchangeFileReader::open(const QString& path) {
  if (!lines_.open(path)) return ExchangeKind::None;
  QString header;
  if (!lines_.readLine(&header)) return ExchangeKind::None;
  return ExchangeKindOf(header);
}

void ExchangeFileWriter::writeRecord(const QStringList& values) {
  QStringList flat = values;
  for (QString& value : flat) value = ExchangeValue(value);
  writeFlatRecord(flat);
}

void ExchangeFileWriter::writeFlatRecord(const QStringList& values) {
  for (const QString& value : values) {
    file_.writeAscii("\"");
    file_.write(value);
    file_.writeAscii("\";");
  }
  file_.endLine();
}

void ExchangeFileWriter::writeRecord(const Utf8Record& values) {
  // "a";"b";...;"z"; with each value's closing and the next one's opening
  // quote in one piece.
  if (values.size() > 0) file_.writeAscii("\"");
  for (int i = 0; i < values.size(); ++i) {
    file_.writeUtf8(values[i], -1, platform::AnsiFileWriter::Controls::AsBlanks);
    file_.writeAscii(i + 1 < values.size() ? "\";\"" : "\";");
  }
  file_.endLine();
}

QString Utf8Record::text(int i) const { return ExchangeValue(QString::fromUtf8((*this)[i])); }

bool ExchangeFileWriter::open(ExchangeKind kind) {
  opened_ = file_.open();
  if (opened_) file_.writeLine(ExchangeHeader(kind));
  return opened_;
}
