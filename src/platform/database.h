#pragma once

// The database engine: SQLite files that behave the way the program's SQL
// expects (error numbers with German descriptions, declared column types,
// German case-insensitive text order, LIKE with "*", "?", "#" and "[...]",
// one statement per execution, exclusive use of a file).

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

namespace database_detail {
enum class Kind;
}

// Error numbers the program tests for.
namespace dberr {
constexpr int kDuplicateKey = 3022;  // unique index or key violated
constexpr int kFileNotFound = 3024;
constexpr int kInvalidPath = 3044;
constexpr int kAlreadyOpen = 3045;  // file opened exclusively elsewhere
constexpr int kCannotOpen = 3051;   // no rights / read-only
constexpr int kDiskFull = 3026;
constexpr int kDiskError = 3043;  // the disk (or the network under it) failed
constexpr int kLocked = 3218;     // a change met a lock
constexpr int kTableExists = 3010;
constexpr int kUnknownTable = 3078;
constexpr int kUnknownField = 3265;  // no field of that name in a record set
constexpr int kNoCurrentRecord = 3021;
constexpr int kTooFewParameters = 3061;  // unknown column name in a statement
constexpr int kSyntaxExpression = 3075;
constexpr int kSyntaxInsert = 3134;
constexpr int kSyntaxUpdate = 3144;
constexpr int kSyntaxCreateTable = 3290;
constexpr int kTrailingCharacters = 3142;  // more than one statement
constexpr int kTextTooLong = 3163;
constexpr int kRequired = 3314;    // null in a required field
constexpr int kZeroLength = 3315;  // empty text where the field forbids it
constexpr int kNumericOverflow = 3349;
constexpr int kIndexExists = 3375;
constexpr int kNotADatabase = 3343;
constexpr int kTypeMismatch = 3464;
constexpr int kObjectClosed = 3420;   // object invalid or no longer set
constexpr int kNotSupported = 3251;   // e.g. moving backwards in a forward-only record set
constexpr int kNoTransaction = 3034;  // commit or rollback without a transaction
constexpr int kSelectNotExecutable = 3065;
constexpr int kInvalidStatement = 3129;  // empty statement
constexpr int kNulCharacter = 3999;      // a NUL inside a statement (a number of our own)
constexpr int kDatabaseExists = 3204;
constexpr int kReadOnly = 3027;
constexpr int kAmbiguousField = 3079;
constexpr int kUndefinedFunction = 3085;
constexpr int kInsertUnknownField = 3127;
constexpr int kRelatedRecordRequired = 3201;
constexpr int kValidationRule = 3317;  // a CHECK that does not name a field
constexpr int kValueCountMismatch = 3346;
constexpr int kInvalidOperation = 3219;  // e.g. a record set on a statement that changes data
constexpr int kEngine = 3000;            // anything else
}  // namespace dberr

// One failure of the engine: its number and its German description.
class DbError : public std::runtime_error {
 public:
  DbError(int number, const QString& description);
  int number() const { return number_; }
  const QString& description() const { return description_; }
  // The description in UTF-8, made when first asked for: a run of records
  // may meet many an error that nobody reads this way.
  const char* what() const noexcept override;

 private:
  int number_;
  QString description_;
  mutable std::string what_;
};

// Column types as the schema declares them.
enum class JetType { Long, Byte, Text, Memo, Bit, DateTime, Other };

class Database;
class QueryDef;

// A statement that changes data (INSERT, UPDATE or DELETE), prepared once and
// run many times with new values: a long run of records pays for reading the
// statement's text once, not per record. Each run does exactly what
// execute() does with the same text and the values written in as literals:
// the same checks of the values against their declared types, the same
// error numbers and descriptions, the same atomicity and the same rule for
// a lost transaction. The text holds a "?" for each value; the values are
// bound by their place, from 1, and a run takes the values bound last. The
// text is prepared at the first run, so a text the engine refuses fails
// every run, as execute would.
class PreparedChange {
 public:
  ~PreparedChange();
  PreparedChange(const PreparedChange&) = delete;
  PreparedChange& operator=(const PreparedChange&) = delete;

