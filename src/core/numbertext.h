#pragma once

#include <QString>

// The number at the start of a text: blanks skipped, "." as decimal point,
// an optional exponent. ok is false when the text does not begin with one
// (the result is then 0).
double LeadingNumber(const QString& text, bool* ok = nullptr);

// The whole number formed by the digits a text begins with; 0 when it begins
// with none. count (when given) receives the number of those digits.
int LeadingDigits(const QString& text, int* count = nullptr);

// A whole number written as an optional sign and decimal digits, with
// blanks around them allowed; false for any other text and for a number
// outside the 32-bit range. Numbers from files and text boxes go through
// here before they enter a statement.
bool ParseWholeNumber(const QString& text, int* value);

// Rounds to the nearest whole number, halves to the even one.
double RoundHalfEven(double value);
