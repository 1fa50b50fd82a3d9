// The database engine against real files: opening, errors, declared types,
// German text order, LIKE, dates, transactions and record sets.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCollator>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "faultydisk.h"
#include "platform/database.h"
#include "dberrorof.h"
#include "heftlisttable.h"
#include "testenv.h"

using platform::Database;
using platform::DbError;
using platform::JetType;
using platform::Recordset;
namespace dberr = platform::dberr;

namespace {

// The list and its details as the shipped schema declares them.
const char* const kCollectionSchema[] = {
    kHeftlistTable,
    "CREATE TABLE Details (Nr LONG NOT NULL, Ersterscheinung DATETIME, Untertitel TEXT(128) COLLATE NOCASE, "
    "Person1 TEXT(32) COLLATE NOCASE, Inhalt LONGTEXT COLLATE NOCASE, CONSTRAINT PrimaryKey PRIMARY KEY (Nr));",
};

// The text columns are written without a collation on purpose: FilesStayPlainSqlite checks that
// the stored declaration has gained COLLATE NOCASE. Nr has only a UNIQUE constraint, and two rows
// with the same Nr give kDuplicateKey.
const char* const kGestaltung =
    "CREATE TABLE Gestaltung (Nr LONG, TiBiZeichner TEXT(64), IlluZeichner TEXT(64), RZ BIT, "
    "RiZeObjekt TEXT(96), RiZeZeichner TEXT(64), CONSTRAINT Nummer UNIQUE(Nr));";

// The first column of the first row of a query.
QVariant Scalar(Database& db, const QString& sql) {
  // An empty result and a NULL in the first row both come back as a null QVariant, so a test that
  // must tell them apart asks for a COUNT(*) instead. The record set dies on return, so no read
  // stays open to block a later change.
  auto rs = db.openRecordset(sql);
  return rs->eof() ? QVariant() : rs->value(0);
}

QString Repeat(const QString& s, int n) { return s.repeated(n); }

// Writes each UTF-16 unit as hex, so that a control character or a lone accent can be seen in a
// failure message. "aÄ" becomes "U+0061 U+00c4 ".
std::string Codes(const QString& s) {
  std::string out;
  for (QChar c : s) out += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
  return out;
}

// Gives each test a fresh file with one HEFTLIST row and one Details row, both under Nr 1. Many
// expected counts below include this row, so a change to the setup shifts them. The file stays
// open through db, and a test that needs it closed has to reset or close db first.
class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.file(QStringLiteral("Velmora.mdb"));
    db = Database::create(path);
    for (const char* sql : kCollectionSchema) db->execute(QString::fromUtf8(sql));
    db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'Autor Eins', 'Titel Eins', 1, 'I', 0, NULL);"));
    db->execute(QStringLiteral("INSERT INTO Details (Nr, Ersterscheinung) VALUES (1, '1961-09-08');"));
  }

  // The condition goes into the statement as it stands, so it follows the engine's own rules for
  // text comparison, LIKE wildcards and yes/no values. Passing 1=1 counts the whole table.
  int Count(const QString& table, const QString& where) {
    return Scalar(*db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2;").arg(table, where)).toInt();
  }

  void AddAuthors(const QStringList& authors) {
    // Numbers start at 100 to stay clear of the row from SetUp. They start there again on the next
    // call, so a second call in one test collides with the first unless those rows are gone. The
    // names are put between quotes unchanged and must not hold a single quote themselves.
    int nr = 100;
    for (const QString& a : authors)
      db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (%1, '%2', 'T');").arg(nr++).arg(a));
  }

  // Collects the first column in the order the query delivers it. A NULL turns into an empty
  // string here, which is why callers that care wrap their columns in ifnull.
  QStringList Column(const QString& sql) {
    QStringList out;
    for (auto rs = db->openRecordset(sql); !rs->eof(); rs->moveNext()) out << rs->value(0).toString();
    return out;
  }

  // The order of these members matters: they are destroyed from last to first, so the database
  // closes its file before the folder object goes.
  TempFolder folder;
  QString path;
  std::unique_ptr<Database> db;
};

// ---------------------------------------------------------------------------
// Opening a file

class OpenTest : public ::testing::Test {
 protected:
  // A closed database file with a few pages of rows.
  QString MakeDatabase(const QString& name) {
    const QString p = folder.file(name);
    auto db = Database::create(p);
    db->execute(QString::fromUtf8(kCollectionSchema[0]));
    // One transaction around the inserts spares a commit to disk for each row. It is declared
    // after db and so ends before db does.
    platform::Transaction t(*db);
    // The volume matters to RefusedFilesStayUnchanged: 400 rows with about 50 bytes of text each
    // come to some 20,000 bytes, more than the 4 * 4096 = 16384 that test demands before it cuts
    // the file. OpeningWritesNothingUntilTheFirstChange counts the same 400 rows.
    for (int nr = 1; nr <= 400; ++nr)
      db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (%1, 'Autor %1', '%2');")
                      .arg(nr)
                      .arg(Repeat(QStringLiteral("x"), 40)));
    // A Transaction reports a failed commit through its return value, 0 meaning success, while
    // Database::commit throws. The result therefore has to be checked here, or a half-built file
    // would go unnoticed into the tests.
    EXPECT_EQ(t.commit(), 0);
    return p;
  }

  TempFolder folder;
};

TEST_F(OpenTest, MissingFileIsReportedAndNotCreated) {
  const QString p = folder.file(QStringLiteral("Fehlt.mdb"));
  const DbError e = ErrorOf([&] { Database::open(p); });
  EXPECT_EQ(e.number(), dberr::kFileNotFound);
  EXPECT_EQ(e.description(), QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(p));
  // SQLite creates an absent file when it is opened with the create flag, so a mistyped path could
  // leave an empty database behind.
  EXPECT_FALSE(QFile::exists(p));
}

TEST_F(OpenTest, CreateRefusesAnExistingFile) {
  const QString p = folder.write(QStringLiteral("da.mdb"), QByteArray("schon da"));
  EXPECT_EQ(ErrorOf([&] { Database::create(p); }).number(), dberr::kDatabaseExists);
  // The error number alone would not show whether the file had been emptied or overwritten before
  // the refusal, so its bytes are compared as well.
  EXPECT_EQ(ReadBytes(p), QByteArray("schon da"));
}

