/*
 * Holds the table of status properties and converts their values between typed, stored and shown
 * text. StatusKeyAllowed judges single keys and NormaliseStatusNumber a whole input;
 * StatusNumberStored pads with zeros, which StatusNumberShown takes off again. Both number readers
 * end in ShortestNumber, so they give the same form.
 */
#include "core/statusprops.h"

#include "platform/database.h"
#include "platform/keys.h"

#include <QRegularExpression>

#include <array>

namespace {

using E = StatusEditor;

// The order is the numbering: property k is row k - 1, so a row moved or inserted shifts the
// meaning of the numbers after it.
const std::array<StatusPropertyInfo, kStatusCount> kProperties = {{
    {"Letzte Änderung", E::None, 0},
    {"Anzahl Exemplare", E::TextBox, 5},
    {"Zustand", E::Combo, 128},
    {"Verkäufer", E::TextBox, 128},
    {"Kaufpreis [€]", E::TextBox, 7},
    {"Wert [€]", E::TextBox, 7},
    {"Lagerort", E::Combo, 128},
    {"ISBN", E::TextBox, 128},
    {"Verlag", E::Combo, 128},
    {"Anzahl Seiten", E::TextBox, 5},
    {"Format", E::Combo, 128},
    {"Coverausführung", E::Combo, 128},
    {"Genre", E::Combo, 128},
    {"Sprache", E::Combo, 128},
    {"Übersetzer", E::Combo, 128},
    {"Originaltitel", E::TextBox, 128},
    {"Verliehen an", E::Combo, 128},
    {"Verleihdatum", E::TextBox, 128},
    {"Kritik", E::TextBox, 128},
}};

// Digits with "." as the decimal point, as whole and fraction.
QString ShortestNumber(QString whole, QString fraction) {
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  // Input such as ".5" has no whole part and becomes "0.5".
  if (whole.isEmpty()) whole = QStringLiteral("0");
  while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  // "007" and "50" give "7.5"; a fraction of zeros alone drops the point as well.
  return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

}  // namespace

// Numbers outside the range give the first or last property, so at() does not throw.
const StatusPropertyInfo& StatusProperty(int k) { return kProperties.at(size_t(std::clamp(k, 1, kStatusCount) - 1)); }

QString StatusCaption(int k) { return QString::fromUtf8(StatusProperty(k).caption); }

bool IsStatusNumber(int k) {
  return k == kStatusCopies || k == kStatusPrice || k == kStatusValue || k == kStatusPages;
}

bool IsStatusAmount(int k) { return k == kStatusPrice || k == kStatusValue; }

bool IsDecimalPointKey(int keyAscii) { return keyAscii == '.' || keyAscii == ','; }

QString WithDecimalPoint(const QString& text) {
  QString t = text;
  return t.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Point and comma pass only in the two amounts; copies and pages take whole numbers.
bool StatusKeyAllowed(int k, int keyAscii) {
  if (!IsStatusNumber(k)) return true;
  if (platform::IsNumberFieldKey(keyAscii)) return true;
  return IsStatusAmount(k) && IsDecimalPointKey(keyAscii);
}

std::optional<QString> LeadingStatusNumber(const QString& text) {
  static const QRegularExpression leading(QStringLiteral("^\\s*(\\d*)(?:\\.(\\d*))?"));
  const QRegularExpressionMatch m = leading.match(text);
  // The pattern also matches nothing at all, so the captures decide: "12.50 €" gives "12.5", while
  // "abc" and "." give no number.
  if (m.captured(1).isEmpty() && m.captured(2).isEmpty()) return std::nullopt;
  return ShortestNumber(m.captured(1), m.captured(2));
}

QString StatusNumberShown(const QString& stored) { return LeadingStatusNumber(stored).value_or(QStringLiteral("0")); }

std::optional<QString> NormaliseStatusNumber(const QString& value) {
  const QString v = WithDecimalPoint(value.trimmed());
  // Empty input is a valid empty value, distinct from nullopt for text that is not a number, such
  // as "12 €".
  if (v.isEmpty()) return QString();
  static const QRegularExpression number(QStringLiteral("^(\\d*)(?:\\.(\\d*))?$"));
  const QRegularExpressionMatch m = number.match(v);
  if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) return std::nullopt;
  return ShortestNumber(m.captured(1), m.captured(2));
}

QString StatusNumberStored(const QString& shown) {
  // Fills up to 7 characters: "12.5" becomes "00012.5". Empty text stays empty and longer text is
  // not cut.
  if (shown.isEmpty() || shown.size() >= 7) return shown;
  return QString(7 - shown.size(), QLatin1Char('0')) + shown;
}

QString NormaliseStatusDate(const QString& value, const QDate& today) {
  // Without this an empty field would fail to parse and be given today's date.
  if (value.isEmpty()) return value;
  QDate d = platform::ParseJetDate(value);
  // Only a typed date is brought into the range; today is taken as it is.
  if (d.isValid())
    d = std::clamp(d, QDate(1901, 1, 1), QDate(2029, 12, 31));
  else
    d = today;
  return d.toString(QStringLiteral("yyyy-MM-dd"));
}
