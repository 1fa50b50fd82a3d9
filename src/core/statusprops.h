#pragma once

// The nineteen status properties of an entry (table Status, one row per
// property): their numbers, the detail window's captions, their editors and
// the forms their values are stored in.

#include <QDate>
#include <QString>

#include <optional>

constexpr int kStatusCount = 19;

// Property numbers the program names.
constexpr int kStatusLastChange = 1;
constexpr int kStatusCopies = 2;
constexpr int kStatusPrice = 5;
constexpr int kStatusValue = 6;
constexpr int kStatusPages = 10;
constexpr int kStatusLentTo = 17;
constexpr int kStatusLendingDate = 18;

enum class StatusEditor { None, TextBox, Combo };

struct StatusPropertyInfo {
  const char* caption;  // UTF-8, as the detail window shows it
  StatusEditor editor;
  int limit;            // the text box's length limit; 128 for a combo (on commit)
};

// Property k, 1 to 19.
const StatusPropertyInfo& StatusProperty(int k);
QString StatusCaption(int k);

// Properties 2, 5, 6 and 10 hold numbers.
bool IsStatusNumber(int k);
// Of them, 5 and 6 hold amounts of money, which take decimals.
bool IsStatusAmount(int k);

// The keys that give an amount its decimal point: "." and the "," a German
// user types for it.
bool IsDecimalPointKey(int keyAscii);
// An amount's text with a decimal comma turned into the stored point.
QString WithDecimalPoint(const QString& text);

// Whether the detail window's text box editor of property k lets a typed
// character code through (digits and Backspace for 2 and 10, also the
// decimal point keys for 5 and 6, everything for the others).
bool StatusKeyAllowed(int k, int keyAscii);

// A number as shown and edited: the number the stored text begins with,
// without leading zeros and trailing decimal zeros ("0000003" is 3,
// "00012.5" is 12.5, "abc" is 0).
QString StatusNumberShown(const QString& stored);
// The number a text begins with ("." as its point), in that shown form;
// nullopt when the text begins with no number ("", ".", "a").
std::optional<QString> LeadingStatusNumber(const QString& text);

// A typed number in its shown form ("007" is 7, "12.50" and "12,50" are
// 12.5); empty stays empty; nullopt for a text that is no number (".",
// "1.2.3", "1a").
std::optional<QString> NormaliseStatusNumber(const QString& value);

// The stored form of a shown number: zeros in front up to 7 characters
// (3 is 0000003). A longer number is kept whole, so no digit is lost.
QString StatusNumberStored(const QString& shown);

// A lending date as stored, "yyyy-mm-dd", from a typed one (4.3.2005 or
// 2005-03-04), kept between 1901-01-01 and 2029-12-31; a text that is no
// date gives today, unchanged. Empty stays empty.
QString NormaliseStatusDate(const QString& value, const QDate& today);