TEST_F(OpenTest, RefusedFilesStayUnchanged) {
  const QByteArray real = ReadBytes(MakeDatabase(QStringLiteral("real.mdb")));
  // The cuts below only mean something if the tables reach well past the second page; with a
  // smaller file, left(2 * 4096) could be a whole database.
  ASSERT_GT(real.size(), 4 * 4096);
  QByteArray scrambled = real;  // a database header over garbage
  // The first 100 bytes are SQLite's file header and stay intact, so the file passes a look at its
  // signature. The page structure starts right behind it: byte 100 becomes 0xA5 ^ 0x64 = 0xC1,
  // which is no valid SQLite page type.
  for (int i = 100; i < 4096; ++i) scrambled[i] = char(0xA5 ^ i);
  // Each case gets past a different simple check. SQLite by itself takes an empty file for an
  // empty database, so that refusal has to come from the engine. The explicit length 16 keeps the
  // closing NUL of the signature. The two cuts keep a good first page and lose later ones, which
  // only shows when the file's size or its content is looked at.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("Dies ist keine Datenbank.\r\n").repeated(100)},
      {"header only", QByteArray("SQLite format 3\0", 16)},
      {"cut after two pages", real.left(2 * 4096)},
      {"cut inside a page", real.left(real.size() - 1000)},
      {"garbage after the header", scrambled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = folder.write(QStringLiteral("kaputt.mdb"), c.bytes);
    const DbError e = ErrorOf([&] { Database::open(p); });
    EXPECT_EQ(e.number(), dberr::kNotADatabase);
    EXPECT_EQ(e.description(), QStringLiteral("Nicht erkanntes Datenbankformat '%1'.").arg(p));
    EXPECT_EQ(ReadBytes(p), c.bytes);
    // A side file left after the refusal would be picked up as belonging to whatever database is
    // later put under this name.
    EXPECT_FALSE(QFile::exists(p + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(p + QStringLiteral("-journal")));
  }
}

// Text limits of a crafted schema: a limit that an int holds is the
// column's, one beyond it makes the file one of another kind, refused as such.
TEST_F(OpenTest, TextLimitsBeyondRangeAreRefusedAsDamage) {
  // The values sit on the edges of a 32-bit int. 2147483647 is the largest it holds and 2147483648
  // is one more. 4294967297 is 2^32 + 1 and would pass for a limit of 1 if it were cut to 32 bits.
  // The long run of zeros before 64 shows that the value decides and not the number of digits.
  const struct {
    const char* type;
    int limit;  // 0: the file is refused
  } cases[] = {
      {"TEXT(64)", 64},
      {"TEXT(2147483647)", 2147483647},
      {"TEXT(2147483648)", 0},
      {"TEXT(4294967297)", 0},
      {"VARCHAR ( 99999999999 )", 0},
      {"TEXT(000000000000000000000000064)", 64},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const QString p = folder.file(QStringLiteral("Schema%1.mdb").arg(++n));
    sqlite3* raw = nullptr;
    // The table is made through SQLite directly, so the declaration lands in the file exactly as
    // written, without passing through Database::execute and its own handling of CREATE TABLE.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(p).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    const QByteArray sql = QByteArray("CREATE TABLE Probe (Name ") + c.type + ");";
    ASSERT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const QByteArray before = ReadBytes(p);
    if (c.limit == 0) {
      EXPECT_EQ(ErrorOf([&] { Database::open(p); }).number(), dberr::kNotADatabase);
      EXPECT_EQ(ReadBytes(p), before);
      continue;
    }
    auto db = Database::open(p);
    // columnType hands the limit back through this pointer. It starts at 0, which none of the
    // accepted cases expects, so a call that left it untouched would fail the comparison.
    int limit = 0;
    EXPECT_EQ(db->columnType(QStringLiteral("Probe"), QStringLiteral("Name"), &limit), JetType::Text);
    EXPECT_EQ(limit, c.limit);
  }
}

TEST_F(OpenTest, FileIsUsedExclusively) {
  const QString p = MakeDatabase(QStringLiteral("Velmora.mdb"));
  auto first = Database::open(p);
  // POSIX record locks belong to the process, and closing any descriptor of the file drops them.
  // An ordinary open, read and close here would release the lock under test, so the bytes come
  // from the helper meant for open files.
  const QByteArray before = ReadBytesOfOpenFile(p);

  const DbError e = ErrorOf([&] { Database::open(p); });
  EXPECT_EQ(e.number(), dberr::kAlreadyOpen);
  EXPECT_TRUE(e.description().contains(QLatin1Char('\'') + p + QLatin1Char('\''))) << e.description().toStdString();
  EXPECT_EQ(ReadBytesOfOpenFile(p), before);

  // The refused attempt must not have dropped the first one's lock, which a
  // stray descriptor on the file would do: another process still finds it locked.
  const QByteArray native = QFile::encodeName(p);
  // F_GETLK reports only locks held by other processes, so the parent could not see its own. A
  // forked child does not inherit record locks and can therefore find the parent's.
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(native.constData(), O_RDONLY);
    struct flock probe = {};
    // Asking for a write lock finds a conflict with read locks and write locks alike. If nothing
    // stands in the way, fcntl sets l_type to F_UNLCK; otherwise it describes the lock it met.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;  // where SQLite takes its locks
    probe.l_len = 512 + 2;
    const bool locked = fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    // _exit ends the child without running destructors or exit handlers. A normal return would let
    // the copy of the test in the child close the database and clear up the folder that the parent
    // still uses.
    _exit(locked ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the file is no longer locked";

  // The first one still works, and once it is closed the file opens again.
  EXPECT_EQ(first->execute(QStringLiteral("UPDATE HEFTLIST SET Bemerkung='x' WHERE Nr=1;")), 1);
  first->close();
  auto second = Database::open(p);
  EXPECT_EQ(Scalar(*second, QStringLiteral("SELECT Bemerkung FROM HEFTLIST WHERE Nr=1;")).toString(),
            QStringLiteral("x"));
  // The exclusive use also holds against the same process, so this connection has to go before the
  // next open can succeed.
  second.reset();
  EXPECT_NO_THROW(Database::open(p));
}

TEST_F(OpenTest, ReadOnlyFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes any file";
  const QString p = MakeDatabase(QStringLiteral("Velmora.mdb"));
  QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_EQ(ErrorOf([&] { Database::open(p); }).number(), dberr::kCannotOpen);
}

// Two programs started at the same moment: exactly one of them gets the
// file, the other is told that it is in use.
TEST_F(OpenTest, OfTwoSimultaneousOpensExactlyOneGetsTheFile) {
  const QString p = MakeDatabase(QStringLiteral("Velmora.mdb"));
  Database::open(p).reset();  // SQLite and the collation are set up before the forks
  for (int round = 0; round < 10; ++round) {
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    // The moment is fixed before the fork, so both processes wait for the same point on the same
    // clock. The 30 milliseconds leave time for the child to come up; without them the parent
    // would usually be first and there would be no race.
    const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    // 0 when opened, else the error number; the opened file stays held.
    auto attempt = [&p, start](std::unique_ptr<Database>& held) {
      // Spins instead of sleeping, because the wake-up from a sleep varies and would pull the two
      // attempts apart.
      while (std::chrono::steady_clock::now() < start) {
      }
      try {
        held = Database::open(p);
        return 0;
      } catch (const DbError& e) {
        return e.number();
      }
    };
    const pid_t child = fork();
    if (child == 0) {
      std::unique_ptr<Database> held;
      const int result = attempt(held);
      char done = 0;
      // The number is sent as soon as the attempt is over, while the file is still held. Should
      // the write fail, the child exits with 1 without waiting for the parent's byte.
      const bool told = write(toParent[1], &result, sizeof result) == sizeof result;
      if (told) (void)!read(toChild[0], &done, 1);  // holds the file until the parent has tried
      held.reset();
      _exit(told ? 0 : 1);
    }
    std::unique_ptr<Database> held;
    const int mine = attempt(held);
    int theirs = -1;
    // The parent keeps its own file until the child's result has arrived. If it let go earlier, a
    // slower child could open the file after it and both would count as winners, though they never
    // held it together.
    EXPECT_EQ(read(toParent[0], &theirs, sizeof theirs), ssize_t(sizeof theirs));
    held.reset();
    // Only now may the child give up the file. The byte comes after the parent's attempt and after
    // its release, and then waitpid collects the child so that the next round starts with the file
    // free.
    EXPECT_EQ(write(toChild[1], "x", 1), 1);
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // Each round opens two new pipes, so both ends of each are closed here to keep descriptors
    // from piling up over the ten rounds.
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
    SCOPED_TRACE(round);
    EXPECT_EQ(int(mine == 0) + int(theirs == 0), 1) << mine << " " << theirs;
    // Being the only winner is not enough: the loser must be told that the file is in use. A
    // collision at the same instant must not come out as a damaged file or a general failure to
    // open.
    for (int result : {mine, theirs}) EXPECT_TRUE(result == 0 || result == dberr::kAlreadyOpen) << result;
  }
}

// Opening reads and locks: a file that passes the engine's checks and is then
// refused by the program's own stays as it was, and nothing is left beside
// it. Its first change gives it the write-ahead log.
TEST_F(OpenTest, OpeningWritesNothingUntilTheFirstChange) {
  const QString real = MakeDatabase(QStringLiteral("Velmora.mdb"));
  // A time far in the past exposes a write that puts back identical bytes, which the comparison of
  // the contents alone would miss.
  const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
  // The journal mode WAL is recorded in the file itself and survives closing. A plain SQLite read
  // of such a file would normally create -wal and -shm files beside it, so this mode is the harder
  // one for the promise that nothing is left.
  for (const char* mode : {"DELETE", "WAL"}) {
    SCOPED_TRACE(mode);
    const QString p = folder.file(QStringLiteral("Fremd-%1.mdb").arg(QLatin1String(mode)));
    ASSERT_TRUE(QFile::copy(real, p));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(p).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, QByteArray("PRAGMA journal_mode=").append(mode).constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closing the last connection moves a write-ahead log into the main file and removes it, so
    // the bytes read below are the whole database.
    sqlite3_close(raw);
    {
      QFile f(p);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = ReadBytes(p);
    {
      auto db = Database::open(p);
      // The read belongs to the claim: going through the 400 rows must leave the file as untouched
      // as merely opening it does.
      EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")).toInt(), 400);
    }
    EXPECT_EQ(ReadBytes(p), before);
    EXPECT_EQ(QFileInfo(p).lastModified(), old);
    for (const char* beside : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(QFile::exists(p + QLatin1String(beside)));

    auto db = Database::open(p);
    db->execute(QStringLiteral("UPDATE HEFTLIST SET Bemerkung='x' WHERE Nr=1;"));
    // The database is closed first so that its log is carried over into the main file; before that
    // the changed header could still be in the -wal file alone.
    db.reset();
    // Byte 18 of an SQLite header is the write version, 1 for the rollback journal and 2 for the
    // write-ahead log. The copy in DELETE mode has to go from 1 to 2, the one in WAL mode stays at
    // 2.
    EXPECT_EQ(ReadBytes(p).at(18), 2) << "write-ahead log";
  }
}

// A file the user may not write to, or one in a folder he may not write to:
// opening tells it at once or the first change does (3051), before anything
// is written. Run by a child that gives up root's rights.
TEST_F(OpenTest, FilesWithoutWriteRightsAreRefusedUnchanged) {
  const QString real = MakeDatabase(QStringLiteral("Velmora.mdb"));
  // The child may run as another user, who needs the execute right on this folder to reach the
  // files inside it. Without it, every open would fail at the folder and the cases would show
  // nothing about the rights under test.
  QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ExeOther | QFile::ExeGroup);
  const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
  const auto reachable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
  const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // The two kinds of case separate the rights. In a read-only folder the file itself could be
  // written, but SQLite could not create its journal or log beside it. With a read-only file it is
  // the other way round.
  const struct {
    const char* what;
    const char* mode;
    QFile::Permissions file, place;
  } cases[] = {
      {"read-only folder", "DELETE", readable | writable, reachable},
      {"read-only folder", "WAL", readable | writable, reachable},
      {"read-only file", "DELETE", readable, reachable | writable},
      {"read-only file", "WAL", readable, reachable | writable},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.mode);
    const QString place = folder.file(QStringLiteral("ort%1").arg(++n));
    const QString p = place + QStringLiteral("/Velmora.mdb");
    ASSERT_TRUE(QDir().mkpath(place));
    ASSERT_TRUE(QFile::copy(real, p));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(p).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, QByteArray("PRAGMA journal_mode=").append(c.mode).constData(), nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // The rights are taken away only after the copy and the change of journal mode, since both of
    // these have to write into the same folder.
    QFile::setPermissions(p, c.file);
    QFile::setPermissions(place, c.place);
    const QByteArray before = ReadBytes(p);

    const pid_t child = fork();
    if (child == 0) {
      // The group has to change before the user, because once the user id is given up the process
      // may no longer change its group. Exit code 100 tells the parent that the switch failed and
      // that the result would mean nothing.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
      int number = 0;
      try {
        auto db = Database::open(p);
        // Opening may succeed where reading is allowed, so this call forces the question of write
        // rights without changing a row. An error from either call ends up in the same number.
        db->startWriting();
      } catch (const DbError& e) {
        number = e.number();
      }
      // Checks made in the child would not reach the parent's test result, so the exit code
      // carries the verdict.
      _exit(number == dberr::kCannotOpen ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no other user to run as";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with 3051";
    EXPECT_EQ(ReadBytes(p), before);
    // The folder must hold the database and nothing else: no journal, log or shared memory file
    // left from the attempt.
    EXPECT_EQ(QDir(place).entryList(QDir::Files), QStringList{QStringLiteral("Velmora.mdb")});
    // The owner gets the write right back, without which the file inside could not be removed when
    // the folder is cleared up.
    QFile::setPermissions(place, reachable | QFile::WriteOwner);
  }
}

TEST_F(OpenTest, FilesStayPlainSqlite) {
  const QString p = MakeDatabase(QStringLiteral("Velmora.mdb"));
  {
    auto db = Database::open(p);
    db->execute(QString::fromUtf8(kGestaltung));
  }
  sqlite3* raw = nullptr;
  // A bare SQLite connection stands for any other program here. Nothing of the engine is
  // registered on it, so the schema has to be readable with what SQLite itself provides.
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(p).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", -1, &st, nullptr),
            SQLITE_OK);
  QStringList objects;
  QString gestaltung;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    objects << type + QLatin1Char(' ') + name;
    if (name == QLatin1String("Gestaltung"))
      gestaltung = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
  }
  sqlite3_finalize(st);
  sqlite3_close(raw);
  // The rules for types, lengths and yes/no values have to be kept by the engine and not by
  // triggers in the file, which other programs would then run too.
  for (const QString& o : objects) EXPECT_FALSE(o.startsWith(QLatin1String("trigger"))) << o.toStdString();
  // The sizes stay as declared and only the collation is added. NOCASE is a name SQLite knows by
  // itself, although its built-in version folds ASCII letters only. RZ is checked up to its comma,
  // to show that a column that is not text gets no addition.
  EXPECT_TRUE(gestaltung.contains(QLatin1String("TiBiZeichner TEXT(64) COLLATE NOCASE"))) << gestaltung.toStdString();
  EXPECT_TRUE(gestaltung.contains(QLatin1String("RZ BIT,"))) << gestaltung.toStdString();
}

// ---------------------------------------------------------------------------
// Errors

TEST_F(CollectionTest, FailuresCarryTheEngineNumberAndText) {
  // Kept in a variable because it runs twice: here it succeeds and creates the index, and as one
  // of the cases it must fail because INS1 already exists.
  const QString statusIndex = QStringLiteral("CREATE INDEX INS1 ON Status (Nr);");
  db->execute(QStringLiteral("CREATE TABLE Status (Nr LONG, ENum LONG, StatusWert TEXT(128));"));
  db->execute(statusIndex);
  const QString deleteSyntax = QStringLiteral("DELETE FROM HEFTLIST WHERE Nr = = 1;");
  // Many values sit just past a limit: 26 characters for Autor, where 25 fit, 256 and -1 for the
  // byte column Auflage, and 2147483648 = 2^31 for the long column Nr. The last case starts with a
  // valid UPDATE, so it also shows that the first statement does not run when a second one follows
  // it.
  const struct {
    QString sql;
    int number;
    QString description;  // whole text, or a part of it when `part`
    // With an empty description and part set, the text check is met by any message, since every
    // string contains the empty one. Those rows test the number alone.
    bool part;
  } cases[] = {
      {QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (1, 'A', 'T');"), dberr::kDuplicateKey,
       QStringLiteral("mehrfach vorkommende Werte"), true},
      {QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (2, '', 'T');"), dberr::kZeroLength,
       QStringLiteral("Feld 'HEFTLIST.Autor' kann keine Zeichenfolge der Länge Null sein."), false},
      {QStringLiteral("UPDATE HEFTLIST SET Titel='' WHERE Nr=1;"), dberr::kZeroLength,
       QStringLiteral("Feld 'HEFTLIST.Titel' kann keine Zeichenfolge der Länge Null sein."), false},
      {QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (NULL, 'A', 'T');"), dberr::kRequired,
       QStringLiteral("Sie müssen einen Wert in das Feld 'HEFTLIST.Nr' eingeben."), false},
      {QStringLiteral("UPDATE HEFTLIST SET Autor='%1' WHERE Nr=1;").arg(Repeat(QStringLiteral("a"), 26)),
       dberr::kTextTooLong,
       QStringLiteral("Das Feld 'HEFTLIST.Autor' ist zu klein für die Datenmenge, die Sie hinzufügen möchten. "
                      "Versuchen Sie, weniger Daten einzufügen."),
       false},
      {QStringLiteral("UPDATE HEFTLIST SET Nr='zwei' WHERE Nr=1;"), dberr::kTypeMismatch,
       QStringLiteral("Datentypen in Kriterienausdruck unverträglich."), false},
      {QStringLiteral("UPDATE HEFTLIST SET GL='ja' WHERE Nr=1;"), dberr::kTypeMismatch, QString(), true},
      {QStringLiteral("UPDATE Details SET Ersterscheinung='30.02.2005' WHERE Nr=1;"), dberr::kTypeMismatch, QString(),
       true},
      {QStringLiteral("UPDATE HEFTLIST SET Auflage=256 WHERE Nr=1;"), dberr::kNumericOverflow,
       QStringLiteral("Numerischer Feldüberlauf."), false},
      {QStringLiteral("UPDATE HEFTLIST SET Auflage=-1 WHERE Nr=1;"), dberr::kNumericOverflow, QString(), true},
      {QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (2147483648, 'A', 'T');"),
       dberr::kNumericOverflow, QString(), true},
      {QStringLiteral("UPDATE HEFTLIST SET WHERE Nr=1;"), dberr::kSyntaxUpdate,
       QStringLiteral("Syntaxfehler in UPDATE-Anweisung."), false},
      {QStringLiteral("INSERT INTO HEFTLIST VALUES (2,, 'T');"), dberr::kSyntaxInsert,
       QStringLiteral("Syntaxfehler in der INSERT INTO-Anweisung."), false},
      {QStringLiteral("CREATE TABLE Neu (Nr LONG,, Name TEXT(5));"), dberr::kSyntaxCreateTable,
       QStringLiteral("Syntaxfehler in der CREATE TABLE-Anweisung."), false},
      {deleteSyntax, dberr::kSyntaxExpression,
       QStringLiteral("Syntaxfehler (fehlender Operator) in Abfrageausdruck '%1'.").arg(deleteSyntax), false},
      {QStringLiteral("DELETE FROM Nirgends;"), dberr::kUnknownTable,
       QStringLiteral("Die Eingabetabelle oder Abfrage 'Nirgends' wurde nicht gefunden."), true},
      {QStringLiteral("UPDATE HEFTLIST SET Gibts=1;"), dberr::kTooFewParameters,
       QStringLiteral("Zu wenige Parameter. 1 erwartet."), false},
      {QStringLiteral("CREATE TABLE HEFTLIST (Nr LONG);"), dberr::kTableExists,
       QStringLiteral("Tabelle 'HEFTLIST' ist bereits vorhanden."), false},
      {statusIndex, dberr::kIndexExists, QStringLiteral("Tabelle 'Status' hat bereits einen Index namens 'INS1'."),
       false},
      {QStringLiteral("UPDATE HEFTLIST SET Zyklus='II' WHERE Nr=1; DELETE FROM HEFTLIST;"), dberr::kTrailingCharacters,
       QStringLiteral("Zeichen nach dem Ende der SQL-Anweisung gefunden."), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    const DbError e = ErrorOf([&] { db->execute(c.sql); });
    EXPECT_EQ(e.number(), c.number);
    if (c.part)
      EXPECT_TRUE(e.description().contains(c.description)) << e.description().toStdString();
    else
      EXPECT_EQ(e.description(), c.description);
    // The list describes the latest failure. A size of one after each case shows that an error
    // replaces the previous entry and is not added to it.
    ASSERT_EQ(db->errors().size(), 1u);
    EXPECT_EQ(db->errors().front().number(), c.number);
  }
  // Nothing of any of them happened.
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Nr=1 AND Autor='Autor Eins' AND Titel='Titel Eins' AND "
                                                             "Auflage=1 AND Zyklus='I' AND GL=0")),
            1);
  // The row from SetUp must be the only one, so none of the refused inserts left a row behind.
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("1=1")), 1);

  db->execute(QStringLiteral("UPDATE HEFTLIST SET Zyklus='II' WHERE Nr=1;"));
  // A statement that succeeds clears the list, so a caller that looks at it afterwards does not
  // meet an old error.
  EXPECT_TRUE(db->errors().empty());
}

