#pragma once

// What the database engine's source files share, inside the engine only.

#include "platform/database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <functional>
#include <string_view>

class QCollator;
struct sqlite3_context;
struct sqlite3_value;

namespace platform::database_detail {

// ---------------------------------------------------------------------------
// Statement texts and the engine's DDL (dbddl.cpp).

// Statement kinds, read from the first words of a statement.
enum class Kind { Select, Insert, Update, Delete, With, CreateTable, CreateIndex, CreateOther, Alter, Drop, Other };
Kind KindOf(QStringView sql);

// The engine's column type for a declaration ("LONG", "TEXT(64)", "BIT");
// maxLength, when given, gets a text's limit (255 when none is declared), else 0.
// limitFits, when given, is false for a limit beyond what an int holds.
JetType TypeOfDeclaration(std::string_view decl, int* maxLength, bool* limitFits = nullptr);

// True when SQLite gives a column of this declaration TEXT affinity: a text
// written to it is stored as it is.
bool HasTextAffinity(std::string_view decl);

// CREATE TABLE and ALTER TABLE ... ADD in the engine's types, made SQLite's.
QString TranslateCreateTable(const QString& sql);
QString TranslateAlterTable(const QString& sql);

// ---------------------------------------------------------------------------
// The German case-insensitive collation that stands in for NOCASE
// (dbcollation.cpp).

// UTF-8 decoding for the collation and LIKE (no allocation for short texts).
template <typename Put>
void DecodeUtf8(const unsigned char* s, int n, Put&& put) {
  int i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      put(char32_t(c));
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      put(char32_t(0xFFFD));
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      put(char32_t(0xFFFD));
      ++i;
      continue;
    }
    put(cp);
    i += extra + 1;
  }
}

// The German, case-insensitive order of text. One collator for the process:
// building one is expensive.
const QCollator& GermanCollator();

// The NOCASE comparison; arg is GermanCollator().
int GermanCompare(void* arg, int n1, const void* p1, int n2, const void* p2);

// ---------------------------------------------------------------------------
// like(pattern, text[, escape]) with the engine's wildcards: * ? # [abc]
// [a-z] [!abc]; % and _ are ordinary characters. Case is ignored, umlauts
// included (dblike.cpp).
void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// ---------------------------------------------------------------------------
// Dates (dbdates.cpp).

// Reads a date value of any storage class; false when it is no date the
// engine holds (years 100 to 9999).
bool DateOfValue(sqlite3_value* v, QDate* date, QTime* time);
// The same for a value stored as text.
bool DateOfText(QStringView text, QDate* date, QTime* time);

// A date as it is stored: "yyyy-mm-dd", and " hh:mm:ss" for a time other than midnight.
QByteArray IsoText(const QDate& d, const QTime& t);

// DateValue(text): the date alone, ISO text; null when the text is no date.
void DateValueFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// A stored date (not null); false when the stored value is no date.
bool StoredDate(sqlite3_stmt* st, int i, QDate* date, QTime* time);

// A stored date as a value: QDate, or QDateTime with a time part; the text
// itself when it is no date.
QVariant DateVariant(sqlite3_stmt* st, int i);

// ---------------------------------------------------------------------------
// Reading a statement's columns (recordset.cpp).

// A column's text, read as UTF-8.
QString ColumnText(sqlite3_stmt* st, int i);

// ---------------------------------------------------------------------------
// The engine's errors in its own words (dberrors.cpp).

// A name as the descriptions quote it: 'name'.
QString Quoted(const QString& name);
DbError FileNotFound(const QString& path);
DbError NotADatabase(const QString& path);
DbError CannotOpen(const QString& path);
DbError AlreadyInUse(const QString& path);
DbError ObjectClosed();
const DbError& NoTransaction();  // commit or rollback without a transaction
DbError NoCurrentRecord();
DbError NotSupported();
DbError ItemNotFound();
// A NUL inside a statement or a value written into one.
DbError NulInStatement();
// A bad value (3163, 3349, 3315, 3314, else 3464) in a field named 'TABLE.Column'.
DbError FieldError(int number, const QString& field);
// A failure of SQLite (its extended result code and message) while running sql.
DbError Translate(int rc, const QString& msg, const QString& sql, const QString& path);
// The same; sql is asked for only by the failures whose words name the statement.
DbError Translate(int rc, const QString& msg, const std::function<QString()>& sql, const QString& path);

}  // namespace platform::database_detail
