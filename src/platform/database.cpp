// The database engine: opening a file, one statement at a time, row checks, schema (transactions: dbtransaction.cpp).

#include "platform/database.h"
#include "platform/dbinternal.h"

// The system's SQLite is built with the pre-update hook; its header declares
// the hook's functions only when asked to.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

#include <QCollator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace platform {

using namespace database_detail;

namespace {

bool ChangesSchema(Kind k) {
  return k == Kind::CreateTable || k == Kind::CreateOther || k == Kind::Alter || k == Kind::Drop;
}

// True when only blanks, ';' and comments remain in [p, end).
bool OnlyFiller(const char* p, const char* end) {
  while (p < end && *p) {
    const char c = *p;
    if (c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      ++p;
    } else if (c == '-' && p + 1 < end && p[1] == '-') {
      while (p < end && *p && *p != '\n') ++p;
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      p += 2;
      while (p < end && *p && !(p[0] == '*' && p + 1 < end && p[1] == '/')) ++p;
      if (p < end && *p) p += 2;
    } else {
      return false;
    }
  }
  return true;
}

QString QuoteIdentifier(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// Characters, not bytes, of UTF-8 text.
int Utf8Length(const unsigned char* p, int n) {
  int chars = 0;
  for (int i = 0; i < n; ++i) chars += (p[i] & 0xC0) != 0x80;
  return chars;
}

// How long opening waits for a file that another program may be about to let go.
constexpr qint64 kLockPatienceMs = 250;

// Memory statistics cost a global mutex on every allocation; we use none.
// Has to come before SQLite initialises, and fails harmlessly after.
void ConfigureSqlite() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

// ---------------------------------------------------------------------------
// Database

std::unique_ptr<Database> Database::open(const QString& path) {
  ConfigureSqlite();
  const QFileInfo info(path);
  if (!info.exists()) throw FileNotFound(path);
  if (!info.isFile()) throw NotADatabase(path);

  // Read the header through SQLite's own file layer: closing a descriptor of
  // our own would drop the locks another connection of this process holds.
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  const QByteArray native = QFile::encodeName(path);
  QByteArray full(vfs->mxPathname + 1, '\0');
  if (vfs->xFullPathname(vfs, native.constData(), vfs->mxPathname + 1, full.data()) != SQLITE_OK)
    throw CannotOpen(path);
  unsigned char header[100] = {};
  sqlite3_int64 size = 0;
  {
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (!file) throw CannotOpen(path);
    std::memset(file, 0, size_t(vfs->szOsFile));
    int outFlags = 0;
    int rc = vfs->xOpen(vfs, full.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags);
    if (rc == SQLITE_OK) {
      file->pMethods->xFileSize(file, &size);
      rc = file->pMethods->xRead(file, header, sizeof header, 0);
    }
    if (file->pMethods) file->pMethods->xClose(file);
    sqlite3_free(file);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) throw CannotOpen(path);
  }
  if (size < 512 || std::memcmp(header, "SQLite format 3\0", 16) != 0) throw NotADatabase(path);
  // A file cut short: SQLite might read its schema and then write to it.
  auto be32 = [&header](int at) {
    return quint32(header[at]) << 24 | quint32(header[at + 1]) << 16 | quint32(header[at + 2]) << 8 |
           quint32(header[at + 3]);
  };
  const quint32 rawPageSize = quint32(header[16]) << 8 | header[17];
  const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0) throw NotADatabase(path);
  const quint32 pages = be32(28);
  if (pages > 0 && be32(92) == be32(24) && size < qint64(pages) * pageSize) throw NotADatabase(path);

  return connect(path, false);
}

std::unique_ptr<Database> Database::create(const QString& path) {
  ConfigureSqlite();
  if (QFileInfo::exists(path))
    throw DbError(dberr::kDatabaseExists, QStringLiteral("Die Datenbank %1 ist bereits vorhanden.").arg(Quoted(path)));
  return connect(path, true);
}

std::unique_ptr<Database> Database::connect(const QString& path, bool create) {
  // Two programs started at the same moment can both find the file free and
  // both give up; a try a moment later finds it free again or taken for good.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    try {
      return connectOnce(path, create);
    } catch (const DbError& e) {
      if (e.number() != dberr::kAlreadyOpen || waited.elapsed() >= kLockPatienceMs) throw;
    }
    // Not the same pause in both: the system's randomness, which a forked
    // process does not share with its parent.
    QThread::msleep(5 + QRandomGenerator::system()->bounded(20));
  }
}