TEST_F(CollectionTest, UnknownEngineFailuresStillGetANumber) {
  const DbError e = ErrorOf([&] { db->execute(QStringLiteral("SELECT * FROM HEFTLIST;")); });
  EXPECT_NE(e.number(), 0);
  // SQLite's zeroblob takes one argument, so this fails with a message that none of the cases
  // above cover. Such a failure must still bring a number and a text, because callers tell success
  // from failure by the number.
  const DbError f = ErrorOf([&] { db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr) SELECT zeroblob(-1, 2);")); });
  EXPECT_NE(f.number(), 0);
  EXPECT_FALSE(f.description().isEmpty());
}

// A full or failing disk reaches the caller in the engine's numbers and
// words, for a statement of its own and for the commit of a unit; nothing of
// the change stays, and with room again the file works on.
TEST(DiskFailureTest, FailuresOfTheDiskCarryTheEngineNumberAndText) {
  // Stands before the database so that it is in place when the file is opened and outlives the
  // connection that uses it.
  FaultyDisk disk;
  TempFolder folder;
  auto db = Database::create(folder.file(QStringLiteral("Velmora.mdb")));
  db->execute(QString::fromUtf8(kCollectionSchema[0]));
  db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'Autor Eins', 'Titel Eins', 1, 'I', 0, NULL);"));
  const struct {
    FaultyDisk::Fault fault;
    int number;
    const char* description;
  } cases[] = {
      {FaultyDisk::Fault::Full, dberr::kDiskFull, "Nicht genügend Speicherplatz auf dem Datenträger."},
      {FaultyDisk::Fault::IoError, dberr::kDiskError, "Datenträger- oder Netzwerkfehler."},
  };
  const QString count = QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Titel='Titel Eins';");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    disk.fail(c.fault);
    // Outside a transaction each statement commits by itself, so the disk error appears in
    // execute. The DELETE is there because it would empty the table if any part of it stayed.
    for (const char* sql : {"UPDATE HEFTLIST SET Titel='Neu' WHERE Nr=1;", "DELETE FROM HEFTLIST;"}) {
      const DbError e = ErrorOf([&] { db->execute(QString::fromUtf8(sql)); });
      EXPECT_EQ(e.number(), c.number) << sql;
      EXPECT_EQ(e.description(), QString::fromUtf8(c.description)) << sql;
    }
    {
      platform::Transaction unit(*db);
      // This succeeds although the disk is already failing: the change stays in SQLite's page
      // cache and is written at the commit. The error is therefore expected from the outermost
      // commit and not from the statements before it.
      db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (2, 'A', 'T');"));
      db->beginTransaction();  // an inner unit commits with the outer one
      db->execute(QStringLiteral("UPDATE HEFTLIST SET Titel='Neu' WHERE Nr=1;"));
      db->commit();
      EXPECT_EQ(unit.commit(), c.number);
      // The unit keeps the error of its commit, so a caller that only had the number can still ask
      // for the text.
      EXPECT_EQ(unit.error().number(), c.number);
      EXPECT_EQ(unit.error().description(), QString::fromUtf8(c.description));
      // A failed commit also ends the transaction. If the depth stayed at 1, the next unit would
      // nest inside a dead one and commit nothing by itself.
      EXPECT_EQ(db->transactionDepth(), 0);
    }
    db->beginTransaction();
    db->execute(QStringLiteral("DELETE FROM HEFTLIST;"));
    // The same failure through Database directly: commit throws here, where the Transaction object
    // returns the number.
    EXPECT_EQ(ErrorOf([&] { db->commit(); }).number(), c.number);
    EXPECT_EQ(db->transactionDepth(), 0);
    // Proves that the writes were really refused, so the errors above come from the simulated disk
    // and not from some other cause.
    EXPECT_GT(disk.failedWrites(), 0);
    disk.heal();
    EXPECT_EQ(Scalar(*db, count).toInt(), 1);
    // Both counts are needed. The first shows that Nr 1 still has its old title, the second that
    // neither the inserted Nr 2 nor the DELETE took effect.
    EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")).toInt(), 1);
  }
  platform::Transaction unit(*db);
  db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (2, 'A', 'T');"));
  EXPECT_EQ(unit.commit(), 0);
  EXPECT_EQ(unit.error().number(), 0);
  // The file is used exclusively, so this connection has to be closed before it can be opened
  // again to see what really reached the disk.
  db.reset();
  auto again = Database::open(folder.file(QStringLiteral("Velmora.mdb")));
  EXPECT_EQ(Scalar(*again, QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")).toInt(), 2);
}

// The engine ends a whole transaction by itself on some failures: a full or
// failing disk while it writes pages out before the commit, a trigger's
// ROLLBACK. The units still open keep their places, so nothing runs outside
// a transaction meanwhile: every change, every new unit and every commit
// fails with the error that ended it, until the outermost unit is closed.
TEST(LostTransactionTest, UnitsOfALostTransactionFailUntilTheOutermostCloses) {
  FaultyDisk disk;
  TempFolder folder;
  auto db = Database::create(folder.file(QStringLiteral("Velmora.mdb")));
  db->execute(QString::fromUtf8(kCollectionSchema[0]));
  db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'Autor Eins', 'Titel Eins', 1, 'I', 0, NULL);"));
  // RAISE(ROLLBACK) ends the whole transaction and not just the statement. This gives a way to
  // lose one while the disk works, triggered by the single number 999.
  db->execute(QStringLiteral("CREATE TRIGGER Zurueck BEFORE INSERT ON HEFTLIST WHEN NEW.Nr = 999 "
                             "BEGIN SELECT RAISE(ROLLBACK, 'zurück'); END;"));
  // A small cache: the transaction's pages go to the disk while it runs.
  db->execute(QStringLiteral("PRAGMA cache_size = 10;"));
  const QString count = QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;");
  const struct {
    const char* cause;
    FaultyDisk::Fault fault;
    bool commitOutermost;  // else it is rolled back
  } causes[] = {
      {"disk full", FaultyDisk::Fault::Full, true},
      {"I/O error", FaultyDisk::Fault::IoError, false},
      {"trigger", FaultyDisk::Fault::None, true},
  };
  for (const auto& c : causes) {
    SCOPED_TRACE(c.cause);
    // Held in an optional so that the outermost unit can be destroyed in the middle of the loop
    // body, which is how a unit is rolled back without a commit.
    std::optional<platform::Transaction> run(std::in_place, *db);
    platform::Transaction unit(*db);
    disk.fail(c.fault);
    int number = 0;
    // Inserts until one of them fails. With a failing disk that happens when the small cache has
    // to write pages out. In the trigger case 50 inserts pass first, 100 to 149, and then 999 is
    // written in place of 150, so there is earlier work to lose.
    for (int nr = 100; nr < 5000 && number == 0; ++nr) {
      const int written = c.fault == FaultyDisk::Fault::None && nr == 150 ? 999 : nr;
      try {
        db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Bemerkung) VALUES (%1, 'A', 'T', '%2');")
                        .arg(written)
                        .arg(Repeat(QStringLiteral("x"), 60)));
      } catch (const DbError& e) {
        number = e.number();
      }
    }
    // The disk works again from here on, so the errors checked below can only come from the state
    // the engine keeps about the lost transaction.
    disk.heal();
    ASSERT_NE(number, 0);
    EXPECT_TRUE(unit.lost());
    EXPECT_TRUE(run->lost());
    // SQLite has no transaction any more, but both units are still counted. If the depth fell to 0
    // at once, the next statement of the caller would run and commit on its own.
    EXPECT_EQ(db->transactionDepth(), 2);
    // Nothing changes outside the lost transaction; reads see the file.
    for (const char* sql : {"INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (2, 'A', 'T');",
                            "UPDATE HEFTLIST SET Titel='Neu' WHERE Nr=1;", "DELETE FROM HEFTLIST;"})
      EXPECT_EQ(ErrorOf([&] { db->execute(QString::fromUtf8(sql)); }).number(), number) << sql;
    // Reading stays possible and shows the file as it was before the outer unit: the row from the
    // start and none of the inserts.
    EXPECT_EQ(Scalar(*db, count).toInt(), 1);
    {
      // A unit begun at this point does not throw. It takes over the error that ended the
      // transaction, and its commit returns it, so code further in that knows nothing of the loss
      // also stops.
      platform::Transaction inner(*db);
      EXPECT_EQ(inner.error().number(), number);
      EXPECT_TRUE(inner.lost());
      EXPECT_EQ(inner.commit(), number);
    }
    EXPECT_EQ(db->transactionDepth(), 2);
    // Closes this level only, from 2 to 1. The outer unit stays lost, because the work it covered
    // is gone as well.
    EXPECT_EQ(unit.commit(), number);
    EXPECT_EQ(db->transactionDepth(), 1);
    EXPECT_TRUE(run->lost());
    // The outermost unit can be closed in two ways and both must clear the state. A commit returns
    // the old error once more, while destroying the unit rolls it back silently.
    if (c.commitOutermost)
      EXPECT_EQ(run->commit(), number);
    else
      run.reset();
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(Scalar(*db, count).toInt(), 1);
    EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Titel='Titel Eins';")).toInt(), 1);
    // The file works on as before.
    platform::Transaction again(*db);
    EXPECT_FALSE(again.lost());
    db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (2, 'A', 'T');"));
    EXPECT_EQ(again.commit(), 0);
    EXPECT_EQ(Scalar(*db, count).toInt(), 2);
    // Puts the table back to one row, since the next cause expects a count of 1 and inserts Nr 2
    // again.
    db->execute(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=2;"));
  }
  // A single unit that loses its transaction fails its commit as any other.
  platform::Transaction single(*db);
  EXPECT_NE(ErrorOf([&] { db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (999, 'A', 'T');")); })
                .number(),
            0);
  EXPECT_TRUE(single.lost());
  EXPECT_NE(single.commit(), 0);
  EXPECT_EQ(db->transactionDepth(), 0);
  EXPECT_EQ(Scalar(*db, count).toInt(), 1);
}

// A table a running read holds cannot be changed: a lock of the engine,
// not a file opened elsewhere.
TEST_F(CollectionTest, ALockedTableIsReportedAsLocked) {
  // The kind of record set matters: a forward-only one keeps its statement running and so holds
  // the table. A snapshot has its rows already and would leave nothing to block the DROP.
  auto reading = db->openRecordset(QStringLiteral("SELECT * FROM Details;"), Recordset::Type::ForwardOnly);
  const DbError e = ErrorOf([&] { db->execute(QStringLiteral("DROP TABLE Details;")); });
  EXPECT_EQ(e.number(), dberr::kLocked);
  EXPECT_EQ(e.description(), QStringLiteral("Aktualisieren nicht möglich; momentan gesperrt."));
  reading->close();
  EXPECT_TRUE(db->tableExists(QStringLiteral("Details")));
}

// SQLite would read a statement only up to a NUL inside it; the engine
// refuses such a statement whole, with an error of its own.
TEST_F(CollectionTest, AStatementWithANulCharacterIsRefusedWhole) {
  // Built from a QChar so that the string holds exactly one character with code 0, which is then
  // joined between the parts of each statement.
  const QString nul(QChar(0));
  // Two places with different dangers. Cut at the NUL, the first would end inside an open text
  // literal. The second would be a complete UPDATE that runs, while the DELETE behind it vanished
  // unnoticed.
  const QString statements[] = {
      QStringLiteral("UPDATE HEFTLIST SET Titel='Neu") + nul + QStringLiteral("er Titel' WHERE Nr=1;"),
      QStringLiteral("UPDATE HEFTLIST SET Titel='Neu' WHERE Nr=1;") + nul + QStringLiteral("DELETE FROM HEFTLIST;"),
  };
  for (const QString& sql : statements) {
    const DbError e = ErrorOf([&] { db->execute(sql); });
    EXPECT_EQ(e.number(), dberr::kNulCharacter);
    EXPECT_EQ(e.description(),
              QStringLiteral("Ungültiges Zeichen in der SQL-Anweisung: Sie enthält ein Nullzeichen (Zeichencode 0)."));
    EXPECT_EQ(db->errors().size(), 1u);
  }
  // Record sets take their SQL by another route than execute, and the same refusal has to hold
  // there.
  EXPECT_EQ(ErrorOf([&] { db->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST") + nul + QStringLiteral(";")); })
                .number(),
            dberr::kNulCharacter);
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Titel='Titel Eins'")), 1);
}

TEST_F(CollectionTest, OnlyOneStatementRuns) {
  // blanks, semicolons and comments after the statement are fine
  EXPECT_EQ(db->execute(QStringLiteral("UPDATE HEFTLIST SET Zyklus='II' WHERE Nr=1; ; -- Rest\n /* noch */ ")), 1);

  // The second statement would change the table if it ran. The count of rows with Zyklus 'II'
  // shows that it did not.
  const DbError e =
      ErrorOf([&] { db->openRecordset(QStringLiteral("SELECT * FROM HEFTLIST; UPDATE HEFTLIST SET Zyklus='III';")); });
  EXPECT_EQ(e.number(), dberr::kTrailingCharacters);
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Zyklus='II'")), 1);

  // a record set only reads; changes go through execute, where they are checked
  EXPECT_EQ(ErrorOf([&] {
              db->openRecordset(QStringLiteral("UPDATE HEFTLIST SET Zyklus='%1';").arg(Repeat("X", 9)));
            }).number(),
            dberr::kInvalidOperation);
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Zyklus='II'")), 1);
}

// ---------------------------------------------------------------------------
// Declared types

TEST_F(CollectionTest, YesNoColumnsStoreMinusOneForTrue) {
  // Any value other than zero is stored as -1, so a condition GL=-1 finds it whatever was written.
  // Five of the seven values count as true, and the row from SetUp has 0, which gives the 5
  // checked at the end.
  const struct {
    const char* written;
    int stored;
  } cases[] = {{"255", -1}, {"-1", -1}, {"1", -1}, {"True", -1}, {"'1'", -1}, {"0", 0}, {"False", 0}};
  int nr = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, GL) VALUES (%1, 'A', 'T', %2);")
                    .arg(nr)
                    .arg(QLatin1String(c.written)));
    // Adding 0 makes the column an expression without a declared type, so the stored number comes
    // back. Read plainly, the same column gives a bool, as checked below.
    EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT GL + 0 FROM HEFTLIST WHERE Nr=%1;").arg(nr)).toInt(), c.stored);
    // Set to 0 first, so that the UPDATE has a real change to make and its conversion is tested
    // apart from that of the INSERT.
    db->execute(QStringLiteral("UPDATE HEFTLIST SET GL=0 WHERE Nr=%1;").arg(nr));
    db->execute(QStringLiteral("UPDATE HEFTLIST SET GL=%1 WHERE Nr=%2;").arg(QLatin1String(c.written)).arg(nr));
    EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT GL + 0 FROM HEFTLIST WHERE Nr=%1;").arg(nr)).toInt(), c.stored);
    const QVariant typed = Scalar(*db, QStringLiteral("SELECT GL FROM HEFTLIST WHERE Nr=%1;").arg(nr));
    EXPECT_EQ(typed.typeId(), QMetaType::Bool);
    EXPECT_EQ(typed.toBool(), c.stored != 0);
    ++nr;
  }
  // the way the filter asks for read entries
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("GL=-1")), 5);
}

