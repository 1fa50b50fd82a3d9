// Details records of the file import: an entry's Details and Gestaltung
// rows, its status properties and its links, in the run's overwrite mode.
// Every record is one unit: when a statement that counts fails, nothing of
// the record stays.

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "core/textutil.h"
#include "jobs/importreport.h"
#include "jobs/importstatements.h"
#include "jobs/importstore.h"
#include "platform/database.h"

#include <QSet>

#include <algorithm>
#include <limits>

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
  bool isText;
  QString text;
  int number;
  bool given;  // not empty in the file
};

Column TextColumn(const char* name, const QString& text) { return {name, true, text, 0, !text.isEmpty()}; }

// date and subtitle: as the report shows them.
std::vector<Column> DetailColumns(const ExchangeDetailsRecord& r, const QString& date, const QString& subtitle) {
  std::vector<Column> columns;
  columns.reserve(12);
  columns.push_back(TextColumn("Ersterscheinung", date));
  columns.push_back(TextColumn("Untertitel", subtitle));
  static const char* const persons[kPersons] = {"Person1", "Person2", "Person3", "Person4", "Person5",
                                                "Person6", "Person7", "Person8", "Person9"};
  for (int i = 0; i < kPersons; ++i) columns.push_back(TextColumn(persons[i], r.values[kFirstPerson + i]));
  columns.push_back(TextColumn("Inhalt", FlattenLineBreaks(r.values[kContent])));
  return columns;
}

std::vector<Column> ArtworkColumns(const ExchangeDetailsRecord& r) {
  const QString& drawing = r.values[kDrawing];
  const bool hasDrawing = drawing.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
  return {
      TextColumn("TiBiZeichner", r.values[kCoverArtist]),
      TextColumn("IlluZeichner", r.values[kInnerArtist]),
      {"RZ", false, QString(), hasDrawing ? 255 : 0, !drawing.isEmpty()},
      TextColumn("RiZeObjekt", r.values[kDrawingObject]),
      TextColumn("RiZeZeichner", r.values[kDrawingArtist]),
  };
}

QString InsertText(const char* table, const std::vector<Column>& columns) {
  QString names = QStringLiteral("Nr"), values = QStringLiteral("?");
  for (const Column& c : columns) {
    names += QStringLiteral(", ") + QLatin1String(c.name);
    values += QStringLiteral(", ?");
  }
  return QStringLiteral("INSERT INTO %1 (").arg(QLatin1String(table)) + names + QStringLiteral(") VALUES (") + values +
         QStringLiteral(");");
}

// A text of rows for INSERT ... VALUES: rows times (?, ..., ?) of width values.
QString ValueRows(int rows, int width) {
  QString row = QStringLiteral("(?");
  for (int i = 1; i < width; ++i) row += QStringLiteral(", ?");
  row += QLatin1Char(')');
  QString text = row;
  for (int i = 1; i < rows; ++i) text += QStringLiteral(", ") + row;
  return text;
}

ValuesInOrder& operator<<(ValuesInOrder& values, const Column& c) {
  return c.isText ? values << c.text : values << c.number;
}

// The statements of a details run, by what they do; the shape is the
// columns an update sets or the rows an insert holds.
enum Statement : quint32 {
  kInsertDetails = 1,
  kInsertArtwork,
  kNewDetails,  // Nr and the date that says none is known
  kNewArtwork,  // Nr alone
  kUpdateDetails,
  kUpdateArtwork,
  kInsertStatus,
  kInsertLinks,
  kUpdateStatus,
  kUpdateLink,
  kDeleteStatus,
  kDeleteLinks,
};

// The positions (ENum) of the entry's rows in Status and in Links, in one
// query prepared once a run; without one for an entry the range says has
// none.
struct Existing {
  QSet<int> status;
  QSet<int> links;
};

