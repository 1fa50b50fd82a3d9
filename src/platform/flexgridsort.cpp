// The grid's sorting: the whole sort, the one-row resort, a known order taken over and the search by number.

#include "platform/flexgrid.h"
#include "platform/flexgrid_internal.h"
#include "platform/gridorder.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace platform {

namespace flexgrid_detail {

// Takes the whole text as one plain decimal number, with a dot or a comma as the decimal sign:
// "-3,5" gives -3.5. On failure *out keeps its old value, so callers set their own default.
bool parseNumber(QStringView s, double* out) {
  qsizetype i = 0;
  qsizetype n = s.size();
  while (i < n && s[i].isSpace()) ++i;
  while (n > i && s[n - 1].isSpace()) --n;
  if (i >= n) return false;
  bool negative = false;
  if (s[i] == u'+' || s[i] == u'-') {
    negative = s[i] == u'-';
    ++i;
  }
  double value = 0;
  int digits = 0;
  while (i < n && s[i] >= u'0' && s[i] <= u'9') {
    value = value * 10 + (s[i].unicode() - u'0');
    ++i;
    ++digits;
  }
  if (i < n && (s[i] == u'.' || s[i] == u',')) {
    ++i;
    // Each further digit counts a tenth of the one before: "2,75" adds 0.7 and then 0.05 to 2.
    double scale = 0.1;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
      value += (s[i].unicode() - u'0') * scale;
      scale /= 10;
      ++i;
      ++digits;
    }
  }
  // The digit count rejects a lone sign or comma; the end test rejects anything left over, as in
  // "12 kg" or "1.234,5", where a second separator stops the scan.
  if (digits == 0 || i != n) return false;
  *out = negative ? -value : value;
  return true;
}

}  // namespace flexgrid_detail

using flexgrid_detail::parseNumber;

