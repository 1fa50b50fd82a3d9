#pragma once

// The statements of one import run, each prepared at its first use and run
// for every record with that record's values bound: the run reads the text
// of a statement once, not per record. A statement is found by a key that
// costs nothing to make per record: what it does and the shape the record
// gives it (which columns an update sets, how many rows an insert holds).

#include "platform/database.h"

#include <QString>

#include <memory>
#include <unordered_map>

class ImportStatements {
 public:
  explicit ImportStatements(platform::Database& db) : db_(db) {}

  // The statement of key; makeText() gives its text, with a "?" for each
  // value, when the run needs it first.
  template <typename MakeText>
  platform::PreparedChange& get(quint32 key, MakeText&& makeText) {
    auto it = statements_.find(key);
    if (it == statements_.end()) it = statements_.emplace(key, db_.prepareChange(makeText())).first;
    return *it->second;
  }

  // The run's one read query, prepared at its first use from makeText().
  // Throws platform::DbError as createQueryDef does.
  template <typename MakeText>
  platform::QueryDef& query(MakeText&& makeText) {
    if (!query_) query_ = db_.createQueryDef(makeText());
    return *query_;
  }

 private:
  platform::Database& db_;
  std::unordered_map<quint32, std::unique_ptr<platform::PreparedChange>> statements_;
  std::unique_ptr<platform::QueryDef> query_;
};

// The key of a statement: what it does, and its shape.
constexpr quint32 StatementKey(quint32 what, quint32 shape = 0) { return what << 24 | shape; }

// The text of an update that sets key and the columns of set (bit i for
// the column nameOf(i) gives, of count) to bound values, on the rows where
// gives: "UPDATE table SET key=?, name=? ... WHERE where;".
template <typename NameOf>
QString UpdateOfSetText(const char* table, const char* key, size_t count, NameOf nameOf, quint32 set,
                        const char* where) {
  QString text = QStringLiteral("UPDATE ") + QLatin1String(table) + QStringLiteral(" SET ") + QLatin1String(key) +
                 QStringLiteral("=?");
  for (size_t i = 0; i < count; ++i)
    if (set & (1u << i)) text += QStringLiteral(", ") + QLatin1String(nameOf(i)) + QStringLiteral("=?");
  return text + QStringLiteral(" WHERE ") + QLatin1String(where) + QLatin1Char(';');
}

// Binds values in the order of the statement's "?", from the first.
class ValuesInOrder {
 public:
  explicit ValuesInOrder(platform::PreparedChange& statement) : statement_(statement) {}
  ValuesInOrder& operator<<(int number) {
    statement_.bind(next_++, qint64(number));
    return *this;
  }
  ValuesInOrder& operator<<(const QString& text) {
    statement_.bind(next_++, text);
    return *this;
  }

 private:
  platform::PreparedChange& statement_;
  int next_ = 1;
};
