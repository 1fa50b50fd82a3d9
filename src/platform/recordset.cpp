// Record sets: a query's rows as typed values, a compact snapshot or read forwards.

#include "platform/database.h"
#include "platform/dbinternal.h"

#include <sqlite3.h>

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace platform {

namespace database_detail {

// The length comes from SQLite rather than from a closing zero byte, so a text with zero bytes
// inside is read whole. A NULL gives a null string.
QString ColumnText(sqlite3_stmt* st, int i) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

}  // namespace database_detail

using namespace database_detail;

namespace {

// Goes by the storage class of this one value, which the caller has read beforehand. NULL must be
// dealt with before the call, since it would end up in the text case.
QVariant ByStorage(sqlite3_stmt* st, int i, int storage) {
  switch (storage) {
    case SQLITE_INTEGER: {
      const qlonglong v = sqlite3_column_int64(st, i);
      // 2147483647 still comes back as an int, 2147483648 as a qlonglong.
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return int(v);
      return v;
    }
    case SQLITE_FLOAT:
      return sqlite3_column_double(st, i);
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default:
      return ColumnText(st, i);
  }
}

}  // namespace

Recordset::~Recordset() { close(); }

// Parts the record set from its statement and database. A statement with an owner_ goes back to
// it, any other is finalized here. A snapshot stays open, as its cells are its own copies; a
// forward-only set has nothing left to read and counts as closed.
void Recordset::detach() {
  if (owner_)
    returnStatement(Row::Drop);
  else if (stmt_)
    sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  db_ = nullptr;
  if (type_ == Type::ForwardOnly) {
    open_ = false;
    bof_ = eof_ = true;
    current_.clear();
  }
}

void Recordset::close() {
  // The entry in the database's list has to go before detach() clears db_. A second close() finds
  // neither db_ nor a statement and does no harm.
  if (db_) {
    auto& list = db_->cursors_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  detach();
  open_ = false;
  // Text cells point into the blocks of texts_, so the two are emptied together.
  cells_.clear();
  texts_.clear();
  textUsed_ = textBlock_ = 0;
  current_.clear();
  rows_ = 0;
  pos_ = -1;
  bof_ = eof_ = true;
}

void Recordset::requireOpen() const {
  if (!open_) throw ObjectClosed();
}

// Reads a column of the row the statement stands on. The storage class is asked for first because
// SQLite no longer defines it once a column call has converted the value. The column's type then
// decides the result, and a text in a number column is handed out as text.
QVariant Recordset::readValue(int i) const {
  const int storage = sqlite3_column_type(stmt_, i);
  if (storage == SQLITE_NULL) return QVariant();
  switch (types_.at(i)) {
    case JetType::Long:
    case JetType::Byte:
      if (storage == SQLITE_INTEGER) return int(sqlite3_column_int64(stmt_, i));
      // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
      if (storage == SQLITE_FLOAT) return int(std::llround(sqlite3_column_double(stmt_, i)));
      return ColumnText(stmt_, i);
    case JetType::Bit:
      if (storage == SQLITE_TEXT) return ColumnText(stmt_, i);
      return sqlite3_column_double(stmt_, i) != 0.0;
    case JetType::DateTime:
      return DateVariant(stmt_, i);
    case JetType::Text:
    case JetType::Memo:
      // Bytes in a text column stay a byte array instead of being decoded as UTF-8.
      if (storage == SQLITE_BLOB) return ByStorage(stmt_, i, storage);
      return ColumnText(stmt_, i);
    case JetType::Other:
      break;
  }
  return ByStorage(stmt_, i, storage);
}

namespace {
// Tells how a cell's payload is to be read: as a number, the bits of a double, a Julian day or the
// address of bytes in texts_. extra holds the byte count of a text or blob, or a date-time's
// milliseconds since midnight.
enum CellKind : quint8 { kNull, kInt, kLongLong, kDouble, kBool, kDate, kDateTime, kText, kBlob };
}  // namespace

// Copies bytes that SQLite keeps only until the next step or conversion. The returned address
// holds until texts_ is cleared, because a full block is never enlarged; a further one is added.
const char* Recordset::keep(const void* bytes, int n) {
  const size_t size = size_t(n);
  if (texts_.empty() || textUsed_ + size > textBlock_) {
    // A small first block for the one-row reads that come by the thousand;
    // then blocks that stay below the size malloc maps pages for.
    textBlock_ = std::max<size_t>(size, texts_.empty() ? 1024 : 60000);
    texts_.push_back(std::make_unique_for_overwrite<char[]>(textBlock_));
    textUsed_ = 0;
  }
  char* at = texts_.back().get() + textUsed_;
  // An empty blob arrives as a null pointer, which memcpy must not be given even for no bytes.
  if (size) std::memcpy(at, bytes, size);
  textUsed_ += size;
  return at;
}

// Stores a column of the statement's row in a compact cell, from which ValueOf builds the value
// when it is asked for. For NULL only the kind is set, so kind has to be looked at before payload
// or extra.
void Recordset::readCell(int i, Cell& c) {
  const int storage = sqlite3_column_type(stmt_, i);
  auto text = [&](quint8 kind) {
    // The pointer is fetched before the length: fetching may convert the value, and the count must
    // be that of the converted bytes.
    const void* p = kind == kBlob ? sqlite3_column_blob(stmt_, i) : sqlite3_column_text(stmt_, i);
    const int n = sqlite3_column_bytes(stmt_, i);
    c.payload = reinterpret_cast<qint64>(keep(p, n));
    c.extra = quint32(n);
    c.kind = kind;
  };
  auto number = [&] {
    if (storage == SQLITE_FLOAT) {
      const double d = sqlite3_column_double(stmt_, i);
      // The bits are copied, not the value converted, since a cast to a whole number would turn
      // 1.5 into 1. ValueOf copies them back the same way.
      std::memcpy(&c.payload, &d, sizeof d);
      c.kind = kDouble;
    } else {
      c.payload = sqlite3_column_int64(stmt_, i);
      c.kind = c.payload >= std::numeric_limits<int>::min() && c.payload <= std::numeric_limits<int>::max()
                   ? kInt
                   : kLongLong;
    }
  };
  if (storage == SQLITE_NULL) {
    c.kind = kNull;
    return;
  }
  switch (types_.at(i)) {
    case JetType::Long:
    case JetType::Byte:
      // SQLite would read the text 12a as 12 and abc as 0, so a text is kept as it stands.
      if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) return text(kText);
      c.payload = storage == SQLITE_INTEGER ? qint64(int(sqlite3_column_int64(stmt_, i)))
                                            : qint64(int(std::llround(sqlite3_column_double(stmt_, i))));
      c.kind = kInt;
      return;
    case JetType::Bit:
      if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) return text(kText);
      c.payload = sqlite3_column_double(stmt_, i) != 0.0;
      c.kind = kBool;
      return;
    case JetType::DateTime: {
      QDate d;
      QTime t;
      // What StoredDate does not accept is kept as text rather than dropped.
      if (!StoredDate(stmt_, i, &d, &t)) return text(kText);
      c.payload = d.toJulianDay();
      // An invalid time marks a date without one. 13:30 is stored in extra as 48600000.
      c.kind = t.isValid() ? kDateTime : kDate;
      c.extra = t.isValid() ? quint32(t.msecsSinceStartOfDay()) : 0;
      return;
    }
    case JetType::Text:
    case JetType::Memo:
      return text(storage == SQLITE_BLOB ? kBlob : kText);
    case JetType::Other:
      break;
  }
  if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) return text(storage == SQLITE_BLOB ? kBlob : kText);
  number();
}

