// Jet's DDL made SQLite's: statement kinds, declared column types, CREATE and ALTER TABLE.

#include "platform/dbinternal.h"

#include <QRegularExpression>
#include <initializer_list>
#include <limits>

namespace platform::database_detail {

// ---------------------------------------------------------------------------
// Statement kinds, read from the first words of a statement.

namespace {

// Letters of any script count, so an unquoted name with umlauts is one word.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Position after blanks and comments from i on.
qsizetype SkipFiller(QStringView s, qsizetype i) {
  const qsizetype n = s.size();
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
      while (i < n && s[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
      const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else {
      break;
    }
  }
  return i;
}

// The next word from i on (after filler), upper case; i moves past it.
QString NextWord(QStringView s, qsizetype& i) {
  i = SkipFiller(s, i);
  const qsizetype start = i;
  while (i < s.size() && IsWordChar(s[i])) ++i;
  // Empty when something other than a word comes next, a quoted name for instance; i then stays in
  // front of it.
  return s.mid(start, i - start).toString().toUpper();
}

}  // namespace

Kind KindOf(QStringView sql) {
  qsizetype i = 0;
  const QString first = NextWord(sql, i);
  if (first == QLatin1String("SELECT")) return Kind::Select;
  if (first == QLatin1String("INSERT") || first == QLatin1String("REPLACE")) return Kind::Insert;
  if (first == QLatin1String("UPDATE")) return Kind::Update;
  if (first == QLatin1String("DELETE")) return Kind::Delete;
  // Only the first word counts, so a WITH that leads into an INSERT is still With, and runPrepared
  // refuses it.
  if (first == QLatin1String("WITH")) return Kind::With;
  if (first == QLatin1String("ALTER")) return Kind::Alter;
  if (first == QLatin1String("DROP")) return Kind::Drop;
  if (first == QLatin1String("CREATE")) {
    QString w = NextWord(sql, i);
    // These words may stand before the object's own: CREATE UNIQUE INDEX is CreateIndex, CREATE
    // VIRTUAL TABLE is CreateTable. Views and triggers end as CreateOther.
    while (w == QLatin1String("TEMP") || w == QLatin1String("TEMPORARY") || w == QLatin1String("UNIQUE") ||
           w == QLatin1String("VIRTUAL"))
      w = NextWord(sql, i);
    if (w == QLatin1String("TABLE")) return Kind::CreateTable;
    if (w == QLatin1String("INDEX")) return Kind::CreateIndex;
    return Kind::CreateOther;
  }
  return Kind::Other;
}

// ---------------------------------------------------------------------------
// Declared types.

JetType TypeOfDeclaration(std::string_view decl, int* maxLength, bool* limitFits) {
  if (maxLength) *maxLength = 0;
  if (limitFits) *limitFits = true;
  char base[32];
  size_t n = 0;
  size_t i = 0;
  while (i < decl.size() && decl[i] == ' ') ++i;
  // Blanks are dropped and letters raised, so "long text" is looked up as LONGTEXT. The buffer
  // holds 31 characters, more than the longest name compared below; a longer declaration is cut
  // and matches none of them.
  for (; i < decl.size() && decl[i] != '(' && n + 1 < sizeof base; ++i) {
    const char c = decl[i];
    if (c == ' ') continue;
    base[n++] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  const std::string_view b(base, n);
  int length = 0;
  bool fits = true;
  if (i < decl.size() && decl[i] == '(') {
    for (++i; i < decl.size() && decl[i] == ' '; ++i) {
    }
    constexpr int kLargest = std::numeric_limits<int>::max();
    for (; i < decl.size() && decl[i] >= '0' && decl[i] <= '9'; ++i) {
      const int digit = decl[i] - '0';
      // Tests before multiplying, since overflow of an int is undefined. 2147483647 still fits:
      // 214748364 is not above (2147483647 - 7) / 10. With a last digit of 8 the bound is
      // 214748363, and the number no longer fits. From then on length stays where it was.
      if (length > (kLargest - digit) / 10) fits = false;
      if (fits) length = length * 10 + digit;
    }
  }
  auto any = [&b](std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
      if (b == name) return true;
    return false;
  };
  if (any({"LONG", "INTEGER", "INT", "INTEGER4", "COUNTER", "AUTOINCREMENT"})) return JetType::Long;
  if (any({"BYTE", "INTEGER1", "TINYINT"})) return JetType::Byte;
  if (any({"TEXT", "VARCHAR", "CHAR", "CHARACTER", "NVARCHAR", "NCHAR", "ALPHANUMERIC"})) {
    // Reported for Text alone; for other types limitFits stays true whatever number stands in the
    // parentheses.
    if (limitFits) *limitFits = fits;
    // Without a length, or with 0, a text column holds 255 characters: both TEXT and TEXT(0) give
    // 255, TEXT(50) gives 50.
    if (maxLength) *maxLength = length > 0 ? length : 255;
    return JetType::Text;
  }
  if (any({"LONGTEXT", "MEMO", "NOTE", "LONGCHAR", "NTEXT"})) return JetType::Memo;
  if (any({"BIT", "YESNO", "BOOLEAN", "LOGICAL", "LOGICAL1"})) return JetType::Bit;
  if (any({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) return JetType::DateTime;
  return JetType::Other;
}

bool HasTextAffinity(std::string_view decl) {
  // SQLite's rule: INT first, then CHAR, CLOB or TEXT anywhere in the name.
  auto contains = [&decl](std::string_view word) {
    // Adding the word's size on the left avoids subtracting from an unsigned size, which would
    // wrap for a declaration shorter than the word.
    for (size_t i = 0; i + word.size() <= decl.size(); ++i) {
      size_t k = 0;
      while (k < word.size() && (decl[i + k] & ~0x20) == word[k]) ++k;
      if (k == word.size()) return true;
    }
    return false;
  };
  // INT has to be asked first, because it wins over the others: CHARINT has integer affinity in
  // SQLite.
  if (contains("INT")) return false;
  // ALPHANUMERIC contains none of these words and gives false, although TypeOfDeclaration reads it
  // as Text. The two answers are therefore needed separately, as in valuesFit.
  return contains("CHAR") || contains("CLOB") || contains("TEXT");
}

namespace {

// The engine's DDL: text columns get the case-insensitive collation, MEMO
// becomes a type SQLite gives text affinity.
QString TranslateColumn(QStringView def) {
  qsizetype i = SkipFiller(def, 0);
  const qsizetype n = def.size();
  // the column name
  if (i < n && (def[i] == QLatin1Char('"') || def[i] == QLatin1Char('[') || def[i] == QLatin1Char('`'))) {
    // A bracketed name closes with the other bracket, the other quotes with themselves. The name
    // is passed over as a whole, so a blank or a type word inside it is not taken for the type.
    const QChar close = def[i] == QLatin1Char('[') ? QLatin1Char(']') : def[i];
    for (++i; i < n && def[i] != close; ++i) {
    }
    if (i < n) ++i;
  } else {
    while (i < n && IsWordChar(def[i])) ++i;
  }
  const qsizetype typeStart = SkipFiller(def, i);
  qsizetype typeEnd = typeStart;
  while (typeEnd < n && IsWordChar(def[typeEnd])) ++typeEnd;
  // A column without a type is left as written.
  if (typeEnd == typeStart) return def.toString();
  const QString type = def.mid(typeStart, typeEnd - typeStart).toString().toUpper();
  qsizetype afterType = typeEnd;
  // Blanks or a comment may stand between the type and its length, so "TEXT (50)" keeps its 50 and
  // the collation goes after the closing parenthesis.
  const qsizetype paren = SkipFiller(def, typeEnd);
  if (paren < n && def[paren] == QLatin1Char('(')) {
    const qsizetype close = def.indexOf(QLatin1Char(')'), paren);
    if (close > 0) afterType = close + 1;
  }
  const bool memo = type == QLatin1String("MEMO") || type == QLatin1String("NOTE") || type == QLatin1String("LONGCHAR");
  // Together these are the names that TypeOfDeclaration reads as Text or Memo. A name added there
  // has to be added here too, or its columns compare without the German order.
  const bool text =
      memo || type == QLatin1String("TEXT") || type == QLatin1String("LONGTEXT") || type == QLatin1String("VARCHAR") ||
      type == QLatin1String("CHAR") || type == QLatin1String("CHARACTER") || type == QLatin1String("NVARCHAR") ||
      type == QLatin1String("NCHAR") || type == QLatin1String("NTEXT") || type == QLatin1String("ALPHANUMERIC");
  if (!text) return def.toString();
  const QStringView rest = def.mid(afterType);
  static const QRegularExpression collate(QStringLiteral("\\bCOLLATE\\b"), QRegularExpression::CaseInsensitiveOption);
  QString out = def.left(typeStart).toString();
  // MEMO contains none of the words SQLite looks for and would get numeric affinity, which turns
  // '007' into 7. A length given with a memo type is dropped.
  out += memo ? QStringLiteral("LONGTEXT") : def.mid(typeStart, afterType - typeStart).toString();
  // A collation the statement names itself is kept. Otherwise "Notiz MEMO NOT NULL" becomes "Notiz
  // LONGTEXT COLLATE NOCASE NOT NULL".
  if (!collate.match(rest).hasMatch()) out += QStringLiteral(" COLLATE NOCASE");
  out += rest;
  return out;
}

bool StartsWithWord(QStringView part, const char* word) {
  qsizetype i = 0;
  // The word has to be given in upper case, as NextWord returns it. Whole words are compared, so a
  // column named CHECKED is not taken for CHECK, nor is a quoted "check".
  return NextWord(part, i) == QLatin1String(word);
}

}  // namespace

QString TranslateCreateTable(const QString& sql) {
  // the column list: the first parenthesis outside quotes and its match
  qsizetype open = -1;
  // Null outside quotes, otherwise the character that ends them. A doubled quote closes and opens
  // again at once, which comes to the same.
  QChar quote;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      quote = c;
    } else if (c == QLatin1Char('[')) {
      quote = QLatin1Char(']');
    } else if (c == QLatin1Char('(')) {
      open = i;
      break;
    }
  }
  if (open < 0) return sql;
  QString out = sql.left(open + 1);
  // Counts parentheses inside the column list, so that the comma in DECIMAL(10,2) does not split a
  // column.
  int depth = 0;
  qsizetype partStart = open + 1;
  quote = QChar();
  for (qsizetype i = open + 1; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      quote = c;
    } else if (c == QLatin1Char('[')) {
      quote = QLatin1Char(']');
    } else if (c == QLatin1Char('(')) {
      ++depth;
    } else if (c == QLatin1Char(')') && depth > 0) {
      --depth;
    } else if ((c == QLatin1Char(',') || c == QLatin1Char(')')) && depth == 0) {
      const QStringView part = QStringView(sql).mid(partStart, i - partStart);
      // Table constraints have no type. Read as a column, "PRIMARY KEY (a, b)" would have KEY for
      // its type.
      const bool constraint = StartsWithWord(part, "CONSTRAINT") || StartsWithWord(part, "PRIMARY") ||
                              StartsWithWord(part, "UNIQUE") || StartsWithWord(part, "CHECK") ||
                              StartsWithWord(part, "FOREIGN");
      out += constraint ? part.toString() : TranslateColumn(part);
      out += c;
      partStart = i + 1;
      if (c == QLatin1Char(')')) {
        // What follows the list, such as WITHOUT ROWID, is copied unchanged.
        out += QStringView(sql).mid(i + 1);
        return out;
      }
    }
  }
  return sql;  // unbalanced: let SQLite report it
}

QString TranslateAlterTable(const QString& sql) {
  // Three groups: everything up to the column, its definition, and the closing blanks and
  // semicolon. The middle one is lazy, so the semicolon falls to the last and stays out of
  // TranslateColumn.
  static const QRegularExpression add(
      QStringLiteral("^(\\s*ALTER\\s+TABLE\\s+(?:\"[^\"]*\"|\\[[^\\]]*\\]|`[^`]*`|[\\w.]+)\\s+ADD\\s+(?:COLUMN\\s+)?)"
                     "(.*?)(\\s*;?\\s*)$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = add.match(sql);
  // Other forms of ALTER TABLE, a RENAME for instance, go to SQLite as written. "ALTER TABLE t ADD
  // n MEMO;" becomes "ALTER TABLE t ADD n LONGTEXT COLLATE NOCASE;".
  if (!m.hasMatch() || StartsWithWord(m.capturedView(2), "CONSTRAINT")) return sql;
  return m.captured(1) + TranslateColumn(m.capturedView(2)) + m.captured(3);
}

}  // namespace platform::database_detail
