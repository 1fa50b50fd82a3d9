// The count and share of a report row and the remainder the last row of a
// list takes.

#include "jobs/statjob.h"

#include <gtest/gtest.h>

namespace {

TEST(StatSharesTest, ShareArithmetic) {
  struct Case {
    int count, total;
    const char* countText;
    const char* percent;
  };
  const Case cases[] = {
      {0, 10, "-", " -  - "}, {1234, 2500, "1234", " 49,4%"}, {99999, 99999, "99999", "100,0%"},
      {1, 3, "1", " 33,3%"},  {5, 0, "5", " -  - "},
  };
  for (const Case& c : cases) {
    statjob::Shares s;
    s.SetShare(c.count, c.total);
    EXPECT_EQ(s.countText, QString::fromUtf8(c.countText)) << c.count << "/" << c.total;
    EXPECT_EQ(s.percentText, QString::fromUtf8(c.percent)) << c.count << "/" << c.total;
    EXPECT_EQ(s.shareSum, c.count == 0 || c.total == 0 ? 0.0f : float(s.share));
  }
  // The fields of a count line.
  statjob::Shares s;
  s.SetShare(12, 48);
  EXPECT_EQ(s.CountField() + s.ShareField(), QStringLiteral("   12 [ 25,0%]"));
  s.SetShare(0, 48);
  EXPECT_EQ(s.CountField() + s.ShareField(), QStringLiteral("    - [ -  - ]"));
}

TEST(StatSharesTest, LastRowTakesTheRemainder) {
  // Two rows of a total whose last quarter no row counts: 25,0% and 75,0%.
  statjob::Shares s;
  s.SetShare(1, 4);
  s.SetShare(2, 4);
  s.CorrectLastRow();
  EXPECT_EQ(s.percentText, QStringLiteral(" 75,0%"));
  EXPECT_DOUBLE_EQ(s.share, 0.5);
  // Three thirds add up to exactly one in single precision: printed as computed.
  s = statjob::Shares();
  for (int i = 0; i < 3; ++i) s.SetShare(1, 3);
  s.CorrectLastRow();
  EXPECT_EQ(s.percentText, QStringLiteral(" 33,3%"));
  // A last row without count shows the remainder too.
  s = statjob::Shares();
  s.SetShare(1, 4);
  s.SetShare(0, 4);
  s.CorrectLastRow();
  EXPECT_EQ(s.percentText, QStringLiteral(" 75,0%"));
}

TEST(StatSharesTest, FirstLineSharesTheListInTheNumberRange) {
  EXPECT_EQ(statjob::FirstLine({QStringLiteral("Heftromane"), 1234, 2500, 5}),
            QStringLiteral("Anzahl der Heftromane in Liste: 1234 [ 49,4%]\r\n"));
  EXPECT_EQ(statjob::FirstLine({QStringLiteral("Hef"), 6, 8, 5}),
            QStringLiteral("Anzahl der Hef in Liste:    6 [ 75,0%]\r\n"));
}

}  // namespace
