/*
 * Pins down the rules for the numbered status properties: caption, editor and length limit, and
 * how numbers and dates are turned from typed text into stored text and back. A typed number is
 * first normalised or rejected, then padded with zeros for storing, and the zeros are dropped
 * again for display. The functions get their input as arguments, even today's date, so the tables
 * need no set-up.
 */
#include "core/statusprops.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

TEST(StatusProps, PropertyTable) {
  const struct {
    int k;
    const char* caption;
    StatusEditor editor;
    int limit;
    bool number;
  } cases[] = {
      {1, "Letzte Änderung", StatusEditor::None, 0, false},
      {2, "Anzahl Exemplare", StatusEditor::TextBox, 5, true},
      {3, "Zustand", StatusEditor::Combo, 128, false},
      {4, "Verkäufer", StatusEditor::TextBox, 128, false},
      {5, "Kaufpreis [€]", StatusEditor::TextBox, 7, true},
      {6, "Wert [€]", StatusEditor::TextBox, 7, true},
      {7, "Lagerort", StatusEditor::Combo, 128, false},
      {8, "ISBN", StatusEditor::TextBox, 128, false},
      {9, "Verlag", StatusEditor::Combo, 128, false},
      {10, "Anzahl Seiten", StatusEditor::TextBox, 5, true},
      {11, "Format", StatusEditor::Combo, 128, false},
      {12, "Coverausführung", StatusEditor::Combo, 128, false},
      {13, "Genre", StatusEditor::Combo, 128, false},
      {14, "Sprache", StatusEditor::Combo, 128, false},
      {15, "Übersetzer", StatusEditor::Combo, 128, false},
      {16, "Originaltitel", StatusEditor::TextBox, 128, false},
      {17, "Verliehen an", StatusEditor::Combo, 128, false},
      {18, "Verleihdatum", StatusEditor::TextBox, 128, false},
      {19, "Kritik", StatusEditor::TextBox, 128, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(StatusCaption(c.k), QString::fromUtf8(c.caption));
    EXPECT_EQ(StatusProperty(c.k).editor, c.editor);
    // The limit is compared for text boxes alone; the 128 in the Combo rows is not checked.
    if (c.editor == StatusEditor::TextBox) {
      EXPECT_EQ(StatusProperty(c.k).limit, c.limit);
    }
    EXPECT_EQ(IsStatusNumber(c.k), c.number);
  }
}

TEST(StatusProps, NumberShownFromStored) {
  // Reading stops at the first character that does not fit: '12abc' gives 12, '1.2.3' gives 1.2,
  // and 'abc' without a leading number gives 0. A comma ends the number here, unlike in typed
  // input. Zeros in front and at the end of the decimals are dropped.
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"0000003", "3"},         {"00012.5", "12.5"},   {"abc", "0"},        {"0000000", "0"},
      {"0012.50", "12.5"},      {"0000.75", "0.75"},   {"1234567", "1234567"}, {"  007", "7"},
      {"12abc", "12"},          {"1.2.3", "1.2"},      {"12,5", "12"},      {".5", "0.5"},
      {"5.", "5"},              {"12345678901", "12345678901"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusNumberShown(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
}

TEST(StatusProps, NormaliseTypedNumber) {
  // Typed text is accepted or rejected as a whole: '1a' is refused and not cut to 1. Empty or
  // blank text is valid and gives an empty result, which differs from nullopt.
  const struct {
    const char* typed;
    std::optional<const char*> normal;  // nullopt: rejected
  } cases[] = {
      {"007", "7"},         {"12.50", "12.5"},  {"", ""},           {"   ", ""},
      {" 42 ", "42"},       {"0", "0"},         {"0.0", "0"},       {"000", "0"},
      {".5", "0.5"},        {"5.", "5"},        {"1234567", "1234567"},
      {".", std::nullopt},  {"1.2.3", std::nullopt}, {"1a", std::nullopt}, {"a", std::nullopt},
      // A decimal comma is the point.
      {"3,50", "3.5"},      {",5", "0.5"},      {"12,", "12"},
      {",", std::nullopt},  {"1,2.3", std::nullopt}, {"1,2,3", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<QString> got = NormaliseStatusNumber(QString::fromLatin1(c.typed));
    // ASSERT, because *c.normal below may be read only when both sides hold a value.
    ASSERT_EQ(got.has_value(), c.normal.has_value()) << '"' << c.typed << '"';
    if (got) {
      EXPECT_EQ(*got, QString::fromLatin1(*c.normal)) << '"' << c.typed << '"';
    }
  }
}

TEST(StatusProps, NumberStoredWithZerosAndNoDigitLost) {
  // Zeros fill the text up to seven characters, the point included: '12.5' has four and gets three
  // zeros. Longer text such as '123456.75' is stored uncut, and empty text gets no zeros.
  const struct {
    const char* shown;
    const char* stored;
  } cases[] = {
      {"3", "0000003"}, {"12.5", "00012.5"}, {"0.25", "0000.25"}, {"1234567", "1234567"},
      {"12345678", "12345678"}, {"123456.75", "123456.75"}, {"", ""},
  };
  for (const auto& c : cases) {
    const QString stored = StatusNumberStored(QString::fromLatin1(c.shown));
    EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << c.shown;
    // What the detail window reads back is what it wrote.
    if (*c.shown) {
      EXPECT_EQ(StatusNumberShown(stored), QString::fromLatin1(c.shown)) << c.shown;
    }
  }
}

TEST(StatusProps, NormaliseLendingDate) {
  const QDate today(2024, 6, 15);
  // Dates outside 1901-01-01 to 2029-12-31 move to the nearer limit, and the year 05 is read as
  // 2005. Text that is no date, or an impossible day such as 31.2., gives today; empty text stays
  // empty.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"1.1.1850", "1901-01-01"},   {"31.12.2050", "2029-12-31"}, {"4.3.2005", "2005-03-04"},
      {"04.03.05", "2005-03-04"},   {"2005-03-04", "2005-03-04"}, {"1.1.1901", "1901-01-01"},
      {"31.12.1900", "1901-01-01"}, {"31.12.2029", "2029-12-31"}, {"1.1.2030", "2029-12-31"},
      {"Montag", "2024-06-15"},     {"31.2.2005", "2024-06-15"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormaliseStatusDate(QString::fromLatin1(c.typed), today), QString::fromLatin1(c.stored)) << c.typed;

  // Only a date that was typed is kept in the range; today's date is taken as it is.
  EXPECT_EQ(NormaliseStatusDate(QStringLiteral("kein Datum"), QDate(2031, 2, 3)), QStringLiteral("2031-02-03"));
}

TEST(StatusProps, EditorKeys) {
  // Properties 2 and 10 take whole numbers, 5 and 6 also a point or comma, and 3, 4 and 18 free
  // text. '\b' is among the allowed keys because Backspace arrives as a character too.
  const struct {
    int k;
    const char* allowed;
    const char* refused;
  } cases[] = {
      {2, "0123456789\b", ".,-+ ae"},
      {10, "0123456789\b", ".,-+ ae"},
      {5, "0123456789\b.,", "-+ ae"},
      {6, "0123456789\b.,", "-+ ae"},
      {4, "0123456789\b.,-+ ae?", ""},
      {18, "0123456789.-/ Montag", ""},
      {3, "Zustand: gut!", ""},
  };
  for (const auto& c : cases) {
    for (const char* p = c.allowed; *p; ++p) EXPECT_TRUE(StatusKeyAllowed(c.k, *p)) << c.k << " '" << *p << "'";
    for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(StatusKeyAllowed(c.k, *p)) << c.k << " '" << *p << "'";
  }
  // Codes above ASCII are passed as numbers, since the loops above read single chars. 0x660 counts
  // as a digit in Unicode, so a general digit test would wrongly let it through.
  EXPECT_TRUE(StatusKeyAllowed(4, 0xE4));   // ä
  EXPECT_FALSE(StatusKeyAllowed(2, 0xE4));
  EXPECT_FALSE(StatusKeyAllowed(5, 0x660));  // a digit of another script
}

}  // namespace
