#pragma once

#include <QString>

// The number at the start of a text: blanks skipped, "." as decimal point,
// an optional exponent. ok is false when the text does not begin with one
// (the result is then 0).
double LeadingNumber(const QString& text, bool* ok = nullptr);

// The whole number formed by the digits a text begins with; 0 when it begins
// with none. count (when given) receives the number of those digits.
int LeadingDigits(const QString& text, int* count = nullptr);

// Rounds to the nearest whole number, halves to the even one.
double RoundHalfEven(double value);