std::unique_ptr<Database> Database::connectOnce(const QString& path, bool create) {
  std::unique_ptr<Database> db(new Database);
  db->path_ = path;
  // A connection belongs to one thread.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db->db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db->db_);
    db->db_ = nullptr;
    throw CannotOpen(path);
  }
  try {
    db->configure();
    if (create) db->startWriting();
  } catch (const DbError& e) {
    sqlite3_close(db->db_);
    db->db_ = nullptr;
    if (create) QFile::remove(path);
    // While a file is opened, a lock is another user's and a refused write
    // a file or folder without rights.
    if (e.number() == dberr::kLocked) throw AlreadyInUse(path);
    if (e.number() == dberr::kReadOnly) throw CannotOpen(path);
    throw;
  }
  return db;
}

void Database::configure() {
  // SQLite opens a file it may not write read-only without saying so.
  if (sqlite3_db_readonly(db_, "main") == 1) throw CannotOpen(path_);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 0);

  const QCollator& collator = GermanCollator();
  sqlite3_create_collation_v2(db_, "NOCASE", SQLITE_UTF8, const_cast<QCollator*>(&collator), GermanCompare, nullptr);
  const int fn = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function_v2(db_, "like", 2, fn, nullptr, LikeFunction, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db_, "like", 3, fn, nullptr, LikeFunction, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db_, "DateValue", 1, fn, nullptr, DateValueFunction, nullptr, nullptr, nullptr);

  exec("PRAGMA locking_mode=EXCLUSIVE");
  exec("PRAGMA temp_store=MEMORY");
  exec("PRAGMA synchronous=NORMAL");
  // The list of 100,000 entries takes some 7 MB: in SQLite's default cache
  // of 2 MB every pass over it read it from the file again. The cache grows
  // only with what is read.
  exec("PRAGMA cache_size=-16384");
  sqlite3_preupdate_hook(db_, RowChanging, this);
  // The file is taken in one step, before anything is read: two programs
  // that each held a share of it first could only both give up. Taking it
  // writes nothing.
  exec("BEGIN EXCLUSIVE");
  exec("COMMIT");
  // The first read: fails when the file is no database after all.
  refreshSchema();
  errors_.clear();
}

void Database::startWriting() {
  requireOpen();
  if (writing_) return;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  const bool wal =
      rc == SQLITE_ROW && sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    try {
      fail(rc, QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (const DbError& e) {
      if (e.number() == dberr::kReadOnly) raise(CannotOpen(path_));
      throw;
    }
  }
  writing_ = wal;  // not while a read runs: the next change tries again
  errors_.clear();
}

void Database::startWritingQuietly() {
  if (writing_ || depth_ > 0) return;
  try {
    startWriting();
  } catch (const DbError&) {
    // the change itself fails then and says why
  }
}

Database::~Database() { close(); }

void Database::close() {
  for (Recordset* rs : cursors_) rs->detach();
  cursors_.clear();
  for (PreparedChange* change : changes_) change->detach();
  changes_.clear();
  for (QueryDef* q : queryDefs_) q->detach();
  queryDefs_.clear();
  for (sqlite3_stmt** st : {&readHold_, &savepoint_, &release_, &rollbackTo_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  for (auto& [column, st] : fixStatements_) sqlite3_finalize(st);
  fixStatements_.clear();
  transactionStatements_.clear();
  writeStatements_.clear();
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  depth_ = 0;
  readHolds_ = 0;
  lost_.reset();
  tables_.clear();
  lastTable_ = nullptr;
}

void Database::requireOpen() const {
  if (!db_) throw ObjectClosed();
}

void Database::raise(const DbError& error) {
  errors_.assign(1, error);
  throw error;
}

void Database::fail(int rc, const QString& sql) {
  const int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
  const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
  const DbError error = Translate((extended & 0xFF) == (rc & 0xFF) ? extended : rc, msg, sql, path_);
  noticeLostTransaction(error);  // some failures end the whole transaction
  raise(error);
}

void Database::exec(const char* sql) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
}

sqlite3_stmt* Database::prepareOne(const QString& sql) { return prepareOne(sql, sql.toUtf8()); }

sqlite3_stmt* Database::prepareOne(const QString& sql, const QByteArray& utf8) {
  return prepareOne(utf8, [&sql] { return sql; });
}

sqlite3_stmt* Database::prepareOne(const QByteArray& utf8, const std::function<QString()>& sqlText) {
  requireOpen();
  // SQLite reads a statement up to a NUL: the rest would go unseen.
  if (utf8.contains('\0')) raise(NulInStatement());
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()) + 1, &stmt, &tail);
  if (rc != SQLITE_OK) fail(rc, sqlText());
  if (tail && !OnlyFiller(tail, utf8.constData() + utf8.size())) {
    sqlite3_finalize(stmt);
    raise(DbError(dberr::kTrailingCharacters, QStringLiteral("Zeichen nach dem Ende der SQL-Anweisung gefunden.")));
  }
  if (!stmt)
    raise(DbError(dberr::kInvalidStatement, QStringLiteral("Ungültige SQL-Anweisung; 'DELETE', 'INSERT', "
                                                           "'PROCEDURE', 'SELECT' oder 'UPDATE' erwartet.")));
  return stmt;
}

