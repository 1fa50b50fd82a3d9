#pragma once

// Roman numerals: cycles are stored as upper-case numerals, typed as digits
// or letters in either case.

#include <QString>

#include <cstdint>

// The numeral of n (0 or more); empty for 0. Above 3999 the M simply repeat.
QString NumberToRoman(int32_t n);

// The value of the numeral at the start of text; reading stops at the first
// character that is not a Roman digit. A subtractive pair counts as such
// (XC = 90), an unusual one too (IC = 99, IIII = 4). A value beyond the
// range of the result gives its largest value.
int32_t RomanToNumber(const QString& text);

// True when every character is a Roman digit in either case (also for "").
bool IsRomanNumber(const QString& text);

// True when ch is exactly one of M, D, C, L, X, V, I in either case.
bool IsRomanDigit(const QString& ch);

// The value of one Roman digit (either case); 0 for anything else.
int RomanDigitValue(const QString& ch);

// True for the key codes of the Roman letters, upper or lower case.
bool IsRomanKey(int16_t keyAscii);
