// Counts by a text in one grouped pass over the rows, found for a value the
// way the database compares texts.

#include "core/sqlexec.h"
#include "jobs/statlines.h"
#include "platform/database.h"

#include <algorithm>

namespace statjob::detail {

TextCounts::TextCounts(platform::Database& db, const QString& sql) {
  auto rs = OpenRecordset(db, sql);
  const int columns = std::min(rs->fieldCount() - 1, 2);
  groups_.reserve(size_t(rs->recordCount()));
  for (; !rs->eof(); rs->moveNext()) {
    Group group{QString(), {0, 0}};
    for (int k = 0; k < columns; ++k) {
      group.counts[k] = rs->value(k + 1).toInt();
      total_[k] += group.counts[k];
    }
    if (rs->isNull(0)) {
      for (int k = 0; k < columns; ++k) null_[k] += group.counts[k];
      continue;
    }
    group.text = rs->value(0).toString();
    groups_.push_back(std::move(group));
  }
  rs->close();
  std::sort(groups_.begin(), groups_.end(),
            [](const Group& a, const Group& b) { return platform::CompareText(a.text, b.text) < 0; });
}

int32_t TextCounts::of(const QString& value, int column) const {
  auto first = std::lower_bound(groups_.begin(), groups_.end(), value,
                                [](const Group& g, const QString& v) { return platform::CompareText(g.text, v) < 0; });
  int32_t n = 0;
  for (; first != groups_.end() && platform::CompareText(first->text, value) == 0; ++first) n += first->counts[column];
  return n;
}

}  // namespace statjob::detail
