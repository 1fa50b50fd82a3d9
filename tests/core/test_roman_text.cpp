/*
 * Checks the conversion between numbers and Roman numerals, the tests for Roman letters and keys,
 * and small helpers for numbers and text. Nearly all tests run a table of inputs and expected
 * results through one or more functions. Converting to Roman and back is also checked as a pair
 * over the whole range of ordinary numerals. The tests keep no shared state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/roman.h"
#include "core/textutil.h"

namespace {

TEST(RomanTest, NumberToRomanTable) {
  struct Case {
    int32_t n;
    const char* roman;
  };
  // Zero gives an empty text. There is no sign above M, so from 4000 on M is simply repeated: 5432
  // is five M, then CD, XXX and II.
  const Case cases[] = {{0, ""},           {4, "IV"},         {8, "VIII"},
                        {944, "CMXLIV"},   {1999, "MCMXCIX"}, {3999, "MMMCMXCIX"},
                        {4000, "MMMM"},    {5432, "MMMMMCDXXXII"}};
  for (const Case& c : cases) EXPECT_EQ(NumberToRoman(c.n), QString(c.roman)) << c.n;
}

TEST(RomanTest, RoundTripUpTo3999) {
  for (int32_t n = 1; n <= 3999; ++n) {
    const QString roman = NumberToRoman(n);
    // ASSERT ends the test at the first number that fails instead of reporting up to 3999 of them.
    ASSERT_EQ(RomanToNumber(roman), n) << roman.toStdString();
    ASSERT_TRUE(IsRomanNumber(roman)) << n;
  }
}

TEST(RomanTest, RomanToNumberTable) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Reading stops at the first character that is no Roman letter and keeps the sum so far: "XI V"
  // gives 11, not 14. The rules of good form are not enforced: IC counts as 100 - 1 = 99, and IIII
  // as 4.
  const Case cases[] = {
      {"XIV", 14}, {"xiv", 14},   {"MCMXC", 1990}, {"XC", 90}, {"xc", 90}, {"IIII", 4},
      {"IC", 99},  {"XIVa", 14},  {"XI V", 11},    {"A", 0},   {"", 0},    {"MMMM", 4000},
      {"mCmXcIx", 1999},
  };
  for (const Case& c : cases) EXPECT_EQ(RomanToNumber(QString(c.text)), c.value) << c.text;
  // A long run of M, as a crafted file may hold, stops at the largest number.
  EXPECT_EQ(RomanToNumber(QString(2147483, QLatin1Char('M'))), 2147483000);
  // One M more than in the check above would make 2147484000, beyond the int32_t limit of
  // 2147483647, so the result is held at that limit.
  EXPECT_EQ(RomanToNumber(QString(2147484, QLatin1Char('M'))), std::numeric_limits<int32_t>::max());
  // Once the limit is reached, the subtracting C in the final CM must neither lower the result nor
  // let it overflow.
  EXPECT_EQ(RomanToNumber(QString(5000000, QLatin1Char('M')) + QStringLiteral("CM")),
            std::numeric_limits<int32_t>::max());
}

TEST(RomanTest, DigitAndNumberTests) {
  struct Case {
    const char* text;
    bool number;
    bool digit;
    int value;
  };
  // The empty text passes as a number, having no character that is not Roman, but is no digit, as
  // that takes exactly one letter. Unlike RomanToNumber, which reads the valid start of a text,
  // IsRomanNumber rejects "XII " for its trailing blank.
  const Case cases[] = {
      {"M", true, true, 1000}, {"d", true, true, 500}, {"C", true, true, 100},
      {"l", true, true, 50},   {"X", true, true, 10},  {"v", true, true, 5},
      {"i", true, true, 1},    {"A", false, false, 0}, {"1", false, false, 0},
      {"", true, false, 0},    {"mmx", true, false, 0}, {"XII ", false, false, 0},
      {"XA", false, false, 0},
  };
  for (const Case& c : cases) {
    const QString text(c.text);
    EXPECT_EQ(IsRomanNumber(text), c.number) << c.text;
    EXPECT_EQ(IsRomanDigit(text), c.digit) << c.text;
    if (c.digit) {
      EXPECT_EQ(RomanDigitValue(text), c.value) << c.text;
    }
  }
}

TEST(RomanTest, IsRomanKeyAcceptsExactlyTheFourteenLetters) {
  const QString letters = QStringLiteral("CDILMVXcdilmvx");
  for (int code = -1; code <= 255; ++code) {
    const bool expected = code > 0 && letters.contains(QChar(code));
    EXPECT_EQ(IsRomanKey(int16_t(code)), expected) << code;
  }
  EXPECT_FALSE(IsRomanKey(8));  // backspace: the callers pass it themselves
  // 'C' + 256 is 323, whose low byte is again 'C'; a test that narrowed the key code to eight bits
  // would accept it.
  EXPECT_FALSE(IsRomanKey(int16_t('C' + 256)));
}

TEST(TextUtilTest, HundredsOf) {
  struct Case {
    int32_t n;
    int32_t hundreds;
  };
  // Negative numbers give 0, where plain division would turn -250 into -2. Positive ones drop the
  // rest: 1250 gives 12.
  const Case cases[] = {{99, 0}, {-250, 0}, {100, 1}, {199, 1}, {1250, 12}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(HundredsOf(c.n), c.hundreds) << c.n;
}

TEST(TextUtilTest, MaxOfAndMinOf) {
  struct Case {
    double a, b, max, min;
  };
  const Case cases[] = {{3, 3, 3, 3},     {2, 5, 5, 2},        {5, 2, 5, 2},
                        {-1, -7, -1, -7}, {1.5, 1.25, 1.5, 1.25}, {10, 9.5, 10, 9.5}};
  for (const Case& c : cases) {
    EXPECT_EQ(MaxOf(c.a, c.b), c.max) << c.a << " " << c.b;
    EXPECT_EQ(MinOf(c.a, c.b), c.min) << c.a << " " << c.b;
  }
}

TEST(TextUtilTest, FlattenLineBreaks) {
  struct Case {
    const char* text;
    const char* flat;
  };
  // Each CR and each LF becomes one blank of its own, so CR LF gives two and the text keeps its
  // length.
  const Case cases[] = {{"Hallo\r\nWelt", "Hallo  Welt"},
                        {"a\nb\rc", "a b c"},
                        {"\r\n\r\n", "    "},
                        {"ohne", "ohne"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(FlattenLineBreaks(QString(c.text)), QString(c.flat));
}

// Builds the text a page arrives as: each byte one character, as read
// through Windows-1252.
QString AsAnsiChars(const QByteArray& bytes) {
  QString text;
  // The bytes are read as unsigned because plain char may be signed; a byte from 0x80 up would
  // then be negative and miss the range test below.
  for (unsigned char b : bytes) {
    // Only 0x80 to 0x9F need the table, indexed from 0x80. In Windows-1252 the other bytes have
    // the same number as their Unicode character.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    text += (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(b);
  }
  return text;
}

TEST(TextUtilTest, Utf8ToText) {
  struct Case {
    QString text;
    QString decoded;
  };
  // In the first case the two characters Ã and ¤ stand for the bytes C3 A4, which together are the
  // UTF-8 form of ä. Plain ASCII must pass unchanged.
  const Case cases[] = {
      {QString::fromUtf8("Ã¤"), QString::fromUtf8("ä")},
      {QString(), QString()},
      {QStringLiteral("Perry"), QStringLiteral("Perry")},
      // Continuation bytes in 0x80..0x9F: "€", "Ü", "Á", "Ý" and "ß".
      {AsAnsiChars("\xE2\x82\xAC \xC3\x9C \xC3\x81 \xC3\x9D \xC3\x9F"),
       QString::fromUtf8("€ Ü Á Ý ß")},
      // A lead byte without its continuation and a lone continuation byte.
      {AsAnsiChars("a\xC3 b\x9C"), QString::fromUtf8("a\uFFFD b\uFFFD")},
      // Not in Windows-1252: becomes '?' before decoding.
      {QString::fromUtf8("x\u0141y"), QStringLiteral("x?y")},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToText(c.text), c.decoded) << c.text.toStdString();
}

}  // namespace
