// Changing statements prepared once and run with values bound: the same run
// as execute's (database.cpp), without reading the text again per record.

#include "platform/database.h"
#include "platform/dbinternal.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform {

using namespace database_detail;

PreparedChange::PreparedChange(Database* db, const QString& sql)
    : db_(db), sql_(sql), utf8_(sql.toUtf8()), kind_(KindOf(sql)) {}

PreparedChange::~PreparedChange() {
  if (db_) {
    auto& list = db_->changes_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  detach();
}

void PreparedChange::detach() {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  db_ = nullptr;
}

void PreparedChange::bind(int index, qint64 number) {
  if (index < 1) return;
  if (size_t(index) > values_.size()) values_.resize(size_t(index));
  Value& v = values_[size_t(index) - 1];
  v.isText = false;
  v.number = number;
}

void PreparedChange::bind(int index, const QString& text) {
  if (index < 1) return;
  if (size_t(index) > values_.size()) values_.resize(size_t(index));
  Value& v = values_[size_t(index) - 1];
  v.isText = true;
  v.text = text;
  v.utf8 = text.toUtf8();
}

int PreparedChange::run() {
  int changed = 0;
  DbError error(0, QString());
  if (!tryRun(&changed, &error)) throw error;
  return changed;
}

bool PreparedChange::tryRun(int* changed, DbError* error) {
  if (!db_) {
    *error = ObjectClosed();
    return false;
  }
  try {
    const int n = db_->runPrepared(*this, error);
    if (n < 0) return false;
    *changed = n;
    return true;
  } catch (const DbError& e) {
    *error = e;
    return false;
  }
}

QString PreparedChange::textWithValues() const {
  QString out;
  out.reserve(sql_.size() + 24 * qsizetype(values_.size()));
  size_t next = 0;
  qsizetype from = 0;  // the text not yet copied
  QChar quote;         // inside a literal or a quoted name of the text itself
  for (qsizetype i = 0; i < sql_.size(); ++i) {
    const QChar c = sql_[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('?') && next < values_.size()) {
      out += QStringView(sql_).sliced(from, i - from);
      from = i + 1;
      const Value& v = values_[next++];
      if (!v.isText) {
        out += QString::number(v.number);
      } else {
        out += QLatin1Char('\'');
        if (v.text.contains(QLatin1Char('\'')))
          out += QString(v.text).replace(QLatin1Char('\''), QStringLiteral("''"));
        else
          out += v.text;
        out += QLatin1Char('\'');
      }
    }
  }
  out += QStringView(sql_).sliced(from);
  return out;
}

// ---------------------------------------------------------------------------
// Changes whose values are known to fit.
//
// The row checks of a statement cost it a savepoint of its own (a bad value
// is found while its row is written, and the statement must be undone) and
// a look at every value of every row. An insert that names its table and
// columns and writes nothing but bound values, or an update that sets every
// checked column of its rows to a bound value, can have them checked before
// it runs: when each fits its column as the checks would find and is bound
// in the form they would store, the statement can fail only by SQLite's own
// rules (keys, NOT NULL, CHECK), which undo a failed statement themselves.
// Whatever is not that plain takes the checked way.

namespace {

class Words {
 public:
  explicit Words(const QString& text) : text_(text) {}
  void skipBlanks() {
    while (at_ < text_.size() && text_[at_].isSpace()) ++at_;
  }
  bool take(QLatin1String word) {
    skipBlanks();
    if (text_.size() - at_ < word.size() || QStringView(text_).sliced(at_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
      return false;
    const qsizetype end = at_ + word.size();
    if (word.size() > 1 && end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == QLatin1Char('_')))
      return false;
    at_ = end;
    return true;
  }
  bool name(QString* out) {
    skipBlanks();
    const qsizetype start = at_;
    while (at_ < text_.size() && (text_[at_].isLetterOrNumber() || text_[at_] == QLatin1Char('_')) &&
           text_[at_].unicode() < 128)
      ++at_;
    if (at_ == start || text_[start].isDigit()) return false;
    *out = text_.mid(start, at_ - start);
    return true;
  }
  // The values ("?") in the rest of the text, literals and quoted names passed over.
  int valuesInRest() const {
    int n = 0;
    QChar quote;
    for (qsizetype i = at_; i < text_.size(); ++i) {
      const QChar c = text_[i];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        quote = c;
      } else if (c == QLatin1Char('?')) {
        ++n;
      }
    }
    return n;
  }
  bool atEnd() {
    while (take(QLatin1String(";"))) {
    }
    skipBlanks();
    return at_ == text_.size();
  }

 private:
  const QString& text_;
  qsizetype at_ = 0;
};

// "INSERT INTO t (a, b) VALUES (?, ?), (?, ?);": the table, its columns and
// the number of rows; false for any other text.
bool ReadPlainInsert(const QString& sql, QString* table, QStringList* columns, int* rows) {
  Words w(sql);
  if (!w.take(QLatin1String("INSERT")) || !w.take(QLatin1String("INTO")) || !w.name(table) ||
      !w.take(QLatin1String("(")))
    return false;
  do {
    QString column;
    if (!w.name(&column)) return false;
    columns->append(column);
  } while (w.take(QLatin1String(",")));
  if (!w.take(QLatin1String(")")) || !w.take(QLatin1String("VALUES"))) return false;
  *rows = 0;
  do {
    if (!w.take(QLatin1String("("))) return false;
    for (qsizetype i = 0; i < columns->size(); ++i)
      if ((i > 0 && !w.take(QLatin1String(","))) || !w.take(QLatin1String("?"))) return false;
    if (!w.take(QLatin1String(")"))) return false;
    ++*rows;
  } while (w.take(QLatin1String(",")));
  return w.atEnd();
}

// "UPDATE t SET a=?, b=? WHERE ...": the table, the columns set and the
// values of the condition; false for any other text.
bool ReadPlainUpdate(const QString& sql, QString* table, QStringList* columns, int* conditionValues) {
  Words w(sql);
  if (!w.take(QLatin1String("UPDATE")) || !w.name(table) || !w.take(QLatin1String("SET"))) return false;
  do {
    QString column;
    if (!w.name(&column) || !w.take(QLatin1String("=")) || !w.take(QLatin1String("?"))) return false;
    columns->append(column);
  } while (w.take(QLatin1String(",")));
  if (!w.take(QLatin1String("WHERE"))) return false;
  *conditionValues = w.valuesInRest();
  return true;
}

// Characters, not bytes, of UTF-8 text.
int Utf8Characters(const QByteArray& utf8) {
  int chars = 0;
  for (const char c : utf8) chars += (c & 0xC0) != 0x80;
  return chars;
}

}  // namespace

void Database::findValueColumns(PreparedChange& change) const {
  change.columnsGeneration_ = schemaGeneration_;
  change.table_ = -1;
  change.valueColumns_.clear();
  QString name;
  QStringList names;
  int rows = 0;
  int conditionValues = 0;
  const bool insert = change.kind_ == Kind::Insert && ReadPlainInsert(change.sql_, &name, &names, &rows);
  if (!insert && !(change.kind_ == Kind::Update && ReadPlainUpdate(change.sql_, &name, &names, &conditionValues)))
    return;
  const Table* table = findTable(name);
  if (!table || table->withoutRowid || !table->plainWrites) return;
  std::vector<int> columns;
  std::vector<bool> named(table->columns.size(), false);
  for (const QString& n : names) {
    int found = -1;
    for (size_t i = 0; i < table->columns.size(); ++i)
      if (table->columns[i].name.compare(n, Qt::CaseInsensitive) == 0) found = int(i);
    if (found < 0 || named[size_t(found)]) return;
    named[size_t(found)] = true;
    columns.push_back(found);
  }
  for (size_t i = 0; i < table->columns.size(); ++i) {
    if (named[i]) continue;
    const Column& c = table->columns[i];
    // An insert leaves it null, which the checks pass, unless it fills
    // itself; an update leaves the value there, which the checks look at.
    if (insert ? c.fillsItself : c.type != JetType::Other && c.type != JetType::Memo) return;
  }
  change.table_ = int(table - tables_.data());
  for (int r = 0; r < (insert ? rows : 1); ++r)
    change.valueColumns_.insert(change.valueColumns_.end(), columns.begin(), columns.end());
  change.valueColumns_.insert(change.valueColumns_.end(), size_t(conditionValues), -1);
}

bool Database::valuesFit(PreparedChange& change) const {
  if (change.columnsGeneration_ != schemaGeneration_) findValueColumns(change);
  if (change.table_ < 0 || change.valueColumns_.size() != change.values_.size()) return false;
  const Table& table = tables_[size_t(change.table_)];
  for (size_t i = 0; i < change.values_.size(); ++i) {
    PreparedChange::Value& v = change.values_[i];
    v.storedNumber = v.number;
    v.storedText = v.utf8;
    if (change.valueColumns_[i] < 0) continue;  // not written
    const Column& c = table.columns[size_t(change.valueColumns_[i])];
    switch (c.type) {
      case JetType::Text:
        if (!v.isText || !c.textAffinity) return false;
        if (v.utf8.size() > c.maxLength && Utf8Characters(v.utf8) > c.maxLength) return false;
        break;
      case JetType::Long:
        if (v.isText || v.number < -2147483648LL || v.number > 2147483647LL) return false;
        break;
      case JetType::Byte:
        if (v.isText || v.number < 0 || v.number > 255) return false;
        break;
      case JetType::Bit:
        if (v.isText) return false;
        v.storedNumber = v.number != 0 ? -1 : 0;
        break;
      case JetType::DateTime: {
        QDate date;
        QTime time;
        // A date text has two separators, so SQLite never takes it for a
        // number in the column's numeric affinity.
        if (!v.isText || !DateOfText(v.text, &date, &time)) return false;
        v.storedText = IsoText(date, time);
        break;
      }
      case JetType::Memo:
      case JetType::Other:
        break;
    }
  }
  return true;
}

std::unique_ptr<PreparedChange> Database::prepareChange(const QString& sql) {
  std::unique_ptr<PreparedChange> change(new PreparedChange(this, sql));
  changes_.push_back(change.get());
  return change;
}

int Database::runPrepared(PreparedChange& change, DbError* failure) {
  requireOpen();
  // A record set does not change data, and a change of the schema goes
  // through execute, which keeps the table rules in step.
  if (change.kind_ != Kind::Insert && change.kind_ != Kind::Update && change.kind_ != Kind::Delete)
    raise(DbError(dberr::kInvalidOperation, QStringLiteral("Ungültige Operation.")));
  startWritingQuietly();
  // As a literal the value would carry its NUL into the text.
  for (const PreparedChange::Value& v : change.values_)
    if (v.isText && v.utf8.contains('\0')) raise(NulInStatement());
  const auto sqlText = [&change] { return change.textWithValues(); };
  if (!change.stmt_) change.stmt_ = prepareOne(change.utf8_, sqlText);
  sqlite3_stmt* stmt = change.stmt_;
  const bool fit = valuesFit(change);
  for (size_t i = 0; i < change.values_.size(); ++i) {
    const PreparedChange::Value& v = change.values_[i];
    const QByteArray& text = fit ? v.storedText : v.utf8;
    if (v.isText)
      // never null: an empty text stays a text, as '' does
      sqlite3_bind_text(stmt, int(i) + 1, text.constData(), int(text.size()), SQLITE_STATIC);
    else
      sqlite3_bind_int64(stmt, int(i) + 1, fit ? v.storedNumber : v.number);
  }
  const int changed = runChange(stmt, change.kind_, sqlText, Keep::ByCaller, QByteArray(), failure, fit);
  if (changed >= 0) errors_.clear();
  return changed;
}

}  // namespace platform
