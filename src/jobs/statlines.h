#pragma once

// What the statistics' source files share inside the job: line ends, blanks,
// the percent field, the conditions on authors and cycles, and rows counted
// by a text in one pass.

#include <QByteArray>
#include <QString>

#include <array>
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
// the database's "=" finds: the pass counts the rows by their stored
// text, and a value takes every text that the database's text order holds
// equal to it (case, "ß" and "ss", an umlaut composed or not). Counting in
// the pass keeps it linear, where grouping in the database would sort.
class TextCounts {
 public:
  // Runs sql, one row per row to count: its text (null for none) and,
  // where the statement has a second column, whether the row counts for
  // the second count too (not 0). Throws platform::DbError.
  TextCounts(platform::Database& db, const QString& sql);
  // The rows whose text equals value; column: 0 all, 1 the second count.
  int32_t of(const QString& value, int column = 0) const;
  int32_t ofNull(int column = 0) const { return null_[column]; }
  int32_t total(int column = 0) const { return total_[column]; }

 private:
  struct Group {
    QByteArray text;  // UTF-8, as the database compares it
    std::array<int32_t, 2> counts;
  };
  std::vector<Group> groups_;  // in the database's text order
  std::array<int32_t, 2> null_{};
  std::array<int32_t, 2> total_{};
};

}  // namespace statjob::detail
