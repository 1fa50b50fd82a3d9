// The engine's errors in Jet's numbers and words, and SQLite's failures mapped to them.

#include "platform/dbinternal.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace platform {

// Builds the database errors callers see, a number with a German description, and turns SQLite's
// failures into them. Small maker functions hold the texts, and Translate() chooses among them:
// first by result code, then, for SQLite's general error, by the wording of the message. Its
// helpers cut table, field and index names out of that message or out of the statement. The
// exception's base gets an empty string because the text lives in description_, and what()
// converts it when first asked.
DbError::DbError(int number, const QString& description)
    : std::runtime_error(std::string()), number_(number), description_(description) {}

// The UTF-8 text is made on the first call and kept in what_, so the returned pointer outlives the
// call. An empty description yields an empty string.
const char* DbError::what() const noexcept {
  if (what_.empty() && !description_.isEmpty()) {
    // The conversion allocates and may throw; leaving a noexcept function that way would end the
    // program, so a fixed literal is returned instead.
    try {
      what_ = description_.toStdString();
    } catch (...) {
      return "DbError";
    }
  }
  return what_.c_str();
}

namespace database_detail {

// ---------------------------------------------------------------------------
// Texts of the engine's errors.

QString Quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

// Hands out a reference to a static that lives until the process ends, while the other makers here
// return a new object by value.
const DbError& NoTransaction() {
  // Made once: every change inside a transaction names it as the reason it could be lost.
  static const DbError error(dberr::kNoTransaction, QStringLiteral("Sie haben versucht, eine Transaktion zu "
                                                                   "übernehmen oder rückgängig zu machen, ohne "
                                                                   "zuvor eine zu beginnen."));
  return error;
}
DbError FileNotFound(const QString& path) {
  return DbError(dberr::kFileNotFound, QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(Quoted(path)));
}
DbError NotADatabase(const QString& path) {
  return DbError(dberr::kNotADatabase, QStringLiteral("Nicht erkanntes Datenbankformat %1.").arg(Quoted(path)));
}
DbError CannotOpen(const QString& path) {
  return DbError(dberr::kCannotOpen,
                 QStringLiteral("Die Datei %1 kann nicht geöffnet werden. Sie wird bereits exklusiv von einem anderen "
                                "Benutzer verwendet, oder Sie benötigen eine Berechtigung, um ihre Daten anzuzeigen "
                                "und zu schreiben.")
                     .arg(Quoted(path)));
}
DbError AlreadyInUse(const QString& path) {
  return DbError(dberr::kAlreadyOpen,
                 QStringLiteral("Die Datei %1 konnte nicht verwendet werden; sie wird bereits verwendet oder ist "
                                "exklusiv geöffnet.")
                     .arg(Quoted(path)));
}

DbError ObjectClosed() {
  return DbError(dberr::kObjectClosed, QStringLiteral("Objekt ungültig oder nicht mehr festgelegt."));
}
DbError NoCurrentRecord() { return DbError(dberr::kNoCurrentRecord, QStringLiteral("Kein aktueller Datensatz.")); }
DbError NotSupported() {
  return DbError(dberr::kNotSupported, QStringLiteral("Der Vorgang wird für diesen Objekttyp nicht unterstützt."));
}
DbError ItemNotFound() {
  return DbError(dberr::kUnknownField, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
}
DbError NulInStatement() {
  return DbError(dberr::kNulCharacter, QStringLiteral("Ungültiges Zeichen in der SQL-Anweisung: Sie enthält ein "
                                                      "Nullzeichen (Zeichencode 0)."));
}

// Keeps the number for the four cases with their own text; a number not listed comes back as
// kTypeMismatch. The overflow and mismatch texts don't name the field, so QueryDef::setParameter()
// can pass an empty one.
DbError FieldError(int number, const QString& field) {
  switch (number) {
    case dberr::kTextTooLong:
      return DbError(number, QStringLiteral("Das Feld %1 ist zu klein für die Datenmenge, die Sie hinzufügen möchten. "
                                            "Versuchen Sie, weniger Daten einzufügen.")
                                 .arg(Quoted(field)));
    case dberr::kNumericOverflow:
      return DbError(number, QStringLiteral("Numerischer Feldüberlauf."));
    case dberr::kZeroLength:
      return DbError(number, QStringLiteral("Feld %1 kann keine Zeichenfolge der Länge Null sein.").arg(Quoted(field)));
    case dberr::kRequired:
      return DbError(number, QStringLiteral("Sie müssen einen Wert in das Feld %1 eingeben.").arg(Quoted(field)));
    case dberr::kTypeMismatch:
    default:
      return DbError(dberr::kTypeMismatch, QStringLiteral("Datentypen in Kriterienausdruck unverträglich."));
  }
}

// ---------------------------------------------------------------------------
// Mapping of SQLite's failures.

namespace {

// An empty result means that the prefix is absent or that nothing follows it; Translate() relies
// on this to go on to its next test.
QString AfterPrefix(const QString& msg, QLatin1String prefix) {
  return msg.startsWith(prefix) ? msg.mid(prefix.size()) : QString();
}

// Cuts the five characters of "main.", so "main.Kunden" becomes "Kunden"; a name with another
// schema stays whole.
QString StripSchema(QString name) {
  if (name.startsWith(QLatin1String("main."))) name = name.mid(5);
  return name;
}

// The table of "CREATE INDEX x ON t (...)".
QString IndexTableOf(const QString& sql) {
  // Takes the first name after the word ON, in double quotes, brackets, backticks or bare: "CREATE
  // INDEX x ON [Kunden] (Ort)" captures "[Kunden]". Being static, the expression is compiled once.
  static const QRegularExpression on(QStringLiteral("\\bON\\s+(\"[^\"]*\"|\\[[^\\]]*\\]|`[^`]*`|[\\w.]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = on.match(sql);
  if (!m.hasMatch()) return QString();
  QString t = m.captured(1);
  // The quoted alternatives match only with their closing mark, so dropping the first and last
  // character leaves the bare name.
  if (t.size() >= 2 && (t[0] == QLatin1Char('"') || t[0] == QLatin1Char('[') || t[0] == QLatin1Char('`')))
    t = t.mid(1, t.size() - 2);
  return StripSchema(t);
}

}  // namespace

// The lambda borrows sql by reference, which holds because the inner call uses it only before
// returning.
DbError Translate(int rc, const QString& msg, const QString& sql, const QString& path) {
  return Translate(rc, msg, [&sql] { return sql; }, path);
}

// The order matters: codes that speak for themselves come first, then constraints by extended
// code, and message texts are compared only for SQLITE_ERROR, which SQLite uses for many unlike
// failures. What matches nothing reaches the last line with SQLite's own message.
DbError Translate(int rc, const QString& msg, const std::function<QString()>& sqlText, const QString& path) {
  // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xFF gives 19, SQLITE_CONSTRAINT.
  const int primary = rc & 0xFF;
  // A lock that a change meets; while the file is opened it is another
  // user's (3045), and a refused write a missing right (3051): see connect.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return DbError(dberr::kLocked, QStringLiteral("Aktualisieren nicht möglich; momentan gesperrt."));
  if (primary == SQLITE_FULL)
    return DbError(dberr::kDiskFull, QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger."));
  if (primary == SQLITE_IOERR) return DbError(dberr::kDiskError, QStringLiteral("Datenträger- oder Netzwerkfehler."));
  // A damaged file is reported like one that is no database at all.
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return NotADatabase(path);
  if (primary == SQLITE_READONLY)
    return DbError(dberr::kReadOnly, QStringLiteral("Aktualisieren nicht möglich. Datenbank oder Objekt ist "
                                                    "schreibgeschützt."));
  if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) return CannotOpen(path);
  if (primary == SQLITE_CONSTRAINT) {
    // Switches on the full rc, as the primary code doesn't tell which constraint failed. With a
    // plain SQLITE_CONSTRAINT no case fits and the general error results.
    switch (rc) {
      case SQLITE_CONSTRAINT_UNIQUE:
      case SQLITE_CONSTRAINT_PRIMARYKEY:
        return DbError(dberr::kDuplicateKey,
                       QStringLiteral("Die von Ihnen vorgenommenen Änderungen an der Tabelle konnten nicht vorgenommen "
                                      "werden, da der Index, der Primärschlüssel oder die Beziehung mehrfach "
                                      "vorkommende Werte enthalten würde. Ändern Sie die Daten in den Feldern, die "
                                      "gleiche Daten enthalten, entfernen Sie den Index, oder definieren Sie den "
                                      "Index neu, damit doppelte Einträge möglich sind, und versuchen Sie es erneut."));
      case SQLITE_CONSTRAINT_NOTNULL:
        // "NOT NULL constraint failed: Kunden.Ort" names the field as 'Kunden.Ort'.
        return FieldError(dberr::kRequired, AfterPrefix(msg, QLatin1String("NOT NULL constraint failed: ")));
      case SQLITE_CONSTRAINT_CHECK: {
        const QString name = AfterPrefix(msg, QLatin1String("CHECK constraint failed: "));
        // A failed check whose name has the form word.word, such as "Kunden.Ort", counts as a
        // field that refuses empty text; another name counts as a validation rule. Naming a
        // different kind of check in that form would give it the wrong error.
        static const QRegularExpression field(QStringLiteral("^\\w+\\.\\w+$"));
        if (field.match(name).hasMatch()) return FieldError(dberr::kZeroLength, name);
        return DbError(dberr::kValidationRule,
                       QStringLiteral("Einer oder mehrere Werte werden durch die Gültigkeitsregel %1 verhindert.")
                           .arg(Quoted(name)));
      }
      case SQLITE_CONSTRAINT_FOREIGNKEY:
        return DbError(dberr::kRelatedRecordRequired,
                       QStringLiteral("Sie können keinen Datensatz hinzufügen oder ändern, da ein in Beziehung "
                                      "stehender Datensatz benötigt wird."));
      default:
        break;
    }
  }
  if (primary == SQLITE_ERROR) {
    // SQLite puts "syntax error" at the end, as in: near "FORM": syntax error. Hence contains()
    // here, while the other two wordings open the message.
    if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("incomplete input")) ||
        msg.startsWith(QLatin1String("unrecognized token"))) {
      // The statement is fetched only now, since its kind selects the error and the default case
      // quotes it whole.
      const QString sql = sqlText();
      switch (KindOf(sql)) {
        case Kind::Update:
          return DbError(dberr::kSyntaxUpdate, QStringLiteral("Syntaxfehler in UPDATE-Anweisung."));
        case Kind::Insert:
          return DbError(dberr::kSyntaxInsert, QStringLiteral("Syntaxfehler in der INSERT INTO-Anweisung."));
        case Kind::CreateTable:
          return DbError(dberr::kSyntaxCreateTable, QStringLiteral("Syntaxfehler in der CREATE TABLE-Anweisung."));
        default:
          return DbError(dberr::kSyntaxExpression,
                         QStringLiteral("Syntaxfehler (fehlender Operator) in Abfrageausdruck %1.").arg(Quoted(sql)));
      }
    }
    QString arg;
    // arg is assigned inside the condition and reused by the tests below; each overwrites it, so a
    // failed test leaves nothing behind.
    if (!(arg = AfterPrefix(msg, QLatin1String("no such table: "))).isEmpty())
      return DbError(dberr::kUnknownTable,
                     QStringLiteral("Die Eingabetabelle oder Abfrage %1 wurde nicht gefunden. Stellen Sie sicher, "
                                    "dass sie existiert und ihr Name richtig geschrieben ist.")
                         .arg(Quoted(StripSchema(arg))));
    // Jet takes a name it can't resolve for a parameter without a value, so an unknown column is
    // reported as a missing parameter.
    if (msg.startsWith(QLatin1String("no such column: ")))
      return DbError(dberr::kTooFewParameters, QStringLiteral("Zu wenige Parameter. 1 erwartet."));
    if (!(arg = AfterPrefix(msg, QLatin1String("ambiguous column name: "))).isEmpty())
      return DbError(dberr::kAmbiguousField,
                     QStringLiteral("Das angegebene Feld %1 könnte sich auf mehrere Tabellen beziehen, die im "
                                    "FROM-Abschnitt Ihrer SQL-Anweisung aufgeführt sind.")
                         .arg(Quoted(arg)));
    if (!(arg = AfterPrefix(msg, QLatin1String("no such function: "))).isEmpty())
      return DbError(dberr::kUndefinedFunction,
                     QStringLiteral("Undefinierte Funktion %1 in Ausdruck.").arg(Quoted(arg)));
    // These patterns are anchored at both ends, so a longer message that merely contains such
    // words is not taken for one of them.
    static const QRegularExpression tableExists(QStringLiteral("^table (\\S+) already exists$"));
    static const QRegularExpression indexExists(QStringLiteral("^index (\\S+) already exists$"));
    static const QRegularExpression noColumn(QStringLiteral("^table \\S+ has no column named (\\S+)$"));
    // SQLite has two wordings: "3 values for 2 columns" when the INSERT lists its columns, and
    // "table Kunden has 4 columns but 3 values were supplied" when it doesn't.
    static const QRegularExpression valueCount(
        QStringLiteral("^(\\d+ values for \\d+ columns|table \\S+ has \\d+ columns but \\d+ values were supplied)$"));
    QRegularExpressionMatch m;
    if ((m = tableExists.match(msg)).hasMatch())
      return DbError(dberr::kTableExists,
                     QStringLiteral("Tabelle %1 ist bereits vorhanden.").arg(Quoted(StripSchema(m.captured(1)))));
    if ((m = indexExists.match(msg)).hasMatch()) {
      const QString index = StripSchema(m.captured(1));
      // SQLite's message names just the index, so the table has to come from the statement; if
      // none is found there, the shorter text is used.
      const QString table = IndexTableOf(sqlText());
      if (table.isEmpty())
        return DbError(dberr::kIndexExists,
                       QStringLiteral("Es gibt bereits einen Index namens %1.").arg(Quoted(index)));
      // Both names go into one arg() call, so a "%2" inside the table's name is not taken for a
      // placeholder.
      return DbError(dberr::kIndexExists,
                     QStringLiteral("Tabelle %1 hat bereits einen Index namens %2.").arg(Quoted(table), Quoted(index)));
    }
    if ((m = noColumn.match(msg)).hasMatch())
      return DbError(dberr::kInsertUnknownField,
                     QStringLiteral("Die INSERT INTO-Anweisung enthält den folgenden unbekannten Feldnamen: %1. "
                                    "Stellen Sie sicher, dass Sie den Namen richtig eingegeben haben, und wiederholen "
                                    "Sie den Vorgang.")
                         .arg(Quoted(m.captured(1))));
    if (valueCount.match(msg).hasMatch())
      return DbError(dberr::kValueCountMismatch,
                     QStringLiteral("Anzahl der Abfragewerte und Anzahl der Zielfelder sind nicht identisch."));
  }
  // The code, extended part included, appears in the text only when SQLite gave no message.
  return DbError(dberr::kEngine, msg.isEmpty() ? QStringLiteral("Unbekannter Fehler (%1).").arg(rc) : msg);
}

}  // namespace database_detail
}  // namespace platform
