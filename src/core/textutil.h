#pragma once

// Small text and number helpers many windows share.

#include <QString>

#include <cstdint>

// b when a < b, else a; a when a < b, else b. Numeric, for whole numbers and
// layout measures alike.
double MaxOf(double a, double b);
double MinOf(double a, double b);

// Whole hundreds of n (n / 100 rounded down) for n >= 100; 0 below 100,
// negative numbers included.
int32_t HundredsOf(int32_t n);

// Every CR and every LF replaced by one blank (CR LF gives two blanks).
QString FlattenLineBreaks(const QString& text);

// Decodes text that holds raw bytes one per character (as Windows-1252
// read them) as UTF-8; broken sequences become U+FFFD.
QString Utf8ToText(const QString& text);

// A name read from an opened database as one part of a file or folder name:
// "/", "\" and NUL become "_", so that it cannot lead into another folder.
QString FileNamePart(const QString& raw);
// True for "." and ".." (blanks around them ignored): names of folders.
bool IsDotName(const QString& name);
