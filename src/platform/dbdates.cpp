// Dates: Jet's date texts, serial day numbers and the stored ISO form; DateValue().

#include "platform/dbinternal.h"

#include <sqlite3.h>

#include <QDateTime>
#include <cmath>

namespace platform {
namespace database_detail {

namespace {

// Reads up to maxDigits digits at i; false when there is none.
bool ReadNumber(QStringView s, qsizetype& i, int maxDigits, int* value, int* digits) {
  int v = 0, d = 0;
  // Callers ask for four digits at most, so v cannot overflow. Further digits stay unread and make
  // the caller's next step fail: "12345-1-1" stops before the 5, where a separator is expected.
  while (i < s.size() && d < maxDigits && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
    v = v * 10 + (s[i].unicode() - '0');
    ++i;
    ++d;
  }
  *value = v;
  if (digits) *digits = d;
  return d > 0;
}

bool Expect(QStringView s, qsizetype& i, char c) {
  if (i < s.size() && s[i] == QLatin1Char(c)) {
    ++i;
    return true;
  }
  return false;
}

// The date forms the engine reads, with an optional time ("hh:mm[:ss]").
bool ParseDateTimeText(QStringView text, QDate* date, QTime* time) {
  const QStringView s = text.trimmed();
  qsizetype i = 0;
  int a = 0, b = 0, c = 0, da = 0, dc = 0;
  int year = 0, month = 0, day = 0;
  if (!ReadNumber(s, i, 4, &a, &da)) return false;
  if (da == 4 && (Expect(s, i, '-') || Expect(s, i, '/'))) {
    // Both separators have to be the same: "2024-03-05" and "2024/03/05" are read, "2024-03/05" is
    // not.
    const QChar sep = s[i - 1];
    if (!ReadNumber(s, i, 2, &b, nullptr) || i >= s.size() || s[i] != sep) return false;
    ++i;
    if (!ReadNumber(s, i, 2, &c, nullptr)) return false;
    year = a;
    month = b;
    day = c;
  } else if (da <= 2 && Expect(s, i, '.')) {
    if (!ReadNumber(s, i, 2, &b, nullptr) || !Expect(s, i, '.')) return false;
    if (!ReadNumber(s, i, 4, &c, &dc) || (dc != 4 && dc != 2)) return false;
    day = a;
    month = b;
    // Two digits below 30 count from 2000, the others from 1900: 29 becomes 2029, 30 becomes 1930.
    // Four digits are taken as written.
    year = dc == 2 ? (c < 30 ? 2000 + c : 1900 + c) : c;
  } else {
    return false;
  }
  const QDate d(year, month, day);
  if (!d.isValid()) return false;
  QTime t;
  if (i < s.size()) {
    if (!(Expect(s, i, ' ') || Expect(s, i, 'T'))) return false;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    int h = 0, m = 0, sec = 0;
    if (!ReadNumber(s, i, 2, &h, nullptr) || !Expect(s, i, ':') || !ReadNumber(s, i, 2, &m, nullptr)) return false;
    if (Expect(s, i, ':') && !ReadNumber(s, i, 2, &sec, nullptr)) return false;
    // Anything left after the time spoils the whole text, its date included.
    if (i != s.size()) return false;
    t = QTime(h, m, sec);
    if (!t.isValid()) return false;
  }
  *date = d;
  *time = t;
  // The results are written on success only. Without a time in the text, time is left invalid,
  // which marks a date alone.
  return true;
}

// A serial day number as the engine counts them (day 0 is 30.12.1899).
void FromSerial(double v, QDate* date, QTime* time) {
  const double days = std::floor(v);
  *date = QDate(1899, 12, 30).addDays(qint64(days));
  // The fraction is rounded to whole seconds: 2.25 is 01.01.1900, and 0.25 * 86400 = 21600 seconds
  // make 06:00. Zero seconds give an invalid time, as for a text without one.
  const int seconds = int(std::lround((v - days) * 86400.0));
  *time = seconds > 0 && seconds < 86400 ? QTime(0, 0).addSecs(seconds) : QTime();
}

int Digits(const unsigned char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

}  // namespace

bool DateOfValue(sqlite3_value* v, QDate* date, QTime* time) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      const double serial = sqlite3_value_double(v);
      // Serial 2958465 is 31.12.9999, so every time of that day still passes. Written as a
      // negation, the test refuses NaN too.
      if (!(serial > -657435.0 && serial < 2958466.0)) return false;
      FromSerial(serial, date, time);
      break;
    }
    case SQLITE_TEXT: {
      const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
      return DateOfText(s, date, time);
    }
    default:
      return false;
  }
  return date->isValid() && date->year() >= 100 && date->year() <= 9999;
}

