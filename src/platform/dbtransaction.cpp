// The engine's transactions: nested units, commits that fail, and a
// transaction the engine ends by itself.

#include "platform/database.h"
#include "platform/dbinternal.h"

#include <sqlite3.h>

namespace platform {

using namespace database_detail;

void Database::beginTransaction() {
  requireOpen();
  if (depth_ > 0) noticeLostTransaction(NoTransaction());
  if (lost_) raise(*lost_);
  startWritingQuietly();
  if (depth_ == 0)
    runText(QByteArrayLiteral("BEGIN"));
  else
    runText("SAVEPOINT sp" + QByteArray::number(depth_));
  ++depth_;
  errors_.clear();
}

void Database::commit() {
  requireOpen();
  if (depth_ == 0) raise(NoTransaction());
  noticeLostTransaction(NoTransaction());
  if (lost_) {
    const DbError why = *lost_;
    closeLostLevel();
    raise(why);
  }
  const int level = depth_;
  try {
    if (level == 1)
      runText(QByteArrayLiteral("COMMIT"));
    else
      runText("RELEASE sp" + QByteArray::number(level - 1));
  } catch (const DbError& e) {
    undoFailedCommit(level, e);
    raise(e);
  }
  --depth_;
  if (depth_ == 0) schemaChangedInTransaction_ = false;
  errors_.clear();
}

// A commit that failed leaves its transaction open (or SQLite has rolled it
// back already); what it was to commit goes, so the file is as before the unit.
// The level is closed either way; when SQLite ended the whole transaction,
// the levels around it are lost.
void Database::undoFailedCommit(int level, const DbError& why) {
  if (!sqlite3_get_autocommit(db_)) {
    if (level == 1) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      const QByteArray sp = QStringLiteral("sp%1").arg(level - 1).toUtf8();
      sqlite3_exec(db_, ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
    }
  }
  noticeLostTransaction(why);
  depth_ = level;
  closeLostLevel();
  if (schemaChangedInTransaction_) {
    try {
      refreshSchema();
    } catch (const DbError&) {
    }
    if (depth_ == 0) schemaChangedInTransaction_ = false;
  }
}

void Database::rollback() {
  requireOpen();
  if (depth_ == 0) raise(NoTransaction());
  noticeLostTransaction(NoTransaction());
  if (!lost_) {
    try {
      if (depth_ == 1) {
        runText(QByteArrayLiteral("ROLLBACK"));
      } else {
        const QByteArray sp = "sp" + QByteArray::number(depth_ - 1);
        runText("ROLLBACK TO " + sp);
        runText("RELEASE " + sp);
      }
    } catch (const DbError&) {
      if (!lost_) throw;
    }
  }
  // The engine has undone a lost level already.
  if (lost_) {
    closeLostLevel();
    errors_.clear();
    return;
  }
  --depth_;
  if (schemaChangedInTransaction_) {
    refreshSchema();  // tables made or changed inside went back
    if (depth_ == 0) schemaChangedInTransaction_ = false;
  }
  errors_.clear();
}

// The engine ends a whole transaction by itself on some failures; the
// levels still open stay, so that none of their work runs outside it.
void Database::noticeLostTransaction(const DbError& why) {
  if (lost_ || depth_ == 0 || !db_ || !sqlite3_get_autocommit(db_)) return;
  lost_ = why;
  if (schemaChangedInTransaction_) {
    schemaChangedInTransaction_ = false;
    try {
      refreshSchema();  // tables made or changed inside went back
    } catch (const DbError&) {
    }
  }
}

void Database::closeLostLevel() {
  if (--depth_ == 0) lost_.reset();
}

// ---------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database& db) : db_(db) {
  try {
    db_.beginTransaction();
    open_ = true;
  } catch (const DbError& e) {
    error_ = e;
    beganLost_ = db_.transactionLost();
  }
}

bool Transaction::lost() const { return open_ ? db_.transactionLost() : beganLost_; }

Transaction::~Transaction() { rollback(); }

int Transaction::commit() {
  if (!open_) return error_.number() != 0 ? error_.number() : dberr::kNoTransaction;
  open_ = false;
  try {
    db_.commit();
    return 0;
  } catch (const DbError& e) {
    error_ = e;
    return e.number() != 0 ? e.number() : dberr::kEngine;
  }
}

void Transaction::rollback() {
  if (!open_) return;
  open_ = false;
  try {
    db_.rollback();
  } catch (const DbError&) {
  }
}

// ---------------------------------------------------------------------------
// Reads held on one read of the file.

void Database::beginReads() {
  if (readHolds_++ > 0 || !db_) return;
  // A statement that stands on a row keeps the read it began open, and the
  // statements after it read on in it: the schema has a row in every file
  // with a table.
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema", -1, &readHold_, nullptr) != SQLITE_OK ||
      sqlite3_step(readHold_) != SQLITE_ROW) {
    sqlite3_finalize(readHold_);
    readHold_ = nullptr;
  }
}

void Database::endReads() {
  if (readHolds_ == 0 || --readHolds_ > 0) return;
  sqlite3_finalize(readHold_);
  readHold_ = nullptr;
}

HeldReads::HeldReads(Database& db) : db_(db) { db_.beginReads(); }
HeldReads::~HeldReads() { db_.endReads(); }

}  // namespace platform
