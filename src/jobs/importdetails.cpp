// Details records of the file import: an entry's Details and Gestaltung
// rows, its status properties and its links, in the run's overwrite mode.
// Every record is one unit: when a statement that counts fails, nothing of
// the record stays.

#include "core/globals.h"
#include "core/log.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "core/textutil.h"
#include "jobs/importreport.h"
#include "jobs/importstore.h"
#include "platform/database.h"

#include <QSet>

namespace {

const QString kNoDate = QStringLiteral("1900-12-31");

// Value positions of a details record.
constexpr int kDate = 1;
constexpr int kSubtitle = 2;
constexpr int kFirstPerson = 3;
constexpr int kPersons = 9;
constexpr int kContent = 12;
constexpr int kCoverArtist = 13;
constexpr int kInnerArtist = 14;
constexpr int kDrawing = 15;
constexpr int kDrawingObject = 16;
constexpr int kDrawingArtist = 17;

// The record's values as the statements write them, each with its column.
struct Column {
  const char* name;
  QString literal;
  bool given;  // not empty in the file
};

std::vector<Column> DetailColumns(const ExchangeDetailsRecord& r) {
  std::vector<Column> columns;
  const QString date = ExchangeDateText(r.values[kDate]);
  columns.push_back({"Ersterscheinung", SqlText(date), !date.isEmpty()});
  const QString subtitle = FlattenLineBreaks(r.values[kSubtitle]);
  columns.push_back({"Untertitel", SqlText(subtitle), !subtitle.isEmpty()});
  static const char* const persons[kPersons] = {"Person1", "Person2", "Person3", "Person4", "Person5",
                                                "Person6", "Person7", "Person8", "Person9"};
  for (int i = 0; i < kPersons; ++i) {
    const QString& p = r.values[kFirstPerson + i];
    columns.push_back({persons[i], SqlText(p), !p.isEmpty()});
  }
  const QString content = FlattenLineBreaks(r.values[kContent]);
  columns.push_back({"Inhalt", SqlText(content), !content.isEmpty()});
  return columns;
}

std::vector<Column> ArtworkColumns(const ExchangeDetailsRecord& r) {
  const QString& drawing = r.values[kDrawing];
  const bool hasDrawing = drawing.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
  return {
      {"TiBiZeichner", SqlText(r.values[kCoverArtist]), !r.values[kCoverArtist].isEmpty()},
      {"IlluZeichner", SqlText(r.values[kInnerArtist]), !r.values[kInnerArtist].isEmpty()},
      {"RZ", hasDrawing ? QStringLiteral("255") : QStringLiteral("0"), !drawing.isEmpty()},
      {"RiZeObjekt", SqlText(r.values[kDrawingObject]), !r.values[kDrawingObject].isEmpty()},
      {"RiZeZeichner", SqlText(r.values[kDrawingArtist]), !r.values[kDrawingArtist].isEmpty()},
  };
}

QString InsertSql(const char* table, const QString& nr, const std::vector<Column>& columns) {
  QString names = QStringLiteral("Nr"), values = nr;
  for (const Column& c : columns) {
    names += QStringLiteral(", ") + QLatin1String(c.name);
    values += QStringLiteral(", ") + c.literal;
  }
  return QStringLiteral("INSERT INTO %1 (").arg(QLatin1String(table)) + names + QStringLiteral(") VALUES (") + values +
         QStringLiteral(");");
}

// onlyGiven: the columns the file gives a value for; the others stay.
QString UpdateSql(const char* table, const QString& nr, const std::vector<Column>& columns, bool onlyGiven) {
  QString set = QStringLiteral("Nr=") + nr;
  for (const Column& c : columns)
    if (!onlyGiven || c.given) set += QStringLiteral(", ") + QLatin1String(c.name) + QLatin1Char('=') + c.literal;
  return QStringLiteral("UPDATE %1 SET ").arg(QLatin1String(table)) + set + QStringLiteral(" WHERE Nr=") + nr +
         QLatin1Char(';');
}

// Mode 1's way with an entry's Details or Gestaltung row: a new one goes in,
// an existing one is updated. An update that finds no row means the insert
// failed on a value (a date that does not convert), not on a row already
// there: its failure stands.
int InsertOrUpdate(const char* table, const QString& nr, const std::vector<Column>& columns) {
  const int inserted = ExecSql(InsertSql(table, nr, columns));
  if (inserted == 0) return 0;
  if (const int updated = ExecSql(UpdateSql(table, nr, columns, false)); updated != 0) return updated;
  return LastChangedRows() == 0 ? inserted : 0;
}

// The positions (ENum) of the entry's rows in Status and in Links, in one query.
struct Existing {
  QSet<int> status;
  QSet<int> links;
};

Existing ExistingPositions(int nr) {
  Existing found;
  const QString sql =
      QStringLiteral("SELECT 0, ENum FROM Status WHERE Nr=%1 UNION ALL SELECT 1, ENum FROM Links WHERE Nr=%1;").arg(nr);
  try {
    auto rs = OpenRecordset(*g_CollectionDb, sql, platform::Recordset::Type::ForwardOnly);
    for (; !rs->eof(); rs->moveNext()) (rs->value(0).toInt() == 0 ? found.status : found.links).insert(rs->value(1).toInt());
  } catch (const platform::DbError&) {
  }
  return found;
}

struct LinkRow {
  int position;  // ENum, from 1
  bool valid;    // its number is an entry number
  int number;
  QString text;
  QString series;
};

// The record's links up to the first one with the number 0.
std::vector<LinkRow> LinkList(const ExchangeDetailsRecord& r) {
  std::vector<LinkRow> links;
  for (const ExchangeLink& link : r.links) {
    int n = 0;
    const bool whole = ParseWholeNumber(link.number, &n);
    if (whole && n == 0) break;
    links.push_back({int(links.size()) + 1, whole && n >= kMinEntryNumber && n <= kMaxEntryNumber, n, link.text,
                     link.series});
  }
  return links;
}

// A link whose number is no entry number fails before any SQL is built.
constexpr int kNotANumber = platform::dberr::kTypeMismatch;

// Rows of one entry's status properties or links go in by one statement:
// all of them or none.
struct StatusRow {
  int k;
  QString value;
};

int InsertStatusRows(int nr, const std::vector<StatusRow>& rows) {
  if (rows.empty()) return 0;
  QString sql = QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES ");
  for (size_t i = 0; i < rows.size(); ++i)
    sql += (i ? QStringLiteral(", (") : QStringLiteral("(")) + QStringLiteral("%1, %2, ").arg(nr).arg(rows[i].k) +
           SqlText(rows[i].value) + QLatin1Char(')');
  return ExecSql(sql + QLatin1Char(';'));
}

int InsertLinkRows(int nr, const std::vector<LinkRow>& links) {
  if (links.empty()) return 0;
  QString sql = QStringLiteral("INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES ");
  for (size_t i = 0; i < links.size(); ++i) {
    if (!links[i].valid) return kNotANumber;
    sql += (i ? QStringLiteral(", (") : QStringLiteral("(")) +
           QStringLiteral("%1, %2, %3, ").arg(nr).arg(links[i].position).arg(links[i].number) + SqlText(links[i].text) +
           QStringLiteral(", ") + SqlText(links[i].series) + QLatin1Char(')');
  }
  return ExecSql(sql + QLatin1Char(';'));
}

// Where a failing row must not take the others with it (they do not
// count), a refused statement of several rows is tried row by row.
void InsertStatusRowsEachOnItsOwn(int nr, const std::vector<StatusRow>& rows) {
  if (InsertStatusRows(nr, rows) == 0 || rows.size() < 2) return;
  for (const StatusRow& row : rows) InsertStatusRows(nr, {row});
}

void InsertLinkRowsEachOnItsOwn(int nr, const std::vector<LinkRow>& links) {
  std::vector<LinkRow> valid;
  for (const LinkRow& link : links)
    if (link.valid) valid.push_back(link);
  if (InsertLinkRows(nr, valid) == 0 || valid.size() < 2) return;
  for (const LinkRow& link : valid) InsertLinkRows(nr, {link});
}

int UpdateLink(int nr, const LinkRow& link) {
  if (!link.valid) return kNotANumber;
  return ExecSql(QStringLiteral("UPDATE Links SET LinkNum=%1, LinkText=").arg(link.number) + SqlText(link.text) +
             QStringLiteral(", LinkSerie=") + SqlText(link.series) +
             QStringLiteral(" WHERE Nr=%1 AND ENum=%2;").arg(nr).arg(link.position));
}

int UpdateStatus(int nr, int k, const QString& value) {
  return ExecSql(QStringLiteral("UPDATE Status SET StatusWert=") + SqlText(value) +
             QStringLiteral(" WHERE Nr=%1 AND ENum=%2;").arg(nr).arg(k));
}


// The values of one record, prepared once for the statements of its mode.
struct Prepared {
  const ExchangeDetailsRecord& record;
  int nr;
  QString nrText;
  std::vector<Column> details;
  std::vector<Column> artwork;
  std::vector<LinkRow> links;
};

// Mode 0: the Details and Gestaltung rows must be new; the status and link
// rows the entry has already stay, and new ones that fail do not count.
int InsertNew(const Prepared& p) {
  int result = 0;
  if ((result = ExecSql(InsertSql("Details", p.nrText, p.details))) != 0) return result;
  if ((result = ExecSql(InsertSql("Gestaltung", p.nrText, p.artwork))) != 0) return result;
  if (!p.record.hasStatusPart) return 0;
  const Existing existing = ExistingPositions(p.nr);
  std::vector<StatusRow> missing;
  for (int k = 1; k <= kStatusValues; ++k)
    if (!existing.status.contains(k)) missing.push_back({k, p.record.status[k - 1]});
  InsertStatusRowsEachOnItsOwn(p.nr, missing);
  std::vector<LinkRow> newLinks;
  for (const LinkRow& link : p.links)
    if (!existing.links.contains(link.position)) newLinks.push_back(link);
  InsertLinkRowsEachOnItsOwn(p.nr, newLinks);
  return 0;
}

// Mode 2: only the values the record gives, into rows that are there or
// are made for them.
int UpdateGiven(const Prepared& p) {
  int result = 0;
  ExecSql(InsertSql("Details", p.nrText, {{"Ersterscheinung", SqlText(kNoDate), true}}));  // when it is new
  result += ExecSql(UpdateSql("Details", p.nrText, p.details, true));
  ExecSql(InsertSql("Gestaltung", p.nrText, {}));
  result += ExecSql(UpdateSql("Gestaltung", p.nrText, p.artwork, true));
  if (!p.record.hasStatusPart) return result;
  const Existing existing = ExistingPositions(p.nr);
  std::vector<StatusRow> missing;
  for (int k = 1; k <= kStatusValues; ++k) {
    const QString& value = p.record.status[k - 1];
    if (value.isEmpty()) continue;
    if (existing.status.contains(k))
      result += UpdateStatus(p.nr, k, value);
    else
      missing.push_back({k, value});
  }
  result += InsertStatusRows(p.nr, missing);
  std::vector<LinkRow> newLinks;
  for (const LinkRow& link : p.links) {
    if (existing.links.contains(link.position))
      result += UpdateLink(p.nr, link);
    else
      newLinks.push_back(link);
  }
  result += InsertLinkRows(p.nr, newLinks);
  return result;
}

// Mode 1: every column, and the status and link rows replaced.
int ReplaceAll(const Prepared& p) {
  int result = 0;
  result += InsertOrUpdate("Details", p.nrText, p.details);
  result += InsertOrUpdate("Gestaltung", p.nrText, p.artwork);
  if (!p.record.hasStatusPart) return result;
  // The old rows go only together with the new ones coming in; a delete
  // that fails would leave them beside the new ones, so it counts too.
  result += ExecSql(QStringLiteral("DELETE FROM Status WHERE Nr=%1;").arg(p.nr));
  std::vector<StatusRow> all;
  for (int k = 1; k <= kStatusValues; ++k) all.push_back({k, p.record.status[k - 1]});
  result += InsertStatusRows(p.nr, all);
  result += ExecSql(QStringLiteral("DELETE FROM Links WHERE Nr=%1;").arg(p.nr));
  result += InsertLinkRows(p.nr, p.links);
  return result;
}

// The statements of one record; 0 when it is stored.
int WriteDetails(ImportMode mode, const ExchangeDetailsRecord& record, int nr) {
  const Prepared p{record, nr, QString::number(nr), DetailColumns(record), ArtworkColumns(record), LinkList(record)};
  switch (mode) {
    case ImportMode::InsertOnly:
      return InsertNew(p);
    case ImportMode::UpdateGiven:
      return UpdateGiven(p);
    case ImportMode::UpdateAll:
      break;
  }
  return ReplaceAll(p);
}

}  // namespace

ImportOutcome StoreDetailsRecord(ImportMode mode, int dataLine, const QString& text) {
  const ExchangeDetailsRecord record = SplitDetailsRecord(text);
  const QString line = DetailsReportLine(dataLine, record.values[0], ExchangeDateText(record.values[kDate]),
                                         FlattenLineBreaks(record.values[kSubtitle]));
  if (!record.wellFormed) return {ImportOutcome::Malformed, line};
  int nr = 0;
  if (!ParseWholeNumber(record.values[0], &nr) || nr < kMinEntryNumber || nr > kMaxEntryNumber)
    return {ImportOutcome::Failed, line};
  platform::Transaction unit(*g_CollectionDb);
  if (WriteDetails(mode, record, nr) != 0) return {ImportOutcome::Failed, line};  // the unit rolls back
  if (unit.commit() != 0) {
    WriteLog(unit.error().number(), unit.error().description());
    return {ImportOutcome::Failed, line};
  }
  return {ImportOutcome::Stored, line};
}