int Database::execute(const QString& sql) {
  requireOpen();
  const Kind kind = KindOf(sql);
  if (kind != Kind::Select) startWritingQuietly();
  QString text = sql;
  if (kind == Kind::CreateTable) text = TranslateCreateTable(sql);
  if (kind == Kind::Alter) text = TranslateAlterTable(sql);

  // A text that comes again (a unit of work's statements) is prepared once.
  const bool cacheable = kind == Kind::Insert || kind == Kind::Update || kind == Kind::Delete;
  const QByteArray key = text.toUtf8();
  sqlite3_stmt* stmt = cacheable ? writeStatements_.take(key) : nullptr;
  if (!stmt) stmt = prepareOne(text, key);
  if ((kind == Kind::Select || kind == Kind::With) && sqlite3_stmt_readonly(stmt) && sqlite3_column_count(stmt) > 0) {
    sqlite3_finalize(stmt);
    raise(DbError(dberr::kSelectNotExecutable, QStringLiteral("Eine Auswahlabfrage kann nicht ausgeführt werden.")));
  }
  DbError failure(0, QString());
  const int changed =
      runChange(stmt, kind, [&text] { return text; }, cacheable ? Keep::InCache : Keep::No, key, &failure);
  if (changed < 0) throw failure;
  if (ChangesSchema(kind)) {
    if (depth_ > 0) schemaChangedInTransaction_ = true;
    refreshSchema();
  }
  errors_.clear();
  return changed;
}

void Database::letGo(sqlite3_stmt* stmt, Keep keep, const QByteArray& key, bool reusable) {
  switch (keep) {
    case Keep::InCache:
      if (reusable) {
        writeStatements_.keep(key, stmt);
        return;
      }
      break;
    case Keep::ByCaller:
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      return;
    case Keep::No:
      break;
  }
  sqlite3_finalize(stmt);
}

int Database::failWith(const DbError& error, DbError* failure) {
  errors_.assign(1, error);
  *failure = error;
  return -1;
}

int Database::runChange(sqlite3_stmt* stmt, Kind kind, const std::function<QString()>& sqlText, Keep keep,
                        const QByteArray& key, DbError* failure, bool valuesChecked) {
  // Once the engine has ended the transaction, a change would stand alone:
  // the units still open expect it to go with theirs.
  if (depth_ > 0) noticeLostTransaction(NoTransaction());
  if (lost_ && !sqlite3_stmt_readonly(stmt)) {
    letGo(stmt, keep, key, true);
    return failWith(*lost_, failure);
  }
  // The rows a statement writes are checked as they are written (see
  // RowChanging). A statement with a bad value is undone as a whole, so it
  // runs inside a savepoint of its own.
  const bool changes = (kind == Kind::Insert || kind == Kind::Update || kind == Kind::With || kind == Kind::Delete) &&
                       !sqlite3_stmt_readonly(stmt);
  const bool writes = changes && kind != Kind::Delete && !valuesChecked;
  if (writes) {
    try {
      runCached(savepoint_, "SAVEPOINT one_statement");
    } catch (const DbError& e) {
      letGo(stmt, keep, key, false);
      return failWith(e, failure);
    }
  }
  violation_ = 0;
  fixes_.clear();
  checking_ = writes;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  checking_ = false;
  std::optional<DbError> error;
  if (rc != SQLITE_DONE)
    error = Translate(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), sqlText, path_);
  letGo(stmt, keep, key, !error);
  const int changed = changes ? sqlite3_changes(db_) : 0;

  if (writes) {
    // a bad value came before any failure of the engine: it was in an earlier row
    if (violation_ != 0) error = FieldError(violation_, violationField_);
    if (!error) {
      try {
        applyFixes();
        runCached(release_, "RELEASE one_statement");
      } catch (const DbError& e) {
        error = e;
      }
    }
    if (error && !sqlite3_get_autocommit(db_)) {
      // Prepared once: in a long run many statements may fail (an insert that finds its row).
      if (stepQuietly(rollbackTo_, "ROLLBACK TO one_statement")) stepQuietly(release_, "RELEASE one_statement");
      // a commit that failed leaves the transaction open when it was ours
      if (depth_ == 0 && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    fixes_.clear();
  }
  if (error) {
    noticeLostTransaction(*error);
    return failWith(*error, failure);
  }
  return changed;
}

sqlite3_stmt* Database::StatementCache::take(const QByteArray& sql) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == sql) {
      sqlite3_stmt* stmt = it->second;
      entries.erase(it);
      return stmt;
    }
  }
  return nullptr;
}