TEST_F(CollectionTest, DatesAreStoredIsoAndReadAsDates) {
  // Dotted dates are read day first, so '4.3.2005' is stored as 2005-03-04. A value without a time
  // reads back as a QDate and one with a time as a QDateTime. Seconds left out are stored as 00.
  const struct {
    const char* written;
    const char* stored;
    QVariant read;
  } cases[] = {
      {"'31.12.1900'", "1900-12-31", QDate(1900, 12, 31)},
      {"'4.3.2005'", "2005-03-04", QDate(2005, 3, 4)},
      {"'1900-12-31'", "1900-12-31", QDate(1900, 12, 31)},
      {"'2005-03-04 10:20:30'", "2005-03-04 10:20:30", QDateTime(QDate(2005, 3, 4), QTime(10, 20, 30))},
      {"'4.3.2005 10:20'", "2005-03-04 10:20:00", QDateTime(QDate(2005, 3, 4), QTime(10, 20))},
      {"DateValue('31.12.2005')", "2005-12-31", QDate(2005, 12, 31)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    db->execute(QStringLiteral("UPDATE Details SET Ersterscheinung=%1 WHERE Nr=1;").arg(QLatin1String(c.written)));
    // Joining an empty text takes the declared type off the column and shows the characters as
    // they are stored; the next check reads the same value through its type.
    EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT Ersterscheinung || '' FROM Details;")).toString(),
              QLatin1String(c.stored));
    EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT Ersterscheinung FROM Details;")), c.read);
  }
  db->execute(QStringLiteral("INSERT INTO Details (Nr, Ersterscheinung) VALUES (2, '8.9.1961');"));
  EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT Ersterscheinung FROM Details WHERE Nr=2;")),
            QVariant(QDate(1961, 9, 8)));
  // Works because ISO text sorts in the order of time. Nr 1 holds 2005-12-31 from the last case
  // and Nr 2 holds 1961-09-08, so one row is found.
  EXPECT_EQ(Count(QStringLiteral("Details"), QStringLiteral("Ersterscheinung >= DateValue('1.1.2000')")), 1);
}

