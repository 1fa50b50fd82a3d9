// The value lists the statistics count by: the distinct authors, cycles and
// editions of the list, the cycles in the order of their numbers, the
// authors' short forms and the edition of one entry.

#include "core/log.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "jobs/statjob.h"
#include "jobs/statlines.h"
#include "platform/database.h"
#include "platform/gridorder.h"

#include <algorithm>
#include <memory>

namespace statjob {

namespace {

// The statement of a value list. Authors are listed by their trimmed names,
// the same way the counts compare them, so that "Mahr" and "Mahr " are one
// author; a missing author is the empty name.
QString ListStatement(const QString& field) {
  if (field == QLatin1String("AUTOR"))
    return QStringLiteral("SELECT DISTINCT COALESCE(TRIM(AUTOR), '') COLLATE NOCASE FROM HEFTLIST ORDER BY 1;");
  return QStringLiteral("SELECT DISTINCT ") + field + QStringLiteral(" FROM HEFTLIST ORDER BY ") + field +
         QLatin1Char(';');
}

}  // namespace

int32_t FetchDBList(platform::Database& db, const QString& field, Lists& lists) {
  const bool authors = field == QLatin1String("AUTOR");
  const bool cycles = field == QLatin1String("ZYKLUS");
  const bool editions = field == QLatin1String("AUFLAGE");
  std::unique_ptr<platform::Recordset> rs;
  try {
    rs = OpenRecordset(db, ListStatement(field));
  } catch (const platform::DbError& e) {
    // The window then works with empty lists.
    WriteLog(e.number(), e.description());
    return 0;
  }
  const int n = rs->recordCount();
  if (authors) {
    lists.authors = QStringList(n + 1);
    lists.initials = QStringList(n + 1);
  } else if (cycles) {
    lists.cycles.assign(size_t(n), Cycle());
  } else if (editions) {
    lists.editions.assign(size_t(n) + 1, 0);
    lists.emptyEditions = 0;
  }
  for (int i = 0; i < n && !rs->eof(); ++i, rs->moveNext()) {
    const QVariant value = rs->value(0);
    if (authors) {
      lists.authors[i] = value.isNull() ? QString() : value.toString().trimmed();
      lists.initials[i] = AuthorInitials(lists.authors[i]);
    } else if (cycles) {
      Cycle& cycle = lists.cycles[size_t(i)];
      cycle.code = value.isNull() ? detail::kNoCycle : value.toString();
      const int32_t number = RomanToNumber(cycle.code);
      cycle.label = number != 0 ? QString::number(number) : cycle.code;
    } else if (editions) {
      if (value.isNull() || value.toInt() == 0) ++lists.emptyEditions;
      lists.editions[size_t(i)] = value.isNull() ? 0 : value.toInt();
    }
  }
  rs->close();
  return n;
}

void SortCycles(Lists& lists) {
  // As stable as the grid's sort, so equal labels keep the query's order.
  std::stable_sort(lists.cycles.begin(), lists.cycles.end(),
                   [](const Cycle& a, const Cycle& b) { return platform::CompareGridTexts(a.label, b.label) < 0; });
}

QString AuthorInitials(const QString& name) {
  qsizetype p = name.lastIndexOf(QLatin1Char(' ')) + 1;  // 1-based, 0 when none
  if (p == 0) p = name.lastIndexOf(QLatin1Char('/')) + 1;
  if (p == 0 && name.size() > 1) p = 1;
  if (name.isEmpty()) return {};
  return name.left(1) + name.mid(p, 1);
}

int32_t GetAuflage(platform::Database& db, int32_t nr) {
  auto rs = OpenRecordset(db, QStringLiteral("SELECT Auflage FROM HEFTLIST WHERE Nr=%1;").arg(nr));
  const int32_t edition = !rs->eof() && !rs->isNull(0) ? rs->value(0).toInt() : 0;
  rs->close();
  return edition;
}

}  // namespace statjob