void Database::StatementCache::keep(const QByteArray& sql, sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  entries.insert(entries.begin(), {sql, stmt});
  while (entries.size() > capacity) {
    sqlite3_finalize(entries.back().second);
    entries.pop_back();
  }
}

void Database::StatementCache::clear() {
  for (auto& [sql, stmt] : entries) sqlite3_finalize(stmt);
  entries.clear();
}

void Database::runText(const QByteArray& sql) {
  sqlite3_stmt* stmt = transactionStatements_.take(sql);
  if (!stmt) {
    const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc, QString::fromLatin1(sql));
  }
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    // A failed one is not kept; the error is read before it goes.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> drop(stmt, sqlite3_finalize);
    fail(rc, QString::fromLatin1(sql));
  }
  transactionStatements_.keep(sql, stmt);
}

bool Database::stepQuietly(sqlite3_stmt*& stmt, const char* sql) {
  if (!stmt && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

void Database::runCached(sqlite3_stmt*& stmt, const char* sql) {
  if (!stmt) {
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc, QString::fromLatin1(sql));
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) fail(rc, QString::fromLatin1(sql));
}

// ---------------------------------------------------------------------------
// Declared types: every row a statement writes passes here before SQLite
// stores it. Checks cost nothing at prepare time (unlike triggers, which SQLite
// compiles into every statement) and nothing is added to the file or schema.

void Database::RowChanging(void* self, sqlite3*, int op, const char* schema, const char* table, qint64,
                           qint64 newRowid) {
  auto* db = static_cast<Database*>(self);
  if (!db->checking_ || op == SQLITE_DELETE || db->violation_ != 0 || std::strcmp(schema, "main") != 0) return;
  if (const Table* t = db->rulesFor(table)) db->checkRow(*t, newRowid);
}

const Database::Table* Database::rulesFor(const char* table) {
  if (lastTable_ && std::strcmp(lastTable_->utf8Name.constData(), table) == 0) return lastTable_;
  for (const Table& t : tables_) {
    if (std::strcmp(t.utf8Name.constData(), table) == 0) {
      lastTable_ = &t;
      return &t;
    }
  }
  return nullptr;
}

void Database::checkRow(const Table& table, qint64 rowid) {
  auto bad = [this, &table](const Column& c, int number) {
    violation_ = number;
    violationField_ = table.name + QLatin1Char('.') + c.name;
  };
  auto fix = [this, &table, rowid](const Column& c, QByteArray text, qint64 number) {
    if (!table.withoutRowid) fixes_.push_back(Fix{&table, &c, rowid, std::move(text), number});
  };
  for (const Column& c : table.columns) {
    if (c.type == JetType::Other || c.type == JetType::Memo) continue;
    sqlite3_value* v = nullptr;
    if (sqlite3_preupdate_new(db_, c.index, &v) != SQLITE_OK || !v) continue;
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL) continue;
    switch (c.type) {
      case JetType::Text: {
        const int bytes = sqlite3_value_bytes(v);
        if (bytes <= c.maxLength) break;  // never more characters than bytes
        const int length = storage == SQLITE_TEXT ? Utf8Length(sqlite3_value_text(v), bytes) : bytes;
        if (length > c.maxLength) return bad(c, dberr::kTextTooLong);
        break;
      }
      case JetType::Long:
      case JetType::Byte: {
        if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) return bad(c, dberr::kTypeMismatch);
        const double low = c.type == JetType::Byte ? 0.0 : -2147483648.0;
        const double high = c.type == JetType::Byte ? 255.0 : 2147483647.0;
        const double d =
            storage == SQLITE_INTEGER ? double(sqlite3_value_int64(v)) : std::nearbyint(sqlite3_value_double(v));
        if (!(d >= low && d <= high)) return bad(c, dberr::kNumericOverflow);
        if (storage == SQLITE_FLOAT) fix(c, QByteArray(), qint64(d));  // whole numbers only
        break;
      }
      case JetType::Bit: {
        if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) return bad(c, dberr::kTypeMismatch);
        const double d = sqlite3_value_double(v);
        if (storage == SQLITE_FLOAT || (d != 0.0 && d != -1.0)) fix(c, QByteArray(), d != 0.0 ? -1 : 0);
        break;
      }
      case JetType::DateTime: {
        QDate date;
        QTime time;
        if (!DateOfValue(v, &date, &time)) return bad(c, dberr::kTypeMismatch);
        QByteArray iso = IsoText(date, time);
        if (storage != SQLITE_TEXT ||
            QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)) != iso)
          fix(c, std::move(iso), 0);
        break;
      }
      case JetType::Memo:
      case JetType::Other:
        break;
    }
  }
}