// Strings and byte arrays are copied out of the block, so the result may outlive the record set.
QVariant Recordset::ValueOf(const Cell& c) {
  switch (c.kind) {
    case kInt:
      return int(c.payload);
    case kLongLong:
      return qlonglong(c.payload);
    case kDouble: {
      double d;
      std::memcpy(&d, &c.payload, sizeof d);
      return d;
    }
    case kBool:
      return c.payload != 0;
    case kDate:
      return QDate::fromJulianDay(c.payload);
    case kDateTime:
      return QDateTime(QDate::fromJulianDay(c.payload), QTime::fromMSecsSinceStartOfDay(int(c.extra)));
    case kText:
      return QString::fromUtf8(reinterpret_cast<const char*>(c.payload), qsizetype(c.extra));
    case kBlob:
      return QByteArray(reinterpret_cast<const char*>(c.payload), qsizetype(c.extra));
    default:
      return QVariant();
  }
}

// Moves a forward-only set to its next row. The row either stays in the statement, to be read on
// demand, or is copied to current_. At the end or on an error the statement is given up at once
// and eof_ is set.
void Recordset::stepForward() {
  if (exhausted_ || !stmt_) {
    eof_ = true;
    return;
  }
  rowInStatement_ = false;
  // With a limit of 3 the fourth call ends the set without stepping the statement; a limit of 0
  // means none.
  if (owner_ && owner_->maxRecords_ > 0 && reached_ >= owner_->maxRecords_) {  // as many as were asked for
    exhausted_ = eof_ = true;
    releaseStatement();
    return;
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    ++reached_;
    // An opening of a query reads a value from its row when it is asked for.
    if (owner_)
      rowInStatement_ = true;
    else
      keepRow();
    return;
  }
  exhausted_ = true;
  eof_ = true;
  if (rc != SQLITE_DONE) {
    // The message and the SQL are copied while the statement still exists, as releaseStatement()
    // leaves stmt_ null.
    sqlite3* h = sqlite3_db_handle(stmt_);
    const DbError e = Translate(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)),
                                QString::fromUtf8(sqlite3_sql(stmt_)), db_ ? db_->path_ : QString());
    releaseStatement();
    if (db_) db_->noticeLostTransaction(e);
    throw e;
  }
  releaseStatement();
}