TEST_F(CollectionTest, TextLimitCountsCharacters) {
  const QString umlauts = Repeat(QStringLiteral("Ä"), 25);  // 50 bytes, 25 characters
  db->execute(QStringLiteral("UPDATE HEFTLIST SET Autor='%1' WHERE Nr=1;").arg(umlauts));
  EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT Autor FROM HEFTLIST;")).toString(), umlauts);
  const DbError e = ErrorOf([&] {
    db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Bemerkung) VALUES (2, 'A', 'T', '%1');")
                    .arg(Repeat(QStringLiteral("ö"), 65)));
  });
  EXPECT_EQ(e.number(), dberr::kTextTooLong);
  EXPECT_TRUE(e.description().contains(QLatin1String("'HEFTLIST.Bemerkung'")));
  // a long text column takes more
  db->execute(QStringLiteral("UPDATE Details SET Inhalt='%1';").arg(Repeat(QStringLiteral("Inhalt "), 1000)));
  // a number written to a text column reads as text
  db->execute(QStringLiteral("UPDATE HEFTLIST SET Zyklus=12 WHERE Nr=1;"));
  // The column's declared type decides how a value is read: the number 12 was written without
  // quotes, yet it has to come back as a string.
  const QVariant zyklus = Scalar(*db, QStringLiteral("SELECT Zyklus FROM HEFTLIST;"));
  EXPECT_EQ(zyklus.typeId(), QMetaType::QString);
  EXPECT_EQ(zyklus.toString(), QStringLiteral("12"));
}