  void bind(int index, qint64 number);
  void bind(int index, const QString& text);
  // Runs the statement with the values bound; returns the rows changed.
  // Throws DbError as execute does.
  int run();
  // The same without throwing: false with the error in *error, else the
  // rows changed in *changed.
  bool tryRun(int* changed, DbError* error);
  // The statement as execute would have been given it: each "?" replaced by
  // its value as a literal (a text in single quotes with its single quotes
  // doubled, a number in decimal digits). Built when asked for, for the log.
  QString textWithValues() const;
  const QString& text() const { return sql_; }
  // False once its database is closed; a run then fails with 3420.
  bool isOpen() const { return db_ != nullptr; }

 private:
  friend class Database;
  PreparedChange(Database* db, const QString& sql);
  void detach();  // finalizes the statement and drops the link to the database
  struct Value {
    bool isText = false;
    qint64 number = 0;
    QString text;
    QByteArray utf8;
    // The form the row checks would store it in, for a run that needs none.
    qint64 storedNumber = 0;
    QByteArray storedText;
  };

  Database* db_;
  QString sql_;
  QByteArray utf8_;
  database_detail::Kind kind_;
  sqlite3_stmt* stmt_ = nullptr;
  std::vector<Value> values_;  // by place, from 1 at 0
  // A change of values in named columns: the table (an index into the
  // database's tables, -1 for any other statement) and each value's column
  // (-1 for a value that is not written), as found for the schema
  // generation given.
  int columnsGeneration_ = -1;
  int table_ = -1;
  std::vector<int> valueColumns_;
};

// A read query's rows. A snapshot holds every row and moves freely; a
// forward-only record set moves only forwards. Values come typed: numbers as
// int (or qlonglong/double), text as QString, yes/no as bool, dates as QDate
// (QDateTime when a time is stored), null as an invalid QVariant.
class Recordset {
 public:
  enum class Type { Snapshot, ForwardOnly };

  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  bool eof() const;
  bool bof() const;
  // Number of records reached so far; for a snapshot always all of them.
  int recordCount() const;
  // 0-based position of the current record; -1 at BOF/EOF.
  int absolutePosition() const;

  void moveFirst();  // snapshot only
  void moveLast();   // snapshot only (forward-only: reads to the end)
  void moveNext();
  void movePrevious();  // snapshot only

  int fieldCount() const;
  QString fieldName(int index) const;
  // Throws DbError 3021 without a current record, 3265 for a bad index/name.
  QVariant value(int index) const;
  QVariant value(const QString& name) const;
  // What value(index).toString() gives, without the variant where the
  // snapshot holds the text or the whole number itself: for reading many
  // texts.
  QString text(int index) const;
  bool isNull(int index) const { return value(index).isNull(); }
  // A snapshot's text value as UTF-8 where the record set holds it, without
  // a QString made of it: for a pass over many rows that keeps few of their
  // texts. It stays valid while the record set is open. Nothing for any
  // other value (null, a number, a date). Throws as value(), and 3251 for a
  // forward-only record set.
  std::optional<QByteArrayView> textBytes(int index) const;
  // The same for a forward-only record set whose current row the statement
  // still stands on: the text where the engine holds it, valid until the
  // record set moves on or closes. Nothing for any other value (a date's
  // text included) and for a row the record set keeps itself; 3251 for a
  // snapshot. Throws as value().
  std::optional<QByteArrayView> statementTextBytes(int index) const;
  // Likewise a whole number stored as one, as value() gives it (a Long or
  // Byte as int), without the variant; nothing for any other value.
  std::optional<qint64> statementWholeNumber(int index) const;
  // Throws DbError 3265 unless the record set has a field of each name.
  void requireFields(const QStringList& names) const;

  void close();
  bool isOpen() const { return open_; }

