#pragma once

// The text field patterns of reports: "@" fields that align a text in a
// width, and numbers with a fixed count of decimals, rounded as a person
// reads the decimal number and written with the German decimal comma.

#include <QString>

// "@@@@@": text right-aligned in width characters, blanks on the left; a
// longer text stays whole.
QString RightField(const QString& text, int width);

// "!@@@@@": text left-aligned in width characters, blanks on the right; a
// longer text stays whole.
QString LeftField(const QString& text, int width);

// value with exactly `decimals` decimals (at least one digit before the
// comma, no grouping), halves rounded away from zero. The value is taken as
// its 15-digit decimal, so 0.4935 is a half and rounds up. A value that
// rounds to zero carries no minus sign.
QString FixedText(double value, int decimals);

// "0.0%": a fraction times 100 with one decimal and "%" (0.4936 is "49,4%").
QString PercentText(double fraction);

// "######0.00": an amount with two decimals (12.5 is "12,50").
QString AmountText(double value);

// value rounded to `places` decimals, halves to the even neighbour, taken
// as its 15-digit decimal as FixedText does.
double RoundDecimal(double value, int places);