// Needs a statement standing on a row. Afterwards value() reads current_, and the statement may be
// stepped or reset.
void Recordset::keepRow() {
  current_.resize(types_.size());
  for (int i = 0; i < int(current_.size()); ++i) current_[size_t(i)] = readValue(i);
  rowInStatement_ = false;
}

void Recordset::releaseStatement() {
  if (owner_)
    returnStatement(Row::Drop);  // no row left
  else
    sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

// Only for a statement with an owner_. With Row::Keep the current row stays readable, but as
// exhausted_ is set the next moveNext() arrives at the end.
void Recordset::returnStatement(Row row) {
  // The rows after the current one go with the statement, which is reset
  // for the query's next opening.
  if (rowInStatement_ && row == Row::Keep) keepRow();
  rowInStatement_ = false;
  sqlite3_reset(stmt_);
  stmt_ = nullptr;
  exhausted_ = true;
  owner_->cursor_ = nullptr;
  owner_ = nullptr;
}

bool Recordset::eof() const { return eof_; }
bool Recordset::bof() const { return bof_; }
// For a forward-only set this is the number of rows reached so far, which grows with each step.
int Recordset::recordCount() const { return type_ == Type::Snapshot ? rows_ : reached_; }

int Recordset::absolutePosition() const {
  if (bof_ || eof_) return -1;
  return type_ == Type::Snapshot ? pos_ : reached_ - 1;
}

void Recordset::moveFirst() {
  requireOpen();
  if (type_ == Type::ForwardOnly) throw NotSupported();
  if (rows_ == 0) throw NoCurrentRecord();
  pos_ = 0;
  bof_ = eof_ = false;
}

// A forward-only set has to read all its remaining rows to find the last one. eof_ is then cleared
// so that this row is current, while exhausted_ stays set and the next moveNext() ends the set.
void Recordset::moveLast() {
  requireOpen();
  if (type_ == Type::ForwardOnly) {
    if (eof_) throw NoCurrentRecord();
    if (rowInStatement_) keepRow();
    std::vector<QVariant> last = current_;
    while (!exhausted_) {
      stepForward();
      if (eof_) break;
      if (rowInStatement_) keepRow();
      last = current_;
    }
    current_ = std::move(last);
    eof_ = false;
    return;
  }
  if (rows_ == 0) throw NoCurrentRecord();
  pos_ = rows_ - 1;
  bof_ = eof_ = false;
}

void Recordset::moveNext() {
  requireOpen();
  if (eof_) throw NoCurrentRecord();
  if (type_ == Type::ForwardOnly) {
    bof_ = false;
    stepForward();
    return;
  }
  // From before the first row the move leads to row 0. With two rows, moves from there give pos_ 1
  // and then 2, which equals rows_ and sets eof_.
  if (bof_) {
    pos_ = 0;
    bof_ = false;
  } else {
    ++pos_;
  }
  if (pos_ >= rows_) {
    pos_ = rows_;
    eof_ = true;
  }
}

void Recordset::movePrevious() {
  requireOpen();
  if (type_ == Type::ForwardOnly) throw NotSupported();
  if (bof_) throw NoCurrentRecord();
  // From past the end the move leads back to the last row; from row 0 it leads to -1 and sets
  // bof_.
  if (eof_) {
    pos_ = rows_ - 1;
    eof_ = false;
  } else {
    --pos_;
  }
  if (pos_ < 0) {
    pos_ = -1;
    bof_ = true;
  }
}

int Recordset::fieldCount() const { return int(names_.size()); }

QString Recordset::fieldName(int index) const {
  if (index < 0 || index >= names_.size()) throw ItemNotFound();
  return names_[index];
}

// Case is ignored, the first of several equal names wins, and -1 means there is none.
int Recordset::fieldIndex(const QString& name) const {
  for (int i = 0; i < names_.size(); ++i)
    if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Recordset::value(int index) const {
  requireOpen();
  if (index < 0 || index >= int(types_.size())) throw ItemNotFound();
  if (bof_ || eof_) throw NoCurrentRecord();
  // Cells lie row by row in one array: with 5 columns, row 2 and column 3 are at 2 * 5 + 3 = 13.
  if (type_ == Type::Snapshot) return ValueOf(cells_[size_t(pos_) * types_.size() + size_t(index)]);
  if (rowInStatement_) return readValue(index);
  return current_[size_t(index)];
}

void Recordset::requireCurrentOf(int index, Type type) const {
  requireOpen();
  if (index < 0 || index >= int(types_.size())) throw ItemNotFound();
  if (type_ != type) throw NotSupported();
  if (bof_ || eof_) throw NoCurrentRecord();
}

// A view into texts_ without a copy, which must not be used after close(). An empty text gives an
// empty view, whereas a value not held as text gives nullopt.
std::optional<QByteArrayView> Recordset::textBytes(int index) const {
  requireCurrentOf(index, Type::Snapshot);
  const Cell& c = cells_[size_t(pos_) * types_.size() + size_t(index)];
  if (c.kind != kText) return std::nullopt;
  return QByteArrayView(reinterpret_cast<const char*>(c.payload), qsizetype(c.extra));
}

// The view lies in SQLite's own memory and ends with the next step, reset or conversion of that
// column. A row already copied to current_ gives nullopt.
std::optional<QByteArrayView> Recordset::statementTextBytes(int index) const {
  requireCurrentOf(index, Type::ForwardOnly);
  if (!rowInStatement_ || types_.at(index) == JetType::DateTime) return std::nullopt;
  if (sqlite3_column_type(stmt_, index) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  return QByteArrayView(text, qsizetype(sqlite3_column_bytes(stmt_, index)));
}

std::optional<qint64> Recordset::statementWholeNumber(int index) const {
  requireCurrentOf(index, Type::ForwardOnly);
  if (!rowInStatement_) return std::nullopt;
  return WholeNumberInStatement(index);
}

// Does not check for a current row, so the caller must know that the statement stands on one.
// Yes/no, date and text columns give nullopt even where a whole number is stored, as their values
// are not plain numbers.
std::optional<qint64> Recordset::WholeNumberInStatement(int index) const {
  if (sqlite3_column_type(stmt_, index) != SQLITE_INTEGER) return std::nullopt;
  const qint64 stored = sqlite3_column_int64(stmt_, index);
  switch (types_.at(index)) {
    case JetType::Long:
    case JetType::Byte:
      return qint64(int(stored));
    case JetType::Other:
      return stored;
    default:
      return std::nullopt;
  }
}

QString Recordset::TextInStatement(int index) const {
  if (index < 0 || index >= int(types_.size())) throw ItemNotFound();
  // A date's text is that of its value; a text is read as it lies, a whole
  // number of a number column written as readValue holds it.
  if (sqlite3_column_type(stmt_, index) == SQLITE_TEXT && types_.at(index) != JetType::DateTime)
    return ColumnText(stmt_, index);
  if (const std::optional<qint64> number = WholeNumberInStatement(index)) return QString::number(*number);
  return readValue(index).toString();
}

// Texts and whole numbers are turned into strings without a QVariant in between. NULL gives an
// empty string.
QString Recordset::text(int index) const {
  if (type_ != Type::Snapshot) return rowInStatement_ ? TextInStatement(index) : value(index).toString();
  requireOpen();
  if (index < 0 || index >= int(types_.size())) throw ItemNotFound();
  if (bof_ || eof_) throw NoCurrentRecord();
  const Cell& c = cells_[size_t(pos_) * types_.size() + size_t(index)];
  switch (c.kind) {
    case kText:
      return QString::fromUtf8(reinterpret_cast<const char*>(c.payload), qsizetype(c.extra));
    case kInt:
      return QString::number(int(c.payload));
    case kLongLong:
      return QString::number(qlonglong(c.payload));
    default:
      return ValueOf(c).toString();
  }
}

// Throws at the first name that is missing; an empty list only checks that the set is open.
void Recordset::requireFields(const QStringList& names) const {
  requireOpen();
  for (const QString& name : names)
    if (fieldIndex(name) < 0) throw ItemNotFound();
}

QVariant Recordset::value(const QString& name) const {
  requireOpen();
  const int index = fieldIndex(name);
  if (index < 0) throw ItemNotFound();
  return value(index);
}

}  // namespace platform