 private:
  friend class Database;
  friend class QueryDef;
  Recordset() = default;
  // A snapshot value, compact: numbers and dates in place, text as UTF-8 in
  // the record set's own storage; it becomes a QVariant when it is asked for.
  struct Cell {
    qint64 payload = 0;  // number, bits of a double, Julian day, or text address
    quint32 extra = 0;   // text length, or milliseconds of the day
    quint8 kind = 0;
  };
  QVariant readValue(int column) const;
  void readCell(int column, Cell& cell);
  const char* keep(const void* bytes, int n);
  static QVariant ValueOf(const Cell& cell);
  void stepForward();
  // Reads every value of the statement's row into the record set.
  void keepRow();
  // At the end of the rows or after a failure: a query's statement goes
  // back to it (returnStatement), any other one is finalized.
  void releaseStatement();
  // Keep: the row it stands on stays readable (the query is opened again);
  // Drop: the record set is closed.
  enum class Row { Keep, Drop };
  void returnStatement(Row row);
  // text() of a value on the statement's row.
  QString TextInStatement(int index) const;
  // statementWholeNumber() of a value on the statement's row.
  std::optional<qint64> WholeNumberInStatement(int index) const;
  // Throws as value() does, and 3251 unless the record set is of that type.
  void requireCurrentOf(int index, Type type) const;
  void requireOpen() const;
  int fieldIndex(const QString& name) const;
  void detach();  // drops the statement and the link to the database

  Type type_ = Type::Snapshot;
  bool open_ = false;
  QStringList names_;
  QList<JetType> types_;  // shared with the query that opened it: read by at(), never detached
  std::vector<Cell> cells_;                   // snapshot rows, one after another
  std::vector<std::unique_ptr<char[]>> texts_;  // storage of the texts, in blocks
  size_t textUsed_ = 0;                        // of the last block
  size_t textBlock_ = 0;                       // size of the last block
  std::vector<QVariant> current_;  // forward-only current row
  int rows_ = 0;                   // snapshot row count
  int pos_ = -1;                   // snapshot position
  bool bof_ = true;
  bool eof_ = true;
  bool exhausted_ = false;  // forward-only: the statement has no more rows
  int reached_ = 0;
  sqlite3_stmt* stmt_ = nullptr;  // forward-only only
  Database* db_ = nullptr;        // forward-only only, cleared when the database closes
  QueryDef* owner_ = nullptr;     // the query whose statement a forward-only opening steps
  bool rowInStatement_ = false;   // the current row's values are read from the statement when asked
};

// Reads held on one read of the file while it lives (beginReads).
class HeldReads {
 public:
  explicit HeldReads(Database& db);
  ~HeldReads();
  HeldReads(const HeldReads&) = delete;
  HeldReads& operator=(const HeldReads&) = delete;

 private:
  Database& db_;
};

// A read query prepared once and opened again and again with other values
// for its parameters (each "?" of the statement, counted from 0), as a
// QueryDef with parameters: the statement is parsed once, each opening binds
// and reads a snapshot. Its rules and errors are openRecordset's. It belongs
// to its database: once the database is closed, opening it fails (3420).
class QueryDef {
 public:
  ~QueryDef();
  QueryDef(const QueryDef&) = delete;
  QueryDef& operator=(const QueryDef&) = delete;

  const QString& sql() const { return sql_; }
  // False once its database is closed.
  bool isOpen() const { return db_ != nullptr; }
  int parameterCount() const;
  // A number (yes/no as -1/0), a text, a date (stored form) or null; the
  // value stays for every opening until it is set again. Throws DbError
  // 3265 for an index without a parameter, 3464 for any other kind of value.
  void setParameter(int index, const QVariant& value);
  // At most this many records come of an opening (the first ones); 0, as
  // when created, for all of them.
  int maxRecords() const { return maxRecords_; }
  void setMaxRecords(int n) { maxRecords_ = std::max(0, n); }
  // The rows for the values set, as a snapshot, or forward-only: then each
  // value is read from its row when it is asked for, so an opening costs
  // only what is read of it. A forward-only opening steps the query's own
  // statement: a parameter set, the next opening or the query's end ends
  // its rows (the row it stands on stays readable). Throws DbError.
  std::unique_ptr<Recordset> openRecordset(Recordset::Type type = Recordset::Type::Snapshot);