void Database::applyFixes() {
  for (const Fix& f : fixes_) {
    auto it = std::find_if(fixStatements_.begin(), fixStatements_.end(),
                           [&f](const auto& entry) { return entry.first == f.column; });
    if (it == fixStatements_.end()) {
      const QByteArray sql = QStringLiteral("UPDATE main.%1 SET %2 = ?1 WHERE rowid = ?2")
                                 .arg(QuoteIdentifier(f.table->name), QuoteIdentifier(f.column->name))
                                 .toUtf8();
      sqlite3_stmt* st = nullptr;
      const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr);
      if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(sql));
      it = fixStatements_.insert(fixStatements_.end(), {f.column, st});
    }
    sqlite3_stmt* st = it->second;
    if (f.text.isEmpty())
      sqlite3_bind_int64(st, 1, f.number);
    else
      sqlite3_bind_text(st, 1, f.text.constData(), int(f.text.size()), SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, f.rowid);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) fail(rc, QString::fromUtf8(sqlite3_sql(st)));
  }
  fixes_.clear();
}

sqlite3_stmt* Database::prepareRead(const QString& sql) {
  sqlite3_stmt* stmt = prepareOne(sql);
  if (!sqlite3_stmt_readonly(stmt)) {  // changes go through execute, where they are checked
    sqlite3_finalize(stmt);
    raise(DbError(dberr::kInvalidOperation, QStringLiteral("Ungültige Operation.")));
  }
  return stmt;
}

std::unique_ptr<Recordset> Database::newRecordset(sqlite3_stmt* stmt, Recordset::Type type) {
  std::unique_ptr<Recordset> rs(new Recordset);
  rs->type_ = type;
  const int columns = sqlite3_column_count(stmt);
  rs->names_.reserve(columns);
  rs->types_.reserve(columns);
  for (int i = 0; i < columns; ++i) {
    rs->names_.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    const char* decl = sqlite3_column_decltype(stmt, i);
    rs->types_.push_back(decl ? TypeOfDeclaration(decl, nullptr) : JetType::Other);
    // "Other" with a declaration still reads by storage class; the
    // difference does not matter for reading.
  }
  rs->open_ = true;
  return rs;
}

void Database::readSnapshot(Recordset& rs, sqlite3_stmt* stmt, const QString& sql, bool keepStatement,
                            int maxRecords) {
  const int columns = sqlite3_column_count(stmt);
  int rc = SQLITE_DONE;
  rs.stmt_ = stmt;
  while ((maxRecords <= 0 || rs.rows_ < maxRecords) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const size_t at = rs.cells_.size();
    rs.cells_.resize(at + size_t(columns));
    for (int i = 0; i < columns; ++i) rs.readCell(i, rs.cells_[at + size_t(i)]);
    ++rs.rows_;
  }
  if (rc == SQLITE_ROW) rc = SQLITE_DONE;  // as many as were asked for
  rs.stmt_ = nullptr;
  const int extended = rc == SQLITE_DONE ? rc : sqlite3_extended_errcode(db_);
  const QString msg = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db_));
  if (keepStatement)
    sqlite3_reset(stmt);
  else
    sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    const DbError error = Translate(extended, msg, sql, path_);
    noticeLostTransaction(error);
    raise(error);
  }
  rs.reached_ = rs.rows_;
  if (rs.rows_ > 0) {
    rs.pos_ = 0;
    rs.bof_ = rs.eof_ = false;
  }
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& sql, Recordset::Type type) {
  sqlite3_stmt* stmt = prepareRead(sql);
  std::unique_ptr<Recordset> rs = newRecordset(stmt, type);
  if (type == Recordset::Type::Snapshot) {
    readSnapshot(*rs, stmt, sql, false, 0);
  } else {
    rs->stmt_ = stmt;
    rs->db_ = this;
    rs->current_.resize(size_t(sqlite3_column_count(stmt)));
    cursors_.push_back(rs.get());
    rs->bof_ = false;
    rs->eof_ = false;
    try {
      rs->stepForward();
    } catch (const DbError& e) {
      errors_.assign(1, e);
      throw;
    }
    if (rs->eof_) rs->bof_ = true;
  }
  errors_.clear();
  return rs;
}