namespace {

// Built once, on first use. Single comparisons and the sort keys in sortRows both use it, so a
// full sort and a one-row resort agree on the order.
const QCollator& germanCollator() {
  static const QCollator collator = [] {
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

// A text's place in a sort: 0 empty, 1 a number (its value in *number), 2
// any other text. A numeric sort takes every text as a number, 0 when it is none.
int SortKind(const QString& t, bool numeric, double* number) {
  if (numeric) {
    if (!parseNumber(t, number)) *number = 0;
    return 1;
  }
  if (t.isEmpty()) return 0;
  return parseNumber(t, number) ? 1 : 2;
}

// Empty texts first, then numbers by value, then the other texts in the
// German order without case: -1, 0 or 1.
int CompareTexts(const QString& x, const QString& y, bool numeric) {
  double nx = 0, ny = 0;
  const int kx = SortKind(x, numeric, &nx);
  const int ky = SortKind(y, numeric, &ny);
  // Different kinds decide at once: an empty text (0) comes before "7" (1), and that before "abc"
  // (2). Two empty texts are equal.
  int cmp = kx - ky;
  if (cmp == 0 && kx == 1) cmp = nx < ny ? -1 : nx > ny ? 1 : 0;
  if (cmp == 0 && kx == 2) cmp = germanCollator().compare(x, y);
  return cmp < 0 ? -1 : cmp > 0 ? 1 : 0;
}

}  // namespace

int CompareGridTexts(const QString& a, const QString& b) { return CompareTexts(a, b, false); }

// The -1 matches no row, so there is none to follow.
void FlexGrid::sort(int code) { sortRows(code, -1); }

// For a text the key only points at the cell's own string, so it must be used before that cell is
// changed or moved.
FlexGrid::SortKey FlexGrid::sortKeyOf(int r, int c, bool numeric) const {
  const QString& t = cellAt(r, c).text;
  SortKey key;
  key.kind = SortKind(t, numeric, &key.number);
  if (key.kind == 2) key.text = &t;
  return key;
}

// The first key column that differs decides. The result is for ascending order; callers turn it
// round for a descending one.
int FlexGrid::compareSortKeys(int a, int b, int c0, int nk, bool numeric) const {
  for (int k = 0; k < nk; ++k) {
    const int cmp = CompareTexts(cellAt(a, c0 + k).text, cellAt(b, c0 + k).text, numeric);
    if (cmp != 0) return cmp;
  }
  return 0;
}

// Keeps a recorded order usable while just one row has a changed key. Editing row 5 twice leaves
// it as the single exception; a change in row 8 after that gives the order up. Fixed rows and
// columns outside the keys don't matter.
void FlexGrid::keyChanged(int r, int c) {
  if (sortedCode_ == kSortNone || r < fixedRows_ || c < sortedCol_ || c >= sortedCol_ + sortedKeys_) return;
  if (unsortedRow_ < 0 || unsortedRow_ == r)
    unsortedRow_ = r;
  else
    loseOrder();
}

// Puts one changed row back in its place by binary search and returns its new index. When the
// other rows aren't known to be in this very order, it falls back to a full sort that follows the
// row.
int FlexGrid::resortRow(int r, int code) {
  if (code == kSortNone) return r;
  if (code < kSortGenericAscending || code > kSortNumericDescending)
    throw GridError(380, "Invalid property value");
  const int c0 = std::min(col_, colSel_);
  const int nk = std::max(col_, colSel_) - c0 + 1;
  // The shortcut needs the same code, the same key columns and no row other than r out of place.
  const bool ordered = sortedCode_ == code && sortedCol_ == c0 && sortedKeys_ == nk &&
                       (unsortedRow_ < 0 || unsortedRow_ == r);
  if (!ordered || r < fixedRows_ || r >= rows_) return sortRows(code, r);

  // The other rows are in order; a stable sort puts r after the equal keys
  // above it and before those below it.
  const int first = fixedRows_;
  const int others = rows_ - first - 1;
  // The searches number the other rows as if r were taken out: with first = 1 and r = 4, at is 3,
  // so j = 2 means row 3 and j = 3 means row 5.
  const int at = r - first;
  const bool numeric = code >= kSortNumericAscending;
  const bool descending = code == kSortGenericDescending || code == kSortNumericDescending;
  auto compareWith = [&](int j) {
    const int c = compareSortKeys(first + j + (j >= at ? 1 : 0), r, c0, nk, numeric);
    return descending ? -c : c;
  };
  // The first search counts the rows that belong strictly before r, the second those before or
  // equal to it. With keys 10, 20, 20, 30 and a 20 in r, lo is 1 and end is 3.
  int lo = 0, hi = others;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (compareWith(mid) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  int end = lo;
  hi = others;
  while (end < hi) {
    const int mid = end + (hi - end) / 2;
    if (compareWith(mid) <= 0)
      end = mid + 1;
    else
      hi = mid;
  }
  // Every place from lo to end is in order; the clamp takes the one nearest to where r stood. In
  // the example above, at = 0 goes to 1, 2 stays and 4 goes to 3.
  const int target = first + std::clamp(at, lo, end);
  unsortedRow_ = -1;
  if (target != r) moveRow(r, target);
  return target;
}

// Carries a row's cells and its height together; the rows in between shift by one towards the gap.
void FlexGrid::moveRow(int from, int to) {
  auto rowStart = [this](int row) { return cells_.begin() + std::ptrdiff_t(row) * cols_; };
  auto heightAt = [this](int row) { return rowHeight_.begin() + row; };
  const int top = std::min(from, to);
  const int bottom = std::max(from, to);
  if (from < to) {
    // Moving row 2 to 5 rotates rows 2 to 5 by one: old row 3 becomes 2, and old row 2 ends up at
    // 5.
    std::rotate(rowStart(from), rowStart(from + 1), rowStart(to + 1));
    std::rotate(heightAt(from), heightAt(from + 1), heightAt(to + 1));
  } else {
    std::rotate(rowStart(to), rowStart(from), rowStart(from + 1));
    std::rotate(heightAt(to), heightAt(from), heightAt(from + 1));
  }
  if (std::any_of(heightAt(top), heightAt(bottom + 1), [](int h) { return h > 0; })) applyAllSizes();
  markDirty(top, 0);
  markDirty(bottom, cols_ - 1);
}

// Checks that the rows already stand in the order and records it without moving a cell, so that
// resortRow and rowsWithNumber can rely on it.
bool FlexGrid::markSorted(int code) {
  if (code < kSortGenericAscending || code > kSortNumericDescending)
    throw GridError(380, "Invalid property value");
  if (cols_ == 0) return false;
  const int c0 = std::min(col_, colSel_);
  const int nk = std::max(col_, colSel_) - c0 + 1;
  const bool numeric = code >= kSortNumericAscending;
  const bool descending = code == kSortGenericDescending || code == kSortNumericDescending;
  // Each row not before the one above it: a stable sort leaves them all.
  for (int r = fixedRows_ + 1; r < rows_; ++r) {
    const int c = compareSortKeys(r - 1, r, c0, nk, numeric);
    // Equal neighbours pass in both directions.
    if (descending ? c < 0 : c > 0) {
      loseOrder();
      return false;
    }
  }
  sortedCode_ = code;
  sortedCol_ = c0;
  sortedKeys_ = nk;
  unsortedRow_ = -1;
  return true;
}

// True means that rows holds the full answer, even when it is empty. False means there is no
// numeric order on this column alone, so nothing was searched.
bool FlexGrid::rowsWithNumber(int c, double number, std::vector<int>* rows) const {
  rows->clear();
  if (sortedCode_ < kSortNumericAscending || sortedCol_ != c || sortedKeys_ != 1) return false;
  const bool descending = sortedCode_ == kSortNumericDescending;
  const int first = fixedRows_;
  // The changed row may break the order, so the binary search steps over it and its key is tested
  // separately below.
  const int skip = unsortedRow_ - first;  // < 0: none
  const int others = rows_ - first - (skip >= 0 ? 1 : 0);
  auto rowOf = [&](int j) { return first + j + (skip >= 0 && j >= skip ? 1 : 0); };
  // A text that is no number counts as 0 here, as in the numeric sort, so a search for 0 also
  // finds empty and wordy cells.
  auto keyAt = [&](int j) { return sortKeyOf(rowOf(j), c, true).number; };
  auto before = [&](double key) { return descending ? key > number : key < number; };
  int lo = 0, hi = others;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (before(keyAt(mid)))
      lo = mid + 1;
    else
      hi = mid;
  }
  const bool changedMatches = skip >= 0 && sortKeyOf(unsortedRow_, c, true).number == number;
  for (int j = lo; j < others && keyAt(j) == number; ++j) rows->push_back(rowOf(j));
  // Keeps the result ascending: matches 3, 4 and 6 with changed row 5 become 3, 4, 5, 6.
  if (changedMatches) rows->insert(std::upper_bound(rows->begin(), rows->end(), unsortedRow_), unsortedRow_);
  return true;
}

// Sorts row offsets first and moves the cells only afterwards. Returns the new index of the row
// given in follow, or follow itself when nothing moves.
int FlexGrid::sortRows(int code, int follow) {
  if (code == kSortNone) return follow;
  if (code < kSortGenericAscending || code > kSortNumericDescending)
    throw GridError(380, "Invalid property value");
  const int first = fixedRows_;
  const int n = rows_ - first;
  const int c0 = std::min(col_, colSel_);
  const int nk = std::max(col_, colSel_) - c0 + 1;
  if (cols_ == 0) return follow;
  // From here on the rows stand in this order.
  sortedCode_ = code;
  sortedCol_ = c0;
  sortedKeys_ = nk;
  unsortedRow_ = -1;
  // One row or none is in order already, and the order recorded above stands.
  if (n < 2) return follow;
  const bool numeric = code >= kSortNumericAscending;
  const bool descending = code == kSortGenericDescending || code == kSortNumericDescending;
  // Keys are computed once per cell: kind (empty, number, text), the value,
  // and the collation key of a text.
  struct Key {
    int kind = 0;
    double number = 0;
    int text = -1;
  };
  // One flat array, row by row: with two key columns, row 2's second key is at 2 * 2 + 1 = 5.
  std::vector<Key> keys(size_t(n) * size_t(nk));
  std::vector<QCollatorSortKey> texts;
  const QCollator& collator = germanCollator();
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < nk; ++k) {
      const SortKey cell = sortKeyOf(first + i, c0 + k, numeric);
      Key& key = keys[size_t(i) * size_t(nk) + size_t(k)];
      key.kind = cell.kind;
      key.number = cell.number;
      if (cell.kind == 2) {
        // An index, because texts may reallocate as it grows and a pointer into it would then
        // dangle.
        key.text = int(texts.size());
        texts.push_back(collator.sortKey(*cell.text));
      }
    }
  }
  auto compare = [&](int a, int b) {
    for (int k = 0; k < nk; ++k) {
      const Key& ka = keys[size_t(a) * size_t(nk) + size_t(k)];
      const Key& kb = keys[size_t(b) * size_t(nk) + size_t(k)];
      int cmp = ka.kind - kb.kind;
      if (cmp == 0 && ka.kind == 1) cmp = ka.number < kb.number ? -1 : ka.number > kb.number ? 1 : 0;
      if (cmp == 0 && ka.kind == 2) cmp = texts[size_t(ka.text)].compare(texts[size_t(kb.text)]);
      // Descending turns the comparison round, not the finished list, so rows with equal keys keep
      // their sequence in both directions.
      if (cmp != 0) return descending ? cmp > 0 : cmp < 0;
    }
    return false;
  };
  // order[i] is the old offset of the row that ends up at i: 2, 0, 1 brings the third row to the
  // top.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), compare);

  int followed = follow;
  bool moved = false;
  for (int i = 0; i < n; ++i) {
    if (order[size_t(i)] != i) moved = true;
    if (first + order[size_t(i)] == follow) followed = first + i;
  }
  if (!moved) return follow;
  // The rows go through a second buffer, since writing them straight into place would overwrite
  // rows not yet read.
  std::vector<Cell> sorted(size_t(n) * size_t(cols_));
  std::vector<int> heights(static_cast<size_t>(n));
  bool customHeights = false;
  for (int i = 0; i < n; ++i) {
    const int from = first + order[size_t(i)];
    for (int c = 0; c < cols_; ++c) sorted[size_t(i) * size_t(cols_) + size_t(c)] = std::move(cellAt(from, c));
    heights[size_t(i)] = rowHeight_[size_t(from)];
    customHeights = customHeights || heights[size_t(i)] > 0;
  }
  std::move(sorted.begin(), sorted.end(), cells_.begin() + std::ptrdiff_t(first) * cols_);
  std::copy(heights.begin(), heights.end(), rowHeight_.begin() + first);
  if (customHeights) applyAllSizes();
  markAllDirty();
  return followed;
}

}  // namespace platform