TEST_F(CollectionTest, FailingStatementChangesNothing) {
  AddAuthors({QStringLiteral("B"), QStringLiteral("C")});
  db->execute(QStringLiteral("UPDATE HEFTLIST SET Bemerkung='kurz';"));
  db->execute(QStringLiteral("UPDATE HEFTLIST SET Bemerkung='%1' WHERE Nr=101;").arg(Repeat(QStringLiteral("l"), 60)));
  // Nr 101 would get 65 characters; the rows before it must not keep their change.
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction);
    if (inTransaction) db->beginTransaction();
    // Rows 1 and 100 would go from 4 to 9 characters and fit, row 101 goes from 60 to 65 and does
    // not. By the time it fails, the others may already have been changed and have to be put back.
    const DbError e =
        ErrorOf([&] { db->execute(QStringLiteral("UPDATE HEFTLIST SET Bemerkung = Bemerkung || '.....';")); });
    EXPECT_EQ(e.number(), dberr::kTextTooLong);
    EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Bemerkung LIKE '*.....'")), 0);
    if (inTransaction) {
      // The failed statement must undo itself without ending the caller's transaction, so the
      // depth is still 1 and the commit is valid.
      EXPECT_EQ(db->transactionDepth(), 1);
      db->commit();
    }
  }
}

// A statement that fails on a later row, inside an open transaction: nothing
// of that statement stays, the transaction's earlier work does and is
// committed; the same text runs again once its values fit.
TEST_F(CollectionTest, FailingMultiRowWriteKeepsTheTransactionsEarlierWork) {
  db->execute(QString::fromUtf8(kGestaltung));
  AddAuthors({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});  // 100 to 102
  db->execute(QStringLiteral("INSERT INTO Gestaltung (Nr, RZ) VALUES (7, 0);"));
  db->execute(QStringLiteral("INSERT INTO Gestaltung (Nr, RZ) VALUES (8, 0);"));
  // Each statement fits the first rows and fails later. Nr - 37 gives 63, 64 and 65 characters for
  // Nr 100, 101 and 102, and the last is too long. Nr + 154 gives 254, 255 and 256, where a byte
  // ends at 255. The mismatch hits Nr 102 only. In the last case 7.4 is stored as 7, which row 7
  // already has.
  const struct {
    const char* name;
    const char* sql;
    int number;
  } cases[] = {
      {"text too long", "UPDATE HEFTLIST SET Bemerkung = printf('%.*c', Nr - 37, 'x') WHERE Nr >= 100;",
       dberr::kTextTooLong},
      {"type mismatch", "UPDATE HEFTLIST SET Auflage = CASE WHEN Nr = 102 THEN 'x' ELSE 2 END WHERE Nr >= 100;",
       dberr::kTypeMismatch},
      {"overflow", "UPDATE HEFTLIST SET Auflage = Nr + 154 WHERE Nr >= 100;", dberr::kNumericOverflow},
      // Row 7's yes/no value and row 8's number are put into their stored
      // form after the statement; the number then collides with row 7.
      {"stored form collides", "UPDATE Gestaltung SET RZ = 5, Nr = CASE Nr WHEN 8 THEN 7.4 ELSE Nr END;",
       dberr::kDuplicateKey},
  };
  // Turns the columns the cases touch, from both tables, into lines of text, so one comparison
  // covers them. ifnull is needed because joining a NULL would make the whole line NULL.
  auto rows = [this] {
    return Column(QStringLiteral("SELECT Nr || '|' || ifnull(Bemerkung, '') || '|' || ifnull(Auflage, '') || '|' || "
                                 "ifnull(Zyklus, '') FROM HEFTLIST ORDER BY Nr;")) +
           Column(QStringLiteral("SELECT Nr || '|' || RZ FROM Gestaltung ORDER BY Nr;"));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db->beginTransaction();
    db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (200, 'Vorher', 'T');"));
    db->execute(QStringLiteral("UPDATE HEFTLIST SET Zyklus='II' WHERE Nr=100;"));
    // Taken after the transaction's own insert and update, so the comparison shows that this
    // earlier work survives the failure and not just that the table is back at its start.
    const QStringList before = rows();
    for (int attempt = 0; attempt < 2; ++attempt)  // the second time from the kept statement
      EXPECT_EQ(ErrorOf([&] { db->execute(QString::fromUtf8(c.sql)); }).number(), c.number);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(db->transactionDepth(), 1);
    db->commit();
    EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Nr=200")), 1);
    EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Nr=100 AND Zyklus='II'")), 1);
    // Puts the rows back as they were, because the next case inserts Nr 200 again and would
    // otherwise hit a duplicate key.
    db->execute(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=200;"));
    db->execute(QStringLiteral("UPDATE HEFTLIST SET Zyklus=NULL;"));
  }
  // Once nothing collides, the same statement runs and its values are stored in their form.
  db->execute(QStringLiteral("DELETE FROM Gestaltung WHERE Nr=7;"));
  db->execute(QString::fromUtf8(cases[3].sql));
  EXPECT_EQ(Column(QStringLiteral("SELECT Nr || '|' || RZ FROM Gestaltung ORDER BY Nr;")), QStringList{"7|-1"});
}

// ---------------------------------------------------------------------------
// German text order and comparison

TEST_F(CollectionTest, TextSortsGermanAndIgnoresCase) {
  db->execute(QStringLiteral("DELETE FROM HEFTLIST;"));
  AddAuthors({QStringLiteral("Zebra"), QStringLiteral("Übel"), QStringLiteral("Ärger"), QStringLiteral("Uhr"),
              QStringLiteral("abel"), QStringLiteral("Öse"), QStringLiteral("Ober"), QStringLiteral("ärger"),
              QStringLiteral("ÄRGER"), QStringLiteral("Arger")});
  // Ten names, of which Ärger, ärger and ÄRGER count as one for DISTINCT, leave 8. Arger stays a
  // text of its own: case is ignored, the umlaut is not.
  EXPECT_EQ(Column(QStringLiteral("SELECT DISTINCT Autor FROM HEFTLIST ORDER BY Autor;")).size(), 8);
  // Nr decides between names that compare equal. The three spellings of Ärger were added as 102,
  // 107 and 108, so they keep that order; without the second key it would be left to chance.
  const QStringList sorted = Column(QStringLiteral("SELECT Autor FROM HEFTLIST ORDER BY Autor, Nr;"));
  EXPECT_EQ(sorted, (QStringList{QStringLiteral("abel"), QStringLiteral("Arger"), QStringLiteral("Ärger"),
                                 QStringLiteral("ärger"), QStringLiteral("ÄRGER"), QStringLiteral("Ober"),
                                 QStringLiteral("Öse"), QStringLiteral("Übel"), QStringLiteral("Uhr"),
                                 QStringLiteral("Zebra")}));
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Autor='ärger'")), 3);
  // Uhr and Zebra come after Übel. In order of character codes the Ü would stand behind both of
  // them and the count would differ.
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Autor>'Übel'")), 2);
  // an ISO stamp of a day sorts after its bare date
  EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT Zyklus FROM (SELECT '2023-12-17 um 10:00' COLLATE NOCASE AS Zyklus) "
                                       "WHERE Zyklus > '2023-12-17';"))
                .toString(),
            QStringLiteral("2023-12-17 um 10:00"));
}

TEST_F(CollectionTest, TextOrderAgreesWithTheGermanCollator) {
  // Short random texts, so that many share a start: letters in both cases,
  // accents, ß, digits, blanks, punctuation, a control character, a lone accent.
  const QString alphabet =
      QStringLiteral("aAbBkKzZäÄöÖüÜéÈçñøßæ09 -_.,!#$~") + QChar(0x01) + QChar(0x0301) + QStringLiteral("''");
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(7);
  QStringList texts;
  db->execute(QStringLiteral("CREATE TABLE Probe (v TEXT(10));"));
  {
    platform::Transaction all(*db);
    for (int i = 0; i < 3000; ++i) {
      QString t;
      // Lengths run from 0 to 5, so empty texts occur as well and all of them fit the TEXT(10)
      // column.
      for (int n = int(random() % 6); n > 0; --n) t += alphabet[qsizetype(random() % alphabet.size())];
      texts << t;
      QString quoted = t;
      quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
      db->execute(QStringLiteral("INSERT INTO Probe VALUES ('%1');").arg(quoted));
    }
    ASSERT_EQ(all.commit(), 0);
  }
  // Serves as the yardstick: Qt's German collator, set to ignore case, is compared with the order
  // the database delivers.
  QCollator collator(QLocale(QLocale::German, QLocale::Germany));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const QStringList sorted = Column(QStringLiteral("SELECT v FROM Probe ORDER BY v;"));
  ASSERT_EQ(sorted.size(), texts.size());
  // Comparing neighbours is enough to prove the whole order. Equal texts may stand in any order
  // among themselves, hence the test for at most 0.
  for (qsizetype i = 1; i < sorted.size(); ++i)
    ASSERT_LE(collator.compare(sorted[i - 1], sorted[i]), 0) << Codes(sorted[i - 1]) << " before " << Codes(sorted[i]);
  std::sort(texts.begin(), texts.end(), [&](const QString& x, const QString& y) { return collator.compare(x, y) < 0; });
  // std::unique joins neighbours only, so the texts are sorted by the same comparison first. The
  // result is the number of different texts in the collator's view, and DISTINCT must arrive at
  // the same one.
  const auto distinct = std::unique(texts.begin(), texts.end(),
                                    [&](const QString& x, const QString& y) { return collator.compare(x, y) == 0; }) -
                        texts.begin();
  EXPECT_EQ(Column(QStringLiteral("SELECT DISTINCT v FROM Probe;")).size(), distinct);
}