// ---------------------------------------------------------------------------
// Schema and type rules

void Database::refreshSchema() {
  static const char* const kSql =
      "SELECT t.name, t.wr, c.name, c.type, c.hidden, c.dflt_value IS NOT NULL OR c.pk > 0 "
      "FROM pragma_table_list AS t, pragma_table_xinfo(t.name, 'main') AS c "
      "WHERE t.schema = 'main' AND t.type = 'table' AND substr(t.name, 1, 7) <> 'sqlite_'";
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, kSql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc, QString::fromLatin1(kSql));
  std::vector<Table> tables;
  int index = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const QString name = ColumnText(stmt, 0);
    if (tables.empty() || tables.back().name != name) {
      tables.push_back(Table{name, name.toUtf8(), sqlite3_column_int(stmt, 1) != 0, true, {}});
      index = 0;
    }
    const int at = index++;
    if (sqlite3_column_int(stmt, 4) != 0) {  // generated columns take no values
      tables.back().plainWrites = false;
      continue;
    }
    Column c;
    c.index = at;
    c.name = ColumnText(stmt, 2);
    const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    const std::string_view declared(decl ? decl : "", size_t(sqlite3_column_bytes(stmt, 3)));
    bool fits = true;
    c.type = TypeOfDeclaration(declared, &c.maxLength, &fits);
    c.textAffinity = HasTextAffinity(declared);
    c.fillsItself = sqlite3_column_int(stmt, 5) != 0;
    if (!fits) {  // a crafted schema: the file is not one of ours
      sqlite3_finalize(stmt);
      raise(NotADatabase(path_));
    }
    tables.back().columns.push_back(std::move(c));
  }
  if (rc != SQLITE_DONE) {
    sqlite3_finalize(stmt);
    fail(rc, QString::fromLatin1(kSql));
  }
  sqlite3_finalize(stmt);
  // What a change of these tables may write besides its own rows: triggers,
  // rows of their foreign keys; or what it may change instead (a temp table).
  static const char* const kOthers =
      "SELECT tbl_name FROM sqlite_schema WHERE type = 'trigger' "
      "UNION ALL SELECT tbl_name FROM sqlite_temp_schema WHERE type IN ('trigger', 'table', 'view') "
      "UNION ALL SELECT m.name FROM sqlite_schema AS m, pragma_foreign_key_list(m.name) AS f WHERE m.type = 'table' "
      "UNION ALL SELECT f.\"table\" FROM sqlite_schema AS m, pragma_foreign_key_list(m.name) AS f "
      "WHERE m.type = 'table'";
  rc = sqlite3_prepare_v2(db_, kOthers, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc, QString::fromLatin1(kOthers));
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const QString name = ColumnText(stmt, 0);
    for (Table& t : tables)
      if (t.name.compare(name, Qt::CaseInsensitive) == 0) t.plainWrites = false;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) fail(rc, QString::fromLatin1(kOthers));
  for (auto& [column, st] : fixStatements_) sqlite3_finalize(st);
  fixStatements_.clear();
  lastTable_ = nullptr;
  tables_ = std::move(tables);
  ++schemaGeneration_;
}

const Database::Table* Database::findTable(const QString& name) const {
  for (const Table& t : tables_)
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

JetType Database::columnType(const QString& table, const QString& column, int* maxLength) const {
  if (maxLength) *maxLength = 0;
  if (const Table* t = findTable(table)) {
    for (const Column& c : t->columns) {
      if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
        if (maxLength) *maxLength = c.maxLength;
        return c.type;
      }
    }
  }
  return JetType::Other;
}

bool Database::tableExists(const QString& table) const { return findTable(table) != nullptr; }

}  // namespace platform
