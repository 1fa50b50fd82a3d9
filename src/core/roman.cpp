/*
 * Converts between whole numbers and Roman numerals and tests text and key input for Roman
 * letters. Writing works down kRomanTable; reading and the text tests share DigitValue, where 0
 * means that a character is no Roman digit. IsRomanKey has its own letter list, which must stay in
 * step with DigitValue.
 */
#include "core/roman.h"

#include <array>
#include <limits>

namespace {

struct RomanRow {
  int32_t value;
  const char* letters;
};

// Must run from large to small with the subtractive pairs in place, because NumberToRoman takes
// the first row that fits. 1994 becomes M, CM, XC, IV.
constexpr std::array<RomanRow, 13> kRomanTable{{{1000, "M"},
                                                {900, "CM"},
                                                {500, "D"},
                                                {400, "CD"},
                                                {100, "C"},
                                                {90, "XC"},
                                                {50, "L"},
                                                {40, "XL"},
                                                {10, "X"},
                                                {9, "IX"},
                                                {5, "V"},
                                                {4, "IV"},
                                                {1, "I"}}};

int DigitValue(QChar c) {
  switch (c.toUpper().unicode()) {
    case 'M': return 1000;
    case 'D': return 500;
    case 'C': return 100;
    case 'L': return 50;
    case 'X': return 10;
    case 'V': return 5;
    case 'I': return 1;
    default: return 0;
  }
}

}  // namespace

QString NumberToRoman(int32_t n) {
  QString result;
  std::size_t row = 0;
  // A negative n would never reach 0; treat it as nothing to write.
  while (n > 0 && row < kRomanTable.size()) {
    if (n >= kRomanTable[row].value) {
      n -= kRomanTable[row].value;
      result += QLatin1String(kRomanTable[row].letters);
    } else {
      // The row moves on only when its value no longer fits, so letters can repeat: 30 gives
      // "XXX".
      ++row;
    }
  }
  return result;
}

// Reads up to the first character that is no Roman digit: "XII a" gives 12, and empty text gives
// 0.
int32_t RomanToNumber(const QString& text) {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  int64_t total = 0;
  // Starts at the largest digit value, so the first letter is simply added.
  int previous = 1000;
  for (QChar c : text) {
    const int value = DigitValue(c);
    if (value == 0) break;
    if (previous >= value) {
      total += value;
      previous = value;
    } else {
      // The previous digit was already added; it counts as subtracted.
      total += value - 2 * previous;
    }
    // A text from a file may hold any number of M: it stops at the largest.
    if (total >= kLargest) return int32_t(kLargest);
  }
  return int32_t(total);
}

// Tests the letters only, not their order, so "IIX" passes, and so does empty text.
bool IsRomanNumber(const QString& text) {
  for (QChar c : text)
    if (DigitValue(c) == 0) return false;
  return true;
}

bool IsRomanDigit(const QString& ch) { return ch.size() == 1 && DigitValue(ch[0]) != 0; }

int RomanDigitValue(const QString& ch) { return ch.size() == 1 ? DigitValue(ch[0]) : 0; }

// Takes both cases, as DigitValue does; control keys such as Backspace give false, so a caller
// must let them through itself.
bool IsRomanKey(int16_t keyAscii) {
  switch (keyAscii) {
    case 'C': case 'D': case 'I': case 'L': case 'M': case 'V': case 'X':
    case 'c': case 'd': case 'i': case 'l': case 'm': case 'v': case 'x':
      return true;
    default:
      return false;
  }
}
