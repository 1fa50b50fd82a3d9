/*
 * Reads numbers from text with three degrees of strictness. LeadingNumber and LeadingDigits take
 * what they can from the start and ignore the rest, while ParseWholeNumber accepts the whole text
 * or nothing. RoundHalfEven stands apart and rounds a double.
 */
#include "core/numbertext.h"

#include <climits>
#include <cmath>

double LeadingNumber(const QString& text, bool* ok) {
  // Blanks may stand anywhere in the number ("1 2" is 12), as the classic
  // conversion reads it.
  QString digits;
  bool seenDigit = false, seenPoint = false, seenExp = false;
  int i = 0;
  const int n = text.size();
  auto skipBlanks = [&] {
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n') ||
                     text[i] == QLatin1Char('\r')))
      ++i;
  };
  skipBlanks();
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) digits += text[i++];
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
    if (c.isDigit() && c.unicode() < 128) {
      digits += c;
      seenDigit = true;
    } else if (c == QLatin1Char('.') && !seenPoint && !seenExp) {
      digits += c;
      seenPoint = true;
    } else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D')) &&
               seenDigit && !seenExp) {
      // An exponent counts only when digits follow it.
      int j = i + 1;
      QString exp = QStringLiteral("e");
      if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) exp += text[j++];
      if (j < n && text[j].isDigit() && text[j].unicode() < 128) {
        digits += exp;
        seenExp = true;
        // The loop's ++i then lands on the first exponent digit, which the digit branch copies.
        // "1e+" has none, so reading ends there with 1.
        i = j - 1;
      } else {
        break;
      }
    } else {
      break;
    }
  }
  if (!seenDigit) {
    if (ok) *ok = false;
    return 0;
  }
  // A number too large for a double, such as "1e999", fails here and gives 0 with ok false.
  bool converted = false;
  const double value = digits.toDouble(&converted);
  if (ok) *ok = converted;
  return converted ? value : 0;
}

// nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }

int LeadingDigits(const QString& text, int* count) {
  // value stops growing at nine digits, at most 999999999, which fits an int; n goes on counting
  // every digit.
  int value = 0, n = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') break;
    // Saturates instead of overflowing: callers only compare with small limits.
    if (value < 100000000) value = value * 10 + (c.unicode() - u'0');
    ++n;
  }
  if (count) *count = n;
  return value;
}

bool ParseWholeNumber(const QString& text, int* value) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == QLatin1Char(' ')) ++from;
  while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
  const QStringView t = QStringView(text).mid(from, to - from);
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) negative = t[i++] == QLatin1Char('-');
  // Empty text and a sign alone are no number.
  if (i >= t.size()) return false;
  qint64 v = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    // Allows one more than INT_MAX because "-2147483648" is valid; the check after the sign
    // rejects the positive 2147483648. Stopping here also keeps v from overflowing on long texts.
    if (v > qint64(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  if (value) *value = static_cast<int>(v);
  return true;
}
