// Rows counted by their text in one pass, found for a value the way the
// database compares texts.

#include "core/sqlexec.h"
#include "jobs/statlines.h"
#include "platform/database.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

namespace statjob::detail {

TextCounts::TextCounts(platform::Database& db, const QString& sql) {
  auto rs = OpenRecordset(db, sql);
  const bool second = rs->fieldCount() > 1;
  // By the text's bytes where the record set holds them: no text made per row.
  QHash<QByteArrayView, std::array<int32_t, 2>> byText;
  std::deque<QByteArray> made;  // the texts of values that are no texts
  // Neighbouring entries often share their text (a cycle's numbers): the
  // row before's counts serve without a lookup. Only a new text's lookup
  // moves the counts, and it gives the new place at once.
  std::optional<QByteArrayView> before;
  std::array<int32_t, 2>* counts = nullptr;
  for (; !rs->eof(); rs->moveNext()) {
    const int32_t also = second && rs->value(1).toInt() != 0 ? 1 : 0;
    ++total_[0];
    total_[1] += also;
    const std::optional<QByteArrayView> text = rs->textBytes(0);
    if (!text || !before || *text != *before) {
      if (text)
        counts = &byText[*text];
      else if (rs->isNull(0))
        counts = &null_;
      else
        counts = &byText[made.emplace_back(rs->value(0).toString().toUtf8())];
      before = text;
    }
    ++(*counts)[0];
    (*counts)[1] += also;
  }
  groups_.reserve(size_t(byText.size()));
  for (auto it = byText.cbegin(); it != byText.cend(); ++it)
    groups_.push_back({it.key().toByteArray(), it.value()});
  rs->close();
  std::sort(groups_.begin(), groups_.end(),
            [](const Group& a, const Group& b) { return platform::CompareTextUtf8(a.text, b.text) < 0; });
}

int32_t TextCounts::of(const QString& value, int column) const {
  const QByteArray v = value.toUtf8();
  auto first = std::lower_bound(groups_.begin(), groups_.end(), v, [](const Group& g, const QByteArray& v) {
    return platform::CompareTextUtf8(g.text, v) < 0;
  });
  int32_t n = 0;
  for (; first != groups_.end() && platform::CompareTextUtf8(first->text, v) == 0; ++first) n += first->counts[column];
  return n;
}

}  // namespace statjob::detail