bool DateOfText(QStringView text, QDate* date, QTime* time) {
  if (!ParseDateTimeText(text, date, time)) return false;
  // The parser also takes a year such as 0050. It is refused here, so that texts keep to the same
  // years as serial numbers.
  return date->isValid() && date->year() >= 100 && date->year() <= 9999;
}

QByteArray IsoText(const QDate& d, const QTime& t) {
  // Written digit by digit: a row of dates passes here for every value.
  const int year = d.year();
  if (year < 0 || year > 9999) return d.toString(Qt::ISODate).toLatin1();
  // Midnight is written like a missing time, so the same day has one stored form and compares
  // equal as text.
  const bool withTime = t.isValid() && t != QTime(0, 0);
  QByteArray out(withTime ? 19 : 10, '0');
  auto put = [&out](int at, int value, int digits) {
    // Filled from the right, so small values get their leading zeros: put(5, 3, 2) writes "03".
    for (int i = digits - 1; i >= 0; --i, value /= 10) out[at + i] = char('0' + value % 10);
  };
  put(0, year, 4);
  out[4] = '-';
  put(5, d.month(), 2);
  out[7] = '-';
  put(8, d.day(), 2);
  if (withTime) {
    out[10] = ' ';
    put(11, t.hour(), 2);
    out[13] = ':';
    put(14, t.minute(), 2);
    out[16] = ':';
    put(17, t.second(), 2);
  }
  return out;
}

}  // namespace database_detail

QString IsoDateText(const QDate& date) { return QString::fromLatin1(database_detail::IsoText(date, QTime())); }

namespace database_detail {

void DateValueFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  QDate d;
  QTime t;
  // Returning without setting a result makes the SQL value NULL.
  if (!DateOfValue(argv[0], &d, &t)) return;
  const QByteArray iso = d.toString(Qt::ISODate).toLatin1();
  // iso ends with this function, so SQLite has to take a copy of its own.
  sqlite3_result_text(ctx, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

bool StoredDate(sqlite3_stmt* st, int i, QDate* date, QTime* time) {
  *time = QTime();
  // Whatever is not text is read as a serial number. NULL reads as 0.0 and would come out as
  // 30.12.1899, so it has to be recognised before the call.
  if (sqlite3_column_type(st, i) != SQLITE_TEXT) {
    FromSerial(sqlite3_column_double(st, i), date, time);
    return date->isValid();
  }
  const auto* p = sqlite3_column_text(st, i);
  const int n = sqlite3_column_bytes(st, i);
  // The length is tested first because the fixed positions below rely on it: 10 characters for a
  // date, 19 with a time.
  if ((n == 10 || n == 19) && p[4] == '-' && p[7] == '-') {  // the stored form, quickly
    *date = QDate(Digits(p, 4), Digits(p + 5, 2), Digits(p + 8, 2));
    if (date->isValid() && n == 10) return true;
    if (date->isValid() && p[10] == ' ' && p[13] == ':' && p[16] == ':') {
      *time = QTime(Digits(p + 11, 2), Digits(p + 14, 2), Digits(p + 17, 2));
      if (time->isValid()) return true;
    }
  }
  // Other spellings, such as "5.3.2024" or a "T" before the time, take the slower parser. The year
  // limits of DateOfText do not apply here.
  return ParseDateTimeText(QString::fromUtf8(reinterpret_cast<const char*>(p), n), date, time);
}

QVariant DateVariant(sqlite3_stmt* st, int i) {
  QDate d;
  QTime t;
  // Text that cannot be read as a date is handed on as it stands instead of being lost.
  if (!StoredDate(st, i, &d, &t)) return ColumnText(st, i);
  return t.isValid() ? QVariant(QDateTime(d, t)) : QVariant(d);
}

}  // namespace database_detail

QDate ParseJetDate(const QString& text) {
  QDate d;
  QTime t;
  // No upper limit is needed, since the parser reads four digits of a year at most. A time in the
  // text is checked, then dropped.
  return database_detail::ParseDateTimeText(text, &d, &t) && d.year() >= 100 ? d : QDate();
}

}  // namespace platform