 private:
  friend class Database;
  friend class Recordset;
  QueryDef() = default;
  void detach();

  Database* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  QString sql_;
  int maxRecords_ = 0;
  // The columns' names and types, taken from the statement at the first
  // opening and handed to every record set after it.
  QStringList names_;
  QList<JetType> types_;
  Recordset* cursor_ = nullptr;  // the forward-only opening stepping the statement
};

class Database {
 public:
  // Opens an existing file for reading and writing, exclusively: a second
  // open of the same file (in this or another process) fails with 3045.
  // A missing file is not created (3024); a file that is not a database is
  // refused (3343). Opening writes nothing to the file, so a file refused
  // by the caller's checks after opening stays as it was too. Throws DbError.
  static std::unique_ptr<Database> open(const QString& path);

  // Creates a new, empty database file (build tools, tests). Throws DbError.
  static std::unique_ptr<Database> create(const QString& path);

  // The first change to an opened file: it gets its write-ahead log. The
  // first statement that changes data does it too; calling it first tells a
  // file or folder that cannot be written (3051) before anything is written.
  // Throws DbError.
  void startWriting();

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs exactly one statement; anything after it but blanks, ';' and
  // comments is refused (3142). The statement is atomic: on failure nothing
  // it changed remains. Values written must fit their declared types (3163,
  // 3464, 3349); yes/no values are stored as -1/0 and dates as ISO text.
  // CREATE TABLE takes the engine's types (TEXT(n), MEMO, ...). Throws
  // DbError. Returns the number of rows changed.
  int execute(const QString& sql);

  // A changing statement to run many times with values bound (see
  // PreparedChange). Never throws: what the engine refuses in the text fails
  // its runs, and once the database closes every run fails.
  std::unique_ptr<PreparedChange> prepareChange(const QString& sql);

  // Opens a read query; a statement that changes data is refused (3219).
  // Throws DbError.
  std::unique_ptr<Recordset> openRecordset(const QString& sql, Recordset::Type type = Recordset::Type::Snapshot);

  // Prepares a read query for openings with other parameter values; the
  // statement is refused as openRecordset refuses it. Throws DbError.
  std::unique_ptr<QueryDef> createQueryDef(const QString& sql);

  // Transactions nest: the outermost one is a transaction, inner ones are
  // savepoints. Commit or roll back in reverse order of beginning. A commit
  // that fails (a full disk) rolls back what it was to commit and throws.
  // When the engine ends the transaction by itself (a full or failing disk,
  // a trigger's ROLLBACK) it is lost: the levels stay open, and until the
  // outermost is closed every change, every new level and every commit
  // throws the error that ended it; rolling a level back closes it quietly.
  void beginTransaction();
  void commit();
  void rollback();
  int transactionDepth() const { return depth_; }

  // A run of many reads (an export's) on one read of the file, as the reads
  // of one transaction, instead of each statement beginning and ending its
  // own: from beginReads() to endReads(), which nest. Nothing is written,
  // and changes meanwhile are as without it, but a table cannot be dropped
  // or altered. Never throws: where it cannot hold the read, each statement
  // reads on its own.
  void beginReads();
  void endReads();
  bool transactionLost() const { return lost_.has_value(); }

  // All errors of the last failure, in order (the engine's error list).
  const std::vector<DbError>& errors() const { return errors_; }

  const QString& path() const { return path_; }
  void close();
  bool isOpen() const { return db_ != nullptr; }

  // Declared type and text limit of a column (limit 0 when none).
  JetType columnType(const QString& table, const QString& column, int* maxLength = nullptr) const;
  bool tableExists(const QString& table) const;