TEST_F(CollectionTest, LikeUsesTheEngineWildcards) {
  // The pattern has to cover the whole value, so "Sonne" does not match "Sonnenwind". Percent sign
  // and underscore are ordinary characters here. For "abcabc" and a*c the star has to reach past
  // the first c. The ö falls within [a-z] because ranges follow the German order, and a bracket
  // that is not closed stands for itself.
  const struct {
    const char* value;
    const char* pattern;
    bool match;
  } cases[] = {
      {"Sonnenwind", "*Sonne*", true},
      {"Die Sonne", "*sonne*", true},
      {"Sonnenwind", "Sonne", false},
      {"ÄRGER", "ärger", true},
      {"Ärger", "?rger", true},
      {"Ärger", "rger", false},
      {"Band 12", "Band ##", true},
      {"Band 1a", "Band ##", false},
      {"abc", "[abc]bc", true},
      {"xbc", "[!abc]bc", true},
      {"abc", "[!abc]bc", false},
      {"m", "[a-z]", true},
      {"ö", "[a-z]", true},
      {"5", "[a-z]", false},
      {"5%", "5%", true},
      {"50", "5%", false},
      {"a_b", "a_b", true},
      {"axb", "a_b", false},
      {"*", "[*]", true},
      {"x", "[*]", false},
      {"", "*", true},
      {"abcabc", "a*c", true},
      {"abcab", "a*c", false},
      {"a[b", "a[b", true},
      {"2023-12-17 um 14:03:09", "2023-12-17*", true},
      {"2023-12-18", "2023-12-17*", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " LIKE " + c.pattern);
    const QVariant m = Scalar(
        *db, QStringLiteral("SELECT '%1' LIKE '%2';").arg(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)));
    EXPECT_EQ(m.toInt(), c.match ? 1 : 0);
  }
  // A NULL on the left gives NULL and not false, so NOT LIKE does not find such rows either.
  EXPECT_TRUE(Scalar(*db, QStringLiteral("SELECT NULL LIKE '*';")).isNull());
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Titel NOT LIKE '*eins'")), 0);
}

TEST(JetDate, ReadsTheEngineDateForms) {
  // Accepts day-first and ISO dates with blanks around them and an optional time, which has to be
  // valid but is then dropped. A day such as 31.02. or an hour of 25 makes the whole text no date.
  // The short year 05 is read as 2005, while the written-out year 0099 is refused.
  const struct {
    const char* text;
    QDate date;  // invalid: no date
  } cases[] = {
      {"31.12.1900", QDate(1900, 12, 31)},
      {"4.3.2005", QDate(2005, 3, 4)},
      {"1900-12-31", QDate(1900, 12, 31)},
      {" 04.03.2005 ", QDate(2005, 3, 4)},
      {"1900-12-31 23:59:59", QDate(1900, 12, 31)},
      {"31.12.1900 10:00:00", QDate(1900, 12, 31)},
      {"31.02.2005", QDate()},
      {"2005-13-01", QDate()},
      {"kein Datum", QDate()},
      {"", QDate()},
      {"31.12.1900 abends", QDate()},
      {"1900-12-31 25:00", QDate()},
      {"4.3.05", QDate(2005, 3, 4)},
      {"0099-12-31", QDate()},
  };
  TempFolder folder;
  auto db = Database::create(folder.file(QStringLiteral("d.mdb")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::ParseJetDate(QString::fromUtf8(c.text)), c.date);
    // The SQL function and the C++ function have to agree on each text. An invalid date is a null
    // value in SQL, where ParseJetDate returns an invalid QDate.
    const QVariant v = Scalar(*db, QStringLiteral("SELECT DateValue('%1');").arg(QString::fromUtf8(c.text)));
    if (c.date.isValid())
      EXPECT_EQ(v.toString(), c.date.toString(Qt::ISODate));
    else
      EXPECT_TRUE(v.isNull());
  }
}

// ---------------------------------------------------------------------------
// Transactions

TEST_F(CollectionTest, TransactionsNest) {
  auto insert = [this](int nr) {
    db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (%1, 'A', 'T');").arg(nr));
  };
  db->beginTransaction();
  insert(10);
  db->beginTransaction();
  insert(11);
  EXPECT_EQ(db->transactionDepth(), 2);
  // Undoes Nr 11 and leaves the outer transaction open with Nr 10 in it, so one of the two rows is
  // there after the commit.
  db->rollback();  // only the inner part
  db->commit();
  EXPECT_EQ(db->transactionDepth(), 0);
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Nr IN (10, 11)")), 1);

  db->beginTransaction();
  insert(20);
  db->beginTransaction();
  insert(21);
  db->commit();
  db->rollback();  // the outer one takes the inner one with it
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Nr IN (20, 21)")), 0);

  {
    // A unit that goes out of scope without a commit is rolled back, so an early return or an
    // exception in the calling code keeps nothing half done.
    platform::Transaction unit(*db);
    insert(30);
  }  // not committed
  EXPECT_EQ(Count(QStringLiteral("HEFTLIST"), QStringLiteral("Nr=30")), 0);
  EXPECT_EQ(db->transactionDepth(), 0);
  // With no transaction open, a commit is an error of its own, so a begin and commit that do not
  // pair up come to light.
  EXPECT_EQ(ErrorOf([&] { db->commit(); }).number(), dberr::kNoTransaction);
}

TEST_F(CollectionTest, TableCreatedInARolledBackTransactionIsGone) {
  const QString create = QStringLiteral("CREATE TABLE Status (Nr LONG, ENum LONG, StatusWert TEXT(128));");
  db->beginTransaction();
  db->execute(create);
  EXPECT_TRUE(db->tableExists(QStringLiteral("Status")));
  db->rollback();
  // What the engine knows about tables must follow the rollback as well. A stale entry would make
  // the second CREATE TABLE fail or leave its columns without their rules.
  EXPECT_FALSE(db->tableExists(QStringLiteral("Status")));
  db->execute(create);
  // The limit of the table created again is in force: 129 characters are one too many for
  // TEXT(128).
  EXPECT_EQ(
      ErrorOf([&] {
        db->execute(QStringLiteral("INSERT INTO Status VALUES (1, 1, '%1');").arg(Repeat(QStringLiteral("x"), 129)));
      }).number(),
      dberr::kTextTooLong);
}

// ---------------------------------------------------------------------------
// Record sets

TEST_F(CollectionTest, SnapshotMovesFreely) {
  // The rows are 1, 100 and 101. The positions before the first and after the last row are places
  // of their own, from which one step leads back to a row.
  AddAuthors({QStringLiteral("B"), QStringLiteral("C")});
  auto rs = db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST ORDER BY Nr;"));
  EXPECT_EQ(rs->recordCount(), 3);
  EXPECT_FALSE(rs->bof());
  EXPECT_EQ(rs->absolutePosition(), 0);
  EXPECT_EQ(rs->value(0).toInt(), 1);
  rs->moveLast();
  EXPECT_EQ(rs->value(0).toInt(), 101);
  rs->moveNext();
  EXPECT_TRUE(rs->eof());
  // Past the end there is no current row: the position is -1, and reading a value or stepping
  // further is an error, while stepping back returns to the last row.
  EXPECT_EQ(rs->absolutePosition(), -1);
  EXPECT_EQ(ErrorOf([&] { rs->value(0); }).number(), dberr::kNoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs->moveNext(); }).number(), dberr::kNoCurrentRecord);
  rs->movePrevious();
  EXPECT_EQ(rs->value(0).toInt(), 101);
  rs->moveFirst();
  rs->movePrevious();
  EXPECT_TRUE(rs->bof());
  EXPECT_FALSE(rs->eof());
  rs->moveNext();
  EXPECT_EQ(rs->value(0).toInt(), 1);

  auto none = db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr < 0;"));
  // An empty result is before its start and past its end at once, so a loop that tests eof() first
  // does not enter, but an explicit moveFirst fails.
  EXPECT_TRUE(none->bof());
  EXPECT_TRUE(none->eof());
  EXPECT_EQ(none->recordCount(), 0);
  EXPECT_EQ(ErrorOf([&] { none->moveFirst(); }).number(), dberr::kNoCurrentRecord);
}

TEST_F(CollectionTest, ForwardOnlyMovesOnlyForwards) {
  AddAuthors({QStringLiteral("B"), QStringLiteral("C")});
  auto rs = db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST ORDER BY Nr;"), Recordset::Type::ForwardOnly);
  // Going back is refused with kNotSupported, and the refused calls must not disturb the position:
  // the loop below still sees the first row.
  EXPECT_EQ(ErrorOf([&] { rs->moveFirst(); }).number(), dberr::kNotSupported);
  EXPECT_EQ(ErrorOf([&] { rs->movePrevious(); }).number(), dberr::kNotSupported);
  QList<int> seen;
  // Field names are found without regard to case, so 'nr' reads the column Nr.
  for (; !rs->eof(); rs->moveNext()) seen << rs->value(QStringLiteral("nr")).toInt();
  EXPECT_EQ(seen, (QList<int>{1, 100, 101}));
  EXPECT_EQ(rs->recordCount(), 3);
  EXPECT_EQ(ErrorOf([&] { rs->moveNext(); }).number(), dberr::kNoCurrentRecord);

  auto last = db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST ORDER BY Nr;"), Recordset::Type::ForwardOnly);
  // moveLast is allowed because it only runs forwards, and it stops on the last row instead of
  // past it.
  last->moveLast();
  EXPECT_EQ(last->value(0).toInt(), 101);

  auto none = db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST WHERE Nr < 0;"), Recordset::Type::ForwardOnly);
  EXPECT_TRUE(none->bof() && none->eof());
}