Existing ExistingPositions(ImportStatements& statements, PositionsRange& range, int nr) {
  const bool ask = range.mayHaveRows(nr);
  range.widen(nr);  // the record's rows go in after this
  Existing found;
  if (!ask) return found;
  try {
    platform::QueryDef& query = statements.query([] {
      return QStringLiteral("SELECT 0, ENum FROM Status WHERE Nr=?1 UNION ALL SELECT 1, ENum FROM Links WHERE Nr=?1;");
    });
    query.setParameter(0, nr);
    auto rs = OpenRecordset(query);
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

// A link whose number is no entry number fails before any statement runs.
constexpr int kNotANumber = platform::dberr::kTypeMismatch;

struct StatusRow {
  int k;
  QString value;
};

// The statements of one record, on its entry number.
class EntryWriter {
 public:
  EntryWriter(ImportStatements& statements, PositionsRange& positions, int nr)
      : statements_(statements), positions_(positions), nr_(nr) {}

  int insert(Statement what, const char* table, const std::vector<Column>& columns) {
    platform::PreparedChange& statement =
        statements_.get(StatementKey(what), [&] { return InsertText(table, columns); });
    ValuesInOrder values(statement);
    values << nr_;
    for (const Column& c : columns) values << c;
    return ExecSql(statement);
  }

  // onlyGiven: the columns the file gives a value for; the others stay.
  int update(Statement what, const char* table, const std::vector<Column>& columns, bool onlyGiven) {
    quint32 set = 0;
    for (size_t i = 0; i < columns.size(); ++i)
      if (!onlyGiven || columns[i].given) set |= 1u << i;
    platform::PreparedChange& statement =
        statements_.get(StatementKey(what, set), [&] {
          return UpdateOfSetText(
              table, "Nr", columns.size(), [&](size_t i) { return columns[i].name; }, set, "Nr=?");
        });
    ValuesInOrder values(statement);
    values << nr_;
    for (size_t i = 0; i < columns.size(); ++i)
      if (set & (1u << i)) values << columns[i];
    values << nr_;
    return ExecSql(statement);
  }

  // Rows of the entry's status properties or links go in by one statement:
  // all of them or none.
  int insertStatus(const std::vector<StatusRow>& rows) {
    if (rows.empty()) return 0;
    platform::PreparedChange& statement = statements_.get(StatementKey(kInsertStatus, quint32(rows.size())), [&] {
      return QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES ") + ValueRows(int(rows.size()), 3) +
             QLatin1Char(';');
    });
    ValuesInOrder values(statement);
    for (const StatusRow& row : rows) values << nr_ << row.k << row.value;
    return ExecSql(statement);
  }

  int insertLinks(const std::vector<LinkRow>& links) {
    if (links.empty()) return 0;
    for (const LinkRow& link : links)
      if (!link.valid) return kNotANumber;
    platform::PreparedChange& statement = statements_.get(StatementKey(kInsertLinks, quint32(links.size())), [&] {
      return QStringLiteral("INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES ") +
             ValueRows(int(links.size()), 5) + QLatin1Char(';');
    });
    ValuesInOrder values(statement);
    for (const LinkRow& link : links) values << nr_ << link.position << link.number << link.text << link.series;
    return ExecSql(statement);
  }

  int updateStatus(int k, const QString& value) {
    platform::PreparedChange& statement = statements_.get(StatementKey(kUpdateStatus), [] {
      return QStringLiteral("UPDATE Status SET StatusWert=? WHERE Nr=? AND ENum=?;");
    });
    ValuesInOrder(statement) << value << nr_ << k;
    return ExecSql(statement);
  }

  int updateLink(const LinkRow& link) {
    if (!link.valid) return kNotANumber;
    platform::PreparedChange& statement = statements_.get(StatementKey(kUpdateLink), [] {
      return QStringLiteral("UPDATE Links SET LinkNum=?, LinkText=?, LinkSerie=? WHERE Nr=? AND ENum=?;");
    });
    ValuesInOrder(statement) << link.number << link.text << link.series << nr_ << link.position;
    return ExecSql(statement);
  }

  // Every row of the entry in Status or in Links.
  int deleteRows(Statement what) {
    platform::PreparedChange& statement = statements_.get(StatementKey(what), [what] {
      return what == kDeleteStatus ? QStringLiteral("DELETE FROM Status WHERE Nr=?;")
                                   : QStringLiteral("DELETE FROM Links WHERE Nr=?;");
    });
    ValuesInOrder(statement) << nr_;
    return ExecSql(statement);
  }

  // Where a failing row must not take the others with it (they do not
  // count), a refused statement of several rows is tried row by row.
  void insertStatusEachOnItsOwn(const std::vector<StatusRow>& rows) {
    if (insertStatus(rows) == 0 || rows.size() < 2) return;
    for (const StatusRow& row : rows) insertStatus({row});
  }

  void insertLinksEachOnItsOwn(const std::vector<LinkRow>& links) {
    std::vector<LinkRow> valid;
    for (const LinkRow& link : links)
      if (link.valid) valid.push_back(link);
    if (insertLinks(valid) == 0 || valid.size() < 2) return;
    for (const LinkRow& link : valid) insertLinks({link});
  }

  int nr() const { return nr_; }
  Existing existingPositions() { return ExistingPositions(statements_, positions_, nr_); }

 private:
  ImportStatements& statements_;
  PositionsRange& positions_;
  int nr_;
};

// The values of one record, prepared once for the statements of its mode.
struct Prepared {
  const ExchangeDetailsRecord& record;
  std::vector<Column> details;
  std::vector<Column> artwork;
  std::vector<LinkRow> links;
};

// Mode 1's way with an entry's Details or Gestaltung row: a new one goes in,
// an existing one is updated. An update that finds no row means the insert
// failed on a value (a date that does not convert), not on a row already
// there: its failure stands.
int InsertOrUpdate(EntryWriter& entry, Statement insert, Statement update, const char* table,
                   const std::vector<Column>& columns) {
  const int inserted = entry.insert(insert, table, columns);
  if (inserted == 0) return 0;
  if (const int updated = entry.update(update, table, columns, false); updated != 0) return updated;
  return LastChangedRows() == 0 ? inserted : 0;
}

// Mode 0: the Details and Gestaltung rows must be new; the status and link
// rows the entry has already stay, and new ones that fail do not count.
int InsertNew(EntryWriter& entry, const Prepared& p) {
  int result = 0;
  if ((result = entry.insert(kInsertDetails, "Details", p.details)) != 0) return result;
  if ((result = entry.insert(kInsertArtwork, "Gestaltung", p.artwork)) != 0) return result;
  if (!p.record.hasStatusPart) return 0;
  const Existing existing = entry.existingPositions();
  std::vector<StatusRow> missing;
  for (int k = 1; k <= kStatusValues; ++k)
    if (!existing.status.contains(k)) missing.push_back({k, p.record.status[k - 1]});
  entry.insertStatusEachOnItsOwn(missing);
  std::vector<LinkRow> newLinks;
  for (const LinkRow& link : p.links)
    if (!existing.links.contains(link.position)) newLinks.push_back(link);
  entry.insertLinksEachOnItsOwn(newLinks);
  return 0;
}

// Mode 2: only the values the record gives, into rows that are there or
// are made for them.
int UpdateGiven(EntryWriter& entry, const Prepared& p) {
  int result = 0;
  entry.insert(kNewDetails, "Details", {TextColumn("Ersterscheinung", kNoDate)});  // when it is new
  result += entry.update(kUpdateDetails, "Details", p.details, true);
  entry.insert(kNewArtwork, "Gestaltung", {});
  result += entry.update(kUpdateArtwork, "Gestaltung", p.artwork, true);
  if (!p.record.hasStatusPart) return result;
  const Existing existing = entry.existingPositions();
  std::vector<StatusRow> missing;
  for (int k = 1; k <= kStatusValues; ++k) {
    const QString& value = p.record.status[k - 1];
    if (value.isEmpty()) continue;
    if (existing.status.contains(k))
      result += entry.updateStatus(k, value);
    else
      missing.push_back({k, value});
  }
  result += entry.insertStatus(missing);
  std::vector<LinkRow> newLinks;
  for (const LinkRow& link : p.links) {
    if (existing.links.contains(link.position))
      result += entry.updateLink(link);
    else
      newLinks.push_back(link);
  }
  result += entry.insertLinks(newLinks);
  return result;
}

// Mode 1: every column, and the status and link rows replaced.
int ReplaceAll(EntryWriter& entry, const Prepared& p) {
  int result = 0;
  result += InsertOrUpdate(entry, kInsertDetails, kUpdateDetails, "Details", p.details);
  result += InsertOrUpdate(entry, kInsertArtwork, kUpdateArtwork, "Gestaltung", p.artwork);
  if (!p.record.hasStatusPart) return result;
  // The old rows go only together with the new ones coming in; a delete
  // that fails would leave them beside the new ones, so it counts too.
  result += entry.deleteRows(kDeleteStatus);
  std::vector<StatusRow> all;
  all.reserve(kStatusValues);
  for (int k = 1; k <= kStatusValues; ++k) all.push_back({k, p.record.status[k - 1]});
  result += entry.insertStatus(all);
  result += entry.deleteRows(kDeleteLinks);
  result += entry.insertLinks(p.links);
  return result;
}

// The statements of one record; 0 when it is stored.
int WriteDetails(EntryWriter& entry, ImportMode mode, const ExchangeDetailsRecord& record, std::vector<Column> details) {
  const Prepared p{record, std::move(details), ArtworkColumns(record), LinkList(record)};
  switch (mode) {
    case ImportMode::InsertOnly:
      return InsertNew(entry, p);
    case ImportMode::UpdateGiven:
      return UpdateGiven(entry, p);
    case ImportMode::UpdateAll:
      break;
  }
  return ReplaceAll(entry, p);
}

}  // namespace

bool PositionsRange::mayHaveRows(int nr) {
  if (!read_) {
    read_ = true;
    // Each by the table's index on Nr.
    try {
      auto rs = OpenRecordset(*g_CollectionDb,
                              QStringLiteral("SELECT (SELECT MIN(Nr) FROM Status), (SELECT MAX(Nr) FROM Status), "
                                             "(SELECT MIN(Nr) FROM Links), (SELECT MAX(Nr) FROM Links);"),
                              platform::Recordset::Type::ForwardOnly);
      for (int i = 0; i < 4; i += 2) {
        if (rs->value(i).isNull()) continue;
        widen(rs->value(i).toInt());
        widen(rs->value(i + 1).toInt());
      }
    } catch (const platform::DbError&) {
      // every entry may have rows then
      widen(std::numeric_limits<int>::min());
      widen(std::numeric_limits<int>::max());
    }
  }
  return !empty_ && nr >= lowest_ && nr <= highest_;
}

void PositionsRange::widen(int nr) {
  if (!read_) return;  // read when first asked
  lowest_ = empty_ ? nr : std::min(lowest_, nr);
  highest_ = empty_ ? nr : std::max(highest_, nr);
  empty_ = false;
}

ImportOutcome StoreDetailsRecord(ImportStatements& statements, PositionsRange& positions, ImportMode mode,
                                 int dataLine, const QString& text) {
  const ExchangeDetailsRecord record = SplitDetailsRecord(text);
  const QString date = ExchangeDateText(record.values[kDate]);
  const QString subtitle = FlattenLineBreaks(record.values[kSubtitle]);
  const QString line = DetailsReportLine(dataLine, record.values[0], date, subtitle);
  if (!record.wellFormed) return {ImportOutcome::Malformed, line};
  int nr = 0;
  if (!ParseWholeNumber(record.values[0], &nr) || nr < kMinEntryNumber || nr > kMaxEntryNumber)
    return {ImportOutcome::Failed, line};
  platform::Transaction unit(*g_CollectionDb);
  EntryWriter entry(statements, positions, nr);
  if (WriteDetails(entry, mode, record, DetailColumns(record, date, subtitle)) != 0)
    return {ImportOutcome::Failed, line};  // the unit rolls back
  if (CommitExecUnit(unit) != 0) return {ImportOutcome::Failed, line};
  return {ImportOutcome::Stored, line};
}