  sqlite3* handle() const { return db_; }

 private:
  friend class Recordset;
  friend class PreparedChange;
  friend class QueryDef;
  struct Column {
    QString name;
    JetType type = JetType::Other;
    int maxLength = 0;
    int index = 0;  // position in the table's row
    bool textAffinity = false;  // SQLite stores a text written to it as it is
    bool fillsItself = false;   // a default or a key: it gets a value when an insert names it not
  };
  struct Table {
    QString name;
    QByteArray utf8Name;
    bool withoutRowid = false;
    // A change writes its own rows only: no trigger, no foreign key either
    // way, no temp table or view of the same name, no generated column.
    bool plainWrites = true;
    std::vector<Column> columns;
  };
  // A stored value to put into its declared form once the statement is through.
  struct Fix {
    const Table* table;
    const Column* column;
    qint64 rowid;
    QByteArray text;  // the new value: text when not empty, else `number`
    qint64 number;
  };

  Database() = default;
  static std::unique_ptr<Database> connect(const QString& path, bool create);
  static std::unique_ptr<Database> connectOnce(const QString& path, bool create);
  void startWritingQuietly();
  void undoFailedCommit(int level, const DbError& why);
  void configure();
  void refreshSchema();
  static void RowChanging(void* self, sqlite3* db, int op, const char* schema, const char* table, qint64 oldRowid,
                          qint64 newRowid);
  void checkRow(const Table& table, qint64 rowid);
  const Table* rulesFor(const char* table);
  void applyFixes();
  // What becomes of a statement once it has run: finalized, kept in the
  // write-statement cache by its text when it can run again, or reset for
  // the caller that holds it (a PreparedChange).
  enum class Keep { No, InCache, ByCaller };
  // Runs a prepared changing statement as execute runs it: the lost-
  // transaction rule, the statement's own savepoint, the row checks and the
  // stored forms. sqlText names the statement in an error. Returns the rows
  // changed, or -1 with the error in *failure (and in errors()): a long run
  // may meet a failure per record, and throwing each costs more than the
  // record.
  // valuesChecked: every value written is known to fit its column in its
  // stored form, and nothing else is written (see PreparedChange): no row
  // checks, and SQLite's own statement atomicity is enough.
  int runChange(sqlite3_stmt* stmt, database_detail::Kind kind, const std::function<QString()>& sqlText, Keep keep,
                const QByteArray& key, DbError* failure, bool valuesChecked = false);
  int failWith(const DbError& error, DbError* failure);
  void letGo(sqlite3_stmt* stmt, Keep keep, const QByteArray& key, bool reusable);
  // The same for a prepared change; what fails before it runs throws.
  int runPrepared(PreparedChange& change, DbError* failure);
  // For an insert that names its table and columns and writes only values,
  // or an update that sets every checked column to a value: the column of
  // each value (-1 for one of the update's condition) (dbchange.cpp).
  void findValueColumns(PreparedChange& change) const;
  // True when every value bound fits its column as the row checks would
  // find; its stored form is then bound.
  bool valuesFit(PreparedChange& change) const;
  void runCached(sqlite3_stmt*& stmt, const char* sql);
  // The same without an error: false when it could not run.
  bool stepQuietly(sqlite3_stmt*& stmt, const char* sql);
  // Runs a statement without rows (transactions), prepared once per text.
  void runText(const QByteArray& sql);
  // Prepared statements kept by their text, the one used last first; the
  // oldest beyond the capacity is finalized.
  struct StatementCache {
    explicit StatementCache(size_t n) : capacity(n) {}
    sqlite3_stmt* take(const QByteArray& sql);
    void keep(const QByteArray& sql, sqlite3_stmt* stmt);
    void clear();
    std::vector<std::pair<QByteArray, sqlite3_stmt*>> entries;
    size_t capacity;
  };
  // Notes that the engine ended the open transaction, for the reason given.
  void noticeLostTransaction(const DbError& why);
  // Closes one level of a lost transaction; the last one clears the loss.
  void closeLostLevel();
  [[noreturn]] void fail(int rc, const QString& sql);
  [[noreturn]] void raise(const DbError& error);
  void requireOpen() const;
  sqlite3_stmt* prepareOne(const QString& sql);
  sqlite3_stmt* prepareOne(const QString& sql, const QByteArray& utf8);
  // sqlText names the statement in an error; asked for only then.
  sqlite3_stmt* prepareOne(const QByteArray& utf8, const std::function<QString()>& sqlText);
  // A read statement (3219 for one that changes data); a record set of its
  // columns; a snapshot of its rows (all, or up to maxRecords above 0),
  // after which the statement is reset for another run (keepStatement) or
  // finalized. Throw DbError.
  sqlite3_stmt* prepareRead(const QString& sql);
  std::unique_ptr<Recordset> newRecordset(sqlite3_stmt* stmt, Recordset::Type type);
  void readSnapshot(Recordset& rs, sqlite3_stmt* stmt, const QString& sql, bool keepStatement, int maxRecords);
  void exec(const char* sql);
  const Table* findTable(const QString& name) const;

