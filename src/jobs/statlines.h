#pragma once

// What the statistics' source files share inside the job: line ends, blanks,
// the percent field, the conditions on authors and cycles, and counts by a
// text in one grouped pass.

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {
class Database;
}

namespace statjob::detail {

inline const QString kCrLf = QStringLiteral("\r\n");
// The cycle value of the entries without a cycle.
inline const QString kNoCycle = QStringLiteral("? ? ?");

// k blanks, none for k below 1.
QString Blanks(int k);
// A fraction as percent, right-aligned in six characters, as SetShare writes it.
QString P6(double fraction);
// The report's last line has no line break.
void ChopLineBreak(QString& report);

// The condition that an entry is by the author (a name of the author list).
QString AuthorIs(const QString& name);
// The condition that an entry is of the cycle ("? ? ?": of none).
QString CycleIs(const QString& code);

// Rows counted by a text in one pass, as many as a count per value with
// the database's "=" finds: the pass groups by the stored bytes, and a
// value takes every group that the database's text order holds equal to
// it (case, "ß" and "ss", an umlaut composed or not), so no grouping
// by the database's order has to pick one spelling for them all.
class TextCounts {
 public:
  // Runs sql, whose rows are a group's text (null for none) and then its
  // counts, columns in the order of the statement (at most two). Throws
  // platform::DbError.
  TextCounts(platform::Database& db, const QString& sql);
  // The rows whose text equals value; column: which of the counts.
  int32_t of(const QString& value, int column = 0) const;
  int32_t ofNull(int column = 0) const { return null_[column]; }
  int32_t total(int column = 0) const { return total_[column]; }

 private:
  struct Group {
    QString text;
    int32_t counts[2];
  };
  std::vector<Group> groups_;  // in the database's text order
  int32_t null_[2] = {0, 0};
  int32_t total_[2] = {0, 0};
};

}  // namespace statjob::detail
