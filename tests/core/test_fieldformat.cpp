/*
 * Checks the functions that turn numbers and short texts into the text of table fields, and the
 * rounding of doubles to decimal places. Each test compares results with expected values directly
 * or from a table of cases, printing the input when a number case fails. The tests share no state
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include "core/fieldformat.h"

namespace {

TEST(FieldFormatTest, FieldsAlignAndNeverCut) {
  EXPECT_EQ(RightField(QStringLiteral("12"), 5), QStringLiteral("   12"));
  EXPECT_EQ(RightField(QStringLiteral("99999"), 5), QStringLiteral("99999"));
  EXPECT_EQ(RightField(QStringLiteral("123456"), 5), QStringLiteral("123456"));
  EXPECT_EQ(LeftField(QStringLiteral("IV"), 9), QStringLiteral("IV       "));
  // Ten characters in a field of eight: the width is a minimum, so the text comes back whole and
  // the columns after it shift.
  EXPECT_EQ(LeftField(QStringLiteral("Zehn Zeich"), 8), QStringLiteral("Zehn Zeich"));
  EXPECT_EQ(RightField(QString(), 3), QStringLiteral("   "));
}

TEST(FieldFormatTest, PercentHasOneDecimalAndTheDecimalComma) {
  struct Case {
    double fraction;
    const char* text;
  };
  // The fraction is multiplied by 100 before rounding: 0.0005 is 0.05 percent and becomes 0,1. A
  // tiny negative such as -0.00001 rounds to zero and must lose its minus sign.
  const Case cases[] = {
      {0.4936, "49,4%"},
      {1, "100,0%"},
      {0, "0,0%"},
      {0.25, "25,0%"},
      // A decimal half rounds up, also where the binary value lies just below it.
      {0.4935, "49,4%"},
      {0.0005, "0,1%"},
      {0.333333333, "33,3%"},
      {0.666666667, "66,7%"},
      {12.34, "1234,0%"},
      {-0.00001, "0,0%"},
      {-0.25, "-25,0%"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentText(c.fraction), QString::fromUtf8(c.text)) << c.fraction;
}

TEST(FieldFormatTest, AmountsHaveTwoDecimalsWithoutGrouping) {
  struct Case {
    double value;
    const char* text;
  };
  // 2.675 has no exact binary form and lies slightly lower, yet must give 2,68. A float widened to
  // double, 12.34f, must not show its extra digits, and 999.995 carries into a new leading digit.
  const Case cases[] = {
      {12.5, "12,50"},
      {0, "0,00"},
      {0.5, "0,50"},
      {100000000, "100000000,00"},
      {1234567.891, "1234567,89"},
      {2.675, "2,68"},
      {double(12.34f), "12,34"},
      {-2.5, "-2,50"},
      {999.995, "1000,00"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountText(c.value), QString::fromUtf8(c.text)) << c.value;
}

// At two places 9.335 goes up to 9.34, as 3 is odd, while 9.345 stays at 9.34, as 4 is even. The
// sign plays no part: -0.125 gives -0.12.
TEST(FieldFormatTest, RoundDecimalTakesHalvesToTheEvenNeighbour) {
  EXPECT_DOUBLE_EQ(RoundDecimal(9.335, 2), 9.34);
  EXPECT_DOUBLE_EQ(RoundDecimal(9.345, 2), 9.34);
  EXPECT_DOUBLE_EQ(RoundDecimal(28.0 / 3, 2), 9.33);
  EXPECT_DOUBLE_EQ(RoundDecimal(1.0 / 3, 9), 0.333333333);
  EXPECT_DOUBLE_EQ(RoundDecimal(2.0 / 3, 9), 0.666666667);
  EXPECT_DOUBLE_EQ(RoundDecimal(-0.125, 2), -0.12);
  EXPECT_DOUBLE_EQ(RoundDecimal(0, 2), 0);
}

}  // namespace