  sqlite3* db_ = nullptr;
  QString path_;
  int depth_ = 0;
  std::optional<DbError> lost_;  // why the engine ended the open transaction
  bool writing_ = false;  // the file has its write-ahead log
  bool schemaChangedInTransaction_ = false;
  std::vector<DbError> errors_;
  std::vector<Table> tables_;
  int schemaGeneration_ = 0;  // counts the readings of tables_
  std::vector<Recordset*> cursors_;  // open forward-only record sets
  std::vector<PreparedChange*> changes_;  // prepared changes not yet destroyed
  std::vector<QueryDef*> queryDefs_;

  // Checking the rows a statement writes (see RowChanging).
  bool checking_ = false;
  const Table* lastTable_ = nullptr;
  int violation_ = 0;  // error number of the first bad value, 0 when none
  QString violationField_;
  std::vector<Fix> fixes_;
  sqlite3_stmt* readHold_ = nullptr;  // stands on a row while reads are held
  int readHolds_ = 0;
  sqlite3_stmt* savepoint_ = nullptr;
  sqlite3_stmt* release_ = nullptr;
  sqlite3_stmt* rollbackTo_ = nullptr;
  StatementCache transactionStatements_{8};
  StatementCache writeStatements_{16};
  std::vector<std::pair<const Column*, sqlite3_stmt*>> fixStatements_;
};

// A group of statements that belong together, rolled back unless committed.
// Never throws: a unit that cannot begin or commit is rolled back as a whole
// and keeps its failure for the caller to report the way its road reports.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  // 0 when committed, else the error number (see error()); nothing of the
  // unit stays then.
  [[nodiscard]] int commit();
  void rollback();
  // Why the unit could not begin or commit; number 0 while nothing failed.
  const DbError& error() const { return error_; }
  // True when the engine ended the transaction the unit belongs to (its own
  // or an outer one's): nothing of it stays, and nothing more can be done in
  // it. A run of units stops there.
  bool lost() const;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  Database& db_;
  bool open_ = false;
  bool beganLost_ = false;  // it could not begin: the transaction around it was lost
  DbError error_{0, QString()};
};

// The engine's order of text (NOCASE: German, case ignored): -1, 0 or 1.
int CompareText(const QString& a, const QString& b);
// The same of texts in UTF-8, as the engine holds them.
int CompareTextUtf8(QByteArrayView a, QByteArrayView b);

// Jet's date forms ("31.12.1900", "4.3.2005", "1900-12-31"); invalid when none fits.
QDate ParseJetDate(const QString& text);

// A date as "yyyy-mm-dd", as Qt's ISO form writes it, without the formatter
// (a run of records writes one per record).
QString IsoDateText(const QDate& date);

}  // namespace platform
