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
  for (size_t i = 0; i < change.values_.size(); ++i) {
    const PreparedChange::Value& v = change.values_[i];
    if (v.isText)
      // utf8 is never null: an empty text stays a text, as '' does
      sqlite3_bind_text(stmt, int(i) + 1, v.utf8.constData(), int(v.utf8.size()), SQLITE_STATIC);
    else
      sqlite3_bind_int64(stmt, int(i) + 1, v.number);
  }
  const int changed = runChange(stmt, change.kind_, sqlText, Keep::ByCaller, QByteArray(), failure);
  if (changed >= 0) errors_.clear();
  return changed;
}

}  // namespace platform