TEST_F(CollectionTest, SnapshotTextsReadWhereTheyLie) {
  AddAuthors({QStringLiteral("Ärne Übel")});
  auto rs = db->openRecordset(QStringLiteral("SELECT Autor, Nr, Bemerkung FROM HEFTLIST ORDER BY Nr;"));
  EXPECT_EQ(rs->textBytes(0), QByteArrayView("Autor Eins"));
  rs->moveNext();
  // Holds a view into the snapshot's own UTF-8 text and no copy, so it is good for as long as the
  // record set lives, whichever row is current.
  const std::optional<QByteArrayView> name = rs->textBytes(0);
  rs->moveFirst();
  // The literal is split because b and e are hex digits: written in one piece, \x9c would take
  // them in as part of the same character code.
  EXPECT_EQ(name, QByteArrayView("\xc3\x84rne \xc3\x9c" "bel"));  // still there after moving
  EXPECT_EQ(rs->textBytes(1), std::nullopt);  // a number
  EXPECT_EQ(rs->textBytes(2), std::nullopt);  // null
  EXPECT_EQ(ErrorOf([&] { rs->textBytes(3); }).number(), dberr::kUnknownField);
  auto forward = db->openRecordset(QStringLiteral("SELECT Autor FROM HEFTLIST;"), Recordset::Type::ForwardOnly);
  // A forward-only set does not keep its rows, so it could not honour a view that has to outlast
  // the next move.
  EXPECT_EQ(ErrorOf([&] { forward->textBytes(0); }).number(), dberr::kNotSupported);
}

TEST_F(CollectionTest, RecordSetsOutliveTheirDatabase) {
  AddAuthors({QStringLiteral("B")});
  auto open = db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST;"), Recordset::Type::ForwardOnly);
  auto snapshot = db->openRecordset(QStringLiteral("SELECT Nr FROM HEFTLIST ORDER BY Nr;"));
  // Closing has to finish the running statement itself, since SQLite would otherwise hold on to
  // the connection and with it the lock on the file.
  db->close();  // with a statement still running
  EXPECT_FALSE(db->isOpen());
  EXPECT_EQ(ErrorOf([&] { open->moveNext(); }).number(), dberr::kObjectClosed);
  EXPECT_EQ(ErrorOf([&] { db->execute(QStringLiteral("DELETE FROM HEFTLIST;")); }).number(), dberr::kObjectClosed);
  db.reset();
  // The snapshot has its rows in memory and still answers after both the statement and the
  // database object are gone.
  EXPECT_EQ(snapshot->value(0).toInt(), 1);
  // A record set must also be destroyable after its database. The file is opened again only
  // afterwards, which fails if anything still holds a lock.
  open.reset();
  // and the file is free again
  EXPECT_NO_THROW(Database::open(path));
}

TEST_F(CollectionTest, ValuesComeTyped) {
  db->execute(QStringLiteral("UPDATE HEFTLIST SET GL=-1 WHERE Nr=1;"));
  // Columns of a table are read by their declared type. MIN, COUNT and the constants have none, so
  // the value decides: whole numbers that fit give an int, and 1099511627776 = 2^40 gives a 64-bit
  // one.
  auto rs = db->openRecordset(
      QStringLiteral("SELECT h.*, d.Ersterscheinung, d.Inhalt, MIN(h.Nr) AS Kleinste, COUNT(*) AS Anzahl, 2.5 AS Halb, "
                     "1099511627776 AS Gross FROM HEFTLIST h, Details d WHERE d.Nr = h.Nr;"));
  const struct {
    const char* field;
    QVariant value;  // null: expect a null value
  } cases[] = {
      {"Nr", 1},
      {"Autor", QStringLiteral("Autor Eins")},
      {"AUFLAGE", 1},
      {"zyklus", QStringLiteral("I")},
      {"GL", true},
      {"Bemerkung", QVariant()},
      {"Ersterscheinung", QDate(1961, 9, 8)},
      {"Inhalt", QVariant()},
      {"Kleinste", 1},
      {"Anzahl", 1},
      {"Halb", 2.5},
      {"Gross", QVariant::fromValue(qlonglong(1) << 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const QVariant v = rs->value(QString::fromUtf8(c.field));
    if (c.value.isNull()) {
      EXPECT_TRUE(v.isNull());
    } else {
      // The type is compared separately because QVariant treats an int and a 64-bit number of the
      // same value as equal.
      EXPECT_EQ(v.typeId(), c.value.typeId());
      EXPECT_EQ(v, c.value);
    }
  }
  EXPECT_EQ(rs->fieldName(1), QStringLiteral("Autor"));
  EXPECT_EQ(ErrorOf([&] { rs->value(QStringLiteral("Gibts")); }).number(), dberr::kUnknownField);
  EXPECT_EQ(ErrorOf([&] { rs->value(rs->fieldCount()); }).number(), dberr::kUnknownField);
}

// ---------------------------------------------------------------------------
// The engine's DDL

TEST_F(CollectionTest, CreatedTablesGetTypesAndCaseInsensitiveText) {
  db->execute(QString::fromUtf8(kGestaltung));
  int limit = 0;
  EXPECT_EQ(db->columnType(QStringLiteral("gestaltung"), QStringLiteral("tibizeichner"), &limit), JetType::Text);
  EXPECT_EQ(limit, 64);
  EXPECT_EQ(db->columnType(QStringLiteral("Gestaltung"), QStringLiteral("RZ")), JetType::Bit);
  EXPECT_EQ(db->columnType(QStringLiteral("Details"), QStringLiteral("Ersterscheinung")), JetType::DateTime);
  EXPECT_EQ(db->columnType(QStringLiteral("HEFTLIST"), QStringLiteral("Auflage")), JetType::Byte);
  // An unknown column gives the type Other and not an error, so callers can use columnType to ask
  // whether a column exists in a usable form.
  EXPECT_EQ(db->columnType(QStringLiteral("HEFTLIST"), QStringLiteral("Gibts")), JetType::Other);
  EXPECT_TRUE(db->tableExists(QStringLiteral("heftlist")));
  EXPECT_FALSE(db->tableExists(QStringLiteral("Links")));

  // Empty texts are accepted here, unlike in HEFTLIST.Autor, where they give kZeroLength: that
  // rule belongs to the other table's declaration. The 255 is stored as -1, as the next check
  // shows.
  db->execute(QStringLiteral("INSERT INTO Gestaltung VALUES (1, 'Müller', 'Ärger', 255, '', '');"));
  EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT RZ + 0 FROM Gestaltung;")).toInt(), -1);
  EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT COUNT(*) FROM Gestaltung WHERE TiBiZeichner='MÜLLER' AND "
                                       "IlluZeichner='ärger';"))
                .toInt(),
            1);
  const DbError tooLong = ErrorOf([&] {
    db->execute(QStringLiteral("UPDATE Gestaltung SET RiZeObjekt='%1';").arg(Repeat(QStringLiteral("o"), 97)));
  });
  EXPECT_EQ(tooLong.number(), dberr::kTextTooLong);
  EXPECT_TRUE(tooLong.description().contains(QLatin1String("'Gestaltung.RiZeObjekt'")));
  EXPECT_EQ(ErrorOf([&] { db->execute(QStringLiteral("INSERT INTO Gestaltung (Nr) VALUES (1);")); }).number(),
            dberr::kDuplicateKey);
  EXPECT_EQ(ErrorOf([&] { db->execute(QString::fromUtf8(kGestaltung)); }).number(), dberr::kTableExists);

  // a memo column becomes text, and columns added later follow the same rules
  db->execute(QStringLiteral("CREATE TABLE Notiz (Nr LONG, Text MEMO, Kurz TEXT);"));
  EXPECT_EQ(db->columnType(QStringLiteral("Notiz"), QStringLiteral("Text")), JetType::Memo);
  EXPECT_EQ(db->columnType(QStringLiteral("Notiz"), QStringLiteral("Kurz"), &limit), JetType::Text);
  // TEXT without a size gets the engine's limit of 255 characters.
  EXPECT_EQ(limit, 255);
  db->execute(QStringLiteral("INSERT INTO Notiz VALUES (1, 0012, 'x');"));
  // The value was written as the number 0012, so its zeros are gone before it is turned into text.
  EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT Text FROM Notiz;")).toString(), QStringLiteral("12"));
  db->execute(QStringLiteral("ALTER TABLE Notiz ADD COLUMN Name TEXT(4);"));
  db->execute(QStringLiteral("UPDATE Notiz SET Name='Öl';"));
  // The new column was declared without a collation, yet 'öL' finds 'Öl', so ALTER TABLE has to
  // add it just as CREATE TABLE does. The size counts as well: 'Ölige' has five characters and the
  // column takes four.
  EXPECT_EQ(Scalar(*db, QStringLiteral("SELECT COUNT(*) FROM Notiz WHERE Name='öL';")).toInt(), 1);
  EXPECT_EQ(ErrorOf([&] { db->execute(QStringLiteral("UPDATE Notiz SET Name='Ölige';")); }).number(),
            dberr::kTextTooLong);
  // dropping a checked column works and leaves the other rules in place
  db->execute(QStringLiteral("ALTER TABLE Notiz DROP COLUMN Kurz;"));
  EXPECT_EQ(ErrorOf([&] { db->execute(QStringLiteral("UPDATE Notiz SET Name='Ölige';")); }).number(),
            dberr::kTextTooLong);
}

}  // namespace
