#pragma once

// What the statistics' source files share inside the job: line ends, blanks,
// the percent field and the conditions on authors and cycles.

#include <QString>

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

}  // namespace statjob::detail
