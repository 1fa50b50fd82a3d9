// Read queries prepared once and opened with other parameter values.

#include "platform/database.h"
#include "platform/dbinternal.h"

#include <sqlite3.h>

#include <QDateTime>

#include <algorithm>

namespace platform {

using namespace database_detail;

// Prepares a read query once and opens it repeatedly with other parameter values. The QueryDef
// owns the statement, and a forward-only recordset borrows it, so it must be taken back before it
// is bound, reopened or finalized. The Database keeps plain pointers to its queries in queryDefs_,
// which the destructor removes.
std::unique_ptr<QueryDef> Database::createQueryDef(const QString& sql) {
  std::unique_ptr<QueryDef> query(new QueryDef);
  query->stmt_ = prepareRead(sql);
  query->db_ = this;
  query->sql_ = sql;
  queryDefs_.push_back(query.get());
  errors_.clear();
  return query;
}

QueryDef::~QueryDef() {
  // After detach() db_ is null, and the list is left alone.
  if (db_) {
    auto& list = db_->queryDefs_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  detach();
}

void QueryDef::detach() {
  // The cursor must let go first, or it would hold a finalized statement. sqlite3_finalize()
  // accepts null, so a second detach() is harmless there.
  if (cursor_) cursor_->returnStatement(Recordset::Row::Keep);
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  db_ = nullptr;
}

int QueryDef::parameterCount() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0; }

void QueryDef::setParameter(int index, const QVariant& value) {
  if (!db_) throw ObjectClosed();
  if (index < 0 || index >= parameterCount()) db_->raise(ItemNotFound());
  // A statement is bound only between runs: a forward-only opening still
  // stepping it lets go first.
  if (cursor_) cursor_->returnStatement(Recordset::Row::Keep);
  // Callers count parameters from 0, SQLite from 1.
  const int at = index + 1;
  // Values in their stored forms, as a statement written out would hold them.
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      sqlite3_bind_null(stmt_, at);
      return;
    case QMetaType::Bool:
      // True is -1 in Jet, not 1.
      sqlite3_bind_int(stmt_, at, value.toBool() ? -1 : 0);
      return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
      sqlite3_bind_int64(stmt_, at, value.toLongLong());
      return;
    case QMetaType::Double:
    case QMetaType::Float:
      sqlite3_bind_double(stmt_, at, value.toDouble());
      return;
    case QMetaType::QString: {
      const QByteArray text = value.toString().toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, as text is gone after the return.
      sqlite3_bind_text(stmt_, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      return;
    }
    case QMetaType::QDate: {
      // Midnight makes IsoText() leave the time out, so a date binds as "2024-03-05".
      const QByteArray text = IsoText(value.toDate(), QTime(0, 0));
      sqlite3_bind_text(stmt_, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      return;
    }
    case QMetaType::QDateTime: {
      const QDateTime t = value.toDateTime();
      const QByteArray text = IsoText(t.date(), t.time());
      sqlite3_bind_text(stmt_, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      return;
    }
    default:
      db_->raise(FieldError(dberr::kTypeMismatch, QString()));
  }
}

std::unique_ptr<Recordset> QueryDef::openRecordset(Recordset::Type type) {
  if (!db_ || !db_->db_) throw ObjectClosed();
  if (cursor_) cursor_->returnStatement(Recordset::Row::Keep);
  std::unique_ptr<Recordset> rs;
  if (names_.size() != sqlite3_column_count(stmt_)) {  // the first opening, or the table changed
    rs = db_->newRecordset(stmt_, type);
    // Kept for the next opening, which then skips newRecordset().
    names_ = rs->names_;
    types_ = rs->types_;
  } else {
    // Names shared, not made again: an opening per entry costs its rows.
    rs.reset(new Recordset);
    rs->type_ = type;
    rs->names_ = names_;
    rs->types_ = types_;
    rs->open_ = true;
  }
  // A snapshot reads its rows here and is not registered as a cursor; the other branch lends it
  // the statement.
  if (type == Recordset::Type::Snapshot) {
    db_->readSnapshot(*rs, stmt_, sql_, true, maxRecords_);
  } else {
    // A reset rewinds the statement but keeps its bound values, so parameters last from one
    // opening to the next.
    sqlite3_reset(stmt_);
    rs->stmt_ = stmt_;
    rs->db_ = db_;
    rs->owner_ = this;
    // Through cursor_ the query can take the statement back later.
    cursor_ = rs.get();
    db_->cursors_.push_back(rs.get());
    rs->bof_ = rs->eof_ = false;
    try {
      rs->stepForward();
    } catch (const DbError& e) {
      db_->errors_.assign(1, e);
      throw;
    }
    // No first row: both ends are set, which marks an empty recordset.
    if (rs->eof_) rs->bof_ = true;
  }
  db_->errors_.clear();
  return rs;
}

}  // namespace platform
