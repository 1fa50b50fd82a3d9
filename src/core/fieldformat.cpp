/*
 * Turns a double into report text by working on its decimal digits instead of its binary value.
 * RoundedDigits prints fifteen significant digits, cuts them at the wanted place and rounds by
 * hand; DigitsWithComma then pads and sets the comma and the sign. FixedText joins the two with
 * halves going up, RoundDecimal with halves going to even and back to a double.
 */
#include "core/fieldformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// |value| rounded to `decimals` places as the digits of a whole number
// (12.345 at 2 places is "1235"); "0" when nothing is left.
std::string RoundedDigits(double value, int decimals, bool halfEven) {
  // Infinity and NaN come out as zero, "0,00" at 2 places.
  if (!std::isfinite(value)) return "0";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  // "d.dddddddddddddde+XX": fifteen significant digits and the exponent.
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // The value is 0.digits times ten to the power point.
  const int point = exponent + 1;
  // 12.345 at 2 places has point 2 and keep 4: "1234" stays and the rest is an exact half. It goes
  // up to "1235", or stays "1234" with halfEven since 4 is even.
  const int keep = point + decimals;
  // 0.0004 at 2 places gives keep -1, too small to round up. With keep 0, as for 0.005, kept is
  // empty but can still become "1".
  if (keep < 0) return "0";
  std::string kept = digits.substr(0, std::min<size_t>(size_t(keep), digits.size()));
  while (int(kept.size()) < keep) kept += '0';
  const std::string rest = size_t(keep) < digits.size() ? digits.substr(size_t(keep)) : std::string();
  bool up = false;
  if (!rest.empty()) {
    if (rest[0] > '5') {
      up = true;
    } else if (rest[0] == '5') {
      const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
      const bool odd = !kept.empty() && (kept.back() - '0') % 2 == 1;
      up = beyond || !halfEven || odd;
    }
  }
  if (up) {
    // The carry runs through nines: 9.99 at 1 place keeps "99", which turns into "00" and then
    // "100", shown as "10,0".
    int i = int(kept.size()) - 1;
    while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
    if (i >= 0)
      ++kept[size_t(i)];
    else
      kept.insert(kept.begin(), '1');
  }
  const size_t lead = kept.find_first_not_of('0');
  return lead == std::string::npos ? "0" : kept.substr(lead);
}

QString DigitsWithComma(const std::string& whole, int decimals, bool negative) {
  // "5" at 2 places is padded to "005", so a digit stands before the comma: "0,05".
  std::string s = whole;
  while (int(s.size()) < decimals + 1) s.insert(s.begin(), '0');
  QString text = QString::fromLatin1(s.data(), qsizetype(s.size()));
  if (decimals > 0) text.insert(text.size() - decimals, QLatin1Char(','));
  if (negative && whole != "0") text.prepend(QLatin1Char('-'));
  return text;
}

}  // namespace

QString RightField(const QString& text, int width) {
  return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString LeftField(const QString& text, int width) {
  return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

QString FixedText(double value, int decimals) {
  return DigitsWithComma(RoundedDigits(value, decimals, false), decimals, value < 0);
}

QString PercentText(double fraction) { return FixedText(fraction * 100, 1) + QLatin1Char('%'); }

QString AmountText(double value) { return FixedText(value, 2); }

double RoundDecimal(double value, int places) {
  QString text = DigitsWithComma(RoundedDigits(value, places, true), places, value < 0);
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  return text.toDouble();
}
