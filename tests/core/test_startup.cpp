/*
 * Runs the windowless start against a temporary data folder and checks what it leaves behind:
 * folders, shipped files, log, open databases and message boxes. StartEnds turns the ProgramEnded
 * exception into a yes or no, and the tests then read the g_ globals, env.boxes and the log files.
 * An open database refuses a second opening, so after a successful start CloseDatabases has to run
 * before the files are opened again or replaced. A Database that a test opens directly plays the
 * other running instance.
 */
#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "core/startup.h"
#include "coreenv.h"
#include "platform/database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace {

class StartupTest : public ::testing::Test {
 protected:
  QString db(const QString& name) const { return env.dataFolder() + QStringLiteral("/DBs/") + name; }
  // Copies a file to a path whose folder may not exist yet.
  static bool CopyInto(const QString& source, const QString& target) {
    // QFile::copy does not overwrite, so the result is false when the target exists already;
    // mkpath accepts a folder that is already there.
    return QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(source, target);
  }
  // Runs the start-up and says whether it ended the program.
  bool StartEnds(const QString& argument) {
    // The start reports its end by throwing ProgramEnded and not by a return value. Another
    // exception type passes through here and fails the test instead of looking like an orderly
    // refusal.
    try {
      RunWindowlessStartup(argument);
      return false;
    } catch (const platform::ProgramEnded&) {
      return true;
    }
  }
  CoreEnv env;
};

TEST_F(StartupTest, FirstRunSetsUpTheDataFolder) {
  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_EQ(g_DataFolder, env.dataFolder());
  for (const char* f : {"export", "import", "DBs", "bm", "Archiv", "tibis/Perry Rhodan (Heftromane)",
                        "illus/Perry Rhodan (Taschenbücher)", "rizes/Perry Rhodan (Heftromane)"})
    EXPECT_TRUE(QFileInfo(g_DataFolder + QLatin1Char('/') + QString::fromUtf8(f)).isDir()) << f;
  for (int i = 0; i < kShippedFileCount; ++i)
    EXPECT_TRUE(QFileInfo::exists(g_DataFolder + QLatin1Char('/') + QLatin1String(kShippedFiles[i])))
        << kShippedFiles[i];

  const QStringList log = env.logLines();
  ASSERT_EQ(log.size(), 4) << log.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(log[0], QStringLiteral("[Info]"));
  // Accepts for example 'V1.2.3, 04.05.2006/07:08:09 2/10/0-123'. The anchors make extra text at
  // either end fail, and 'V1.2' fails because three number groups are required.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^V\\d+\\.\\d+\\.\\d+, \\d\\d\\.\\d\\d\\.\\d{4}/\\d\\d:\\d\\d:\\d\\d "
                                                "2/\\d+/\\d+-\\d+$"))
                  .match(log[1])
                  .hasMatch())
      << log[1].toStdString();
  EXPECT_EQ(log[3], QStringLiteral("Programmdaten in ") + env.dataFolder());

  // The whole list and the cycle database are open, the schema is upgraded.
  ASSERT_TRUE(g_Recordset);
  EXPECT_EQ(g_Recordset->recordCount(), 0);
  ASSERT_TRUE(g_CycleDb);
  EXPECT_TRUE(g_CollectionDb->tableExists(QStringLiteral("Links")));
  // 0 would pass the test for a multiple of 15, so the width must be shown to be greater than 0 as
  // well.
  EXPECT_GT(g_ScrollBarWidth, 0);
  EXPECT_EQ(g_ScrollBarWidth % 15, 0);
}

TEST_F(StartupTest, ANewAccountWithoutUserDataFolderIsSetUpToo) {
  // A fresh account may have no ~/.local/share yet.
  ASSERT_TRUE(QDir(env.temp.file(QStringLiteral("home/.local"))).removeRecursively());
  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_EQ(g_DataFolder, env.dataFolder());
  EXPECT_TRUE(QFileInfo::exists(env.dataFolder() + QStringLiteral("/DBs/Velmora.mdb")));
}

TEST_F(StartupTest, NextRunRotatesTheLogAndKeepsUserData) {
  ASSERT_FALSE(StartEnds(QString()));
  // ExecSqlQuiet gives 0 on success. The row shows later whether the user's collection survived:
  // the shipped one has 0 records, this one 1.
  ASSERT_EQ(ExecSqlQuiet(QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'A', 'T', 0, 'I', 0, NULL);")), 0);
  WriteLog(kLogKonfig, QStringLiteral("FB=1"));
  CloseDatabases();

  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_TRUE(ReadBytes(OldLogFilePath()).contains("[Konfig]\r\nFB=1"));
  EXPECT_FALSE(ReadBytes(LogFilePath()).contains("[Konfig]"));
  // The shipped database did not replace the user's.
  EXPECT_EQ(g_Recordset->recordCount(), 1);
}

TEST_F(StartupTest, WithoutShippedFilesTheProgramFolderServes) {
  platform::SetCommonAppDataForTests(env.temp.file(QStringLiteral("leer")));
  // InitDataFolder is called directly and not through the start, so g_DataFolder gets its first
  // value by hand. Afterwards it names the program folder, although DBs was still created under
  // the user's folder.
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  EXPECT_EQ(g_DataFolder, platform::ProgramFolder());
  EXPECT_TRUE(QFileInfo(env.dataFolder() + QStringLiteral("/DBs")).isDir());
}

TEST_F(StartupTest, CommandLineNamesTheDatabase) {
  // Blanks around the name are dropped and a bare name is looked up in DBs. A full path, as used
  // below, is taken as given, with the blank inside it kept.
  ASSERT_FALSE(StartEnds(QStringLiteral("  PR-TB.mdb ")));
  EXPECT_EQ(g_CollectionDb->path(), db(QStringLiteral("PR-TB.mdb")));
  EXPECT_EQ(g_ListKind, QStringLiteral("Taschenbücher"));
  CloseDatabases();

  const QString elsewhere = env.temp.file(QStringLiteral("andere Sammlung.mdb"));
  ASSERT_TRUE(QFile::copy(db(QStringLiteral("PR-HR.mdb")), elsewhere));
  ASSERT_FALSE(StartEnds(QStringLiteral(" ") + elsewhere));
  EXPECT_EQ(g_CollectionDb->path(), elsewhere);
}

// A name that "DBs" holds is that file: when it cannot be opened the start
// reports why, and a file of the same name in the current folder is not
// opened in its place.
TEST_F(StartupTest, ANamedFileInDBsThatCannotBeOpenedIsReportedAsSuch) {
  ASSERT_FALSE(StartEnds(QString()));
  CloseDatabases();
  const QString inDbs = db(QStringLiteral("PR-TB.mdb"));
  const QString here = env.temp.file(QStringLiteral("hier/PR-TB.mdb"));
  // The file in the current folder is a valid collection of the same name. If the start fell back
  // to it, it would open without an error and StartEnds would give false.
  ASSERT_TRUE(CopyInto(db(QStringLiteral("PR-HR.mdb")), here));
  // The current folder belongs to the whole process, so it is remembered here and set back at the
  // end for later tests.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QFileInfo(here).absolutePath()));
  const QByteArray good = ReadBytes(inDbs);

  // The locked case comes first because it needs the intact file, which the damaged case
  // overwrites. Its hold ends with the round, as the connection is declared inside the loop.
  struct Case {
    const char* what;
    int number;
  } cases[] = {{"locked", platform::dberr::kAlreadyOpen}, {"damaged", platform::dberr::kNotADatabase}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    env.boxes.clear();
    std::unique_ptr<platform::Database> other;
    // The damaged file keeps the 100 bytes of the SQLite header and adds 8092 bytes of 1, together
    // 8192 or two pages of 4096. It looks like a database until the content of its first page is
    // read.
    if (c.number == platform::dberr::kAlreadyOpen)
      other = platform::Database::open(inDbs);
    else
      env.temp.write(QStringLiteral("home/.local/share/Orvanta/Velmora/DBs/PR-TB.mdb"),
                     good.left(100) + QByteArray(8092, '\x01'));
    EXPECT_TRUE(StartEnds(QStringLiteral(" PR-TB.mdb ")));
    EXPECT_FALSE(g_CollectionDb);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text,
              QStringLiteral("Die Velmora Tabelle\r\n\r\n'PR-TB.mdb'\r\n\r\nkonnte nicht geöffnet werden!"));
    // A file in use belongs to another instance, and so does the log.
    const int logged = c.number == platform::dberr::kAlreadyOpen ? 0 : 1;
    EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler %1]").arg(c.number)).size(), logged);
    EXPECT_NO_THROW(platform::Database::open(here));  // never opened: free
  }
  QDir::setCurrent(previous);
}

TEST_F(StartupTest, UnknownNameEndsWithTheMessage) {
  EXPECT_TRUE(StartEnds(QStringLiteral(" Gibtsnicht.mdb  ")));
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  const auto& box = env.boxes.shown()[0];
  EXPECT_EQ(box.title, QStringLiteral("Probleme beim Öffnen der DB"));
  EXPECT_EQ(box.text, QStringLiteral("Die Velmora Tabelle\r\n\r\n'Gibtsnicht.mdb'\r\n\r\nkonnte nicht geöffnet werden!"));
  EXPECT_EQ(box.style, platform::mb::kCritical);
  // SQLite can create a missing file on opening, so neither DBs nor the current folder may hold a
  // file of that name after the refusal.
  EXPECT_FALSE(QFileInfo::exists(db(QStringLiteral("Gibtsnicht.mdb"))));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Gibtsnicht.mdb")));
  const QStringList log = env.logLines();
  ASSERT_GE(log.size(), 3);
  EXPECT_EQ(log[log.size() - 2], QStringLiteral("[Fehler 3024]"));
  EXPECT_TRUE(log.last().startsWith(QStringLiteral("Fehler beim Öffnen der Gibtsnicht.mdb Tabelle: ")));
}

// Runs the statements on a file as another SQLite program would.
void MakeWithSqlite(const QString& path, const QStringList& statements) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr),
            SQLITE_OK);
  for (const QString& sql : statements) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  // Closing the last connection to a file in WAL mode writes the log back into it and removes the
  // log. The caller reads the main file alone and would otherwise miss the changes.
  ASSERT_EQ(sqlite3_close(raw), SQLITE_OK);
}

// Looks up in SQLite's schema table on which page the b-tree of a table or index begins. Pages
// count from 1, and 0 stands for a name that was not found. It opens read-only because the
// template must keep the bytes already read from it.
int RootPage(const QString& path, const char* table) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
  const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close(raw);
  return page;
}

// Names and sizes of the files in a folder.
QStringList Listing(const QString& folder) {
  QStringList out;
  // Sorted by name, so two listings can be compared directly. An entry reads like 'PR-TB.mdb
  // 8192': a file left behind adds an entry and a changed size alters one.
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
    out << f.fileName() + QLatin1Char(' ') + QString::number(f.size());
  return out;
}

// Every file the start refuses stays as it was, byte for byte and date for
// date, and nothing is left beside it.
TEST_F(StartupTest, RefusedFilesEndTheProgramAndStayUntouched) {
  ASSERT_FALSE(StartEnds(QString()));  // sets the folder up
  CloseDatabases();
  const QString path = db(QStringLiteral("Velmora.mdb"));
  const QString work = env.temp.file(QStringLiteral("Vorlage.mdb"));  // made here, copied into place
  // The shipped collection with entries, on pages of their own.
  {
    ASSERT_TRUE(QFile::copy(ShippedFile(QStringLiteral("DBs/Velmora.mdb")), work));
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    // The block closes this connection before the bytes are read, so the rows are in the main file
    // and not in a log beside it.
    auto collection = platform::Database::open(work);
    // arg replaces each %1 in the text, so 7 gives 7, 'Autor 7' and 'Titel von Band 7'. The rows
    // make the file long enough for the cuts below.
    for (int nr = 1; nr <= 300; ++nr)
      collection->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'Autor %1', 'Titel von Band %1', 1, "
                                         "'I', 0, NULL);")
                              .arg(nr));
  }
  const QByteArray good = ReadBytes(work);
  ASSERT_GT(good.size(), 4 * 4096);
  const QString heftlist = QStringLiteral(
      "CREATE TABLE HEFTLIST (Nr LONG NOT NULL, Autor TEXT(25), %1Auflage BYTE, Zyklus TEXT(8), GL BIT, "
      "Bemerkung TEXT(64), CONSTRAINT PrimaryKey PRIMARY KEY (Nr));");
  // Gives the bytes of the collection after further statements. They run on a second copy, so work
  // still matches good. That copy is removed first, because QFile::copy would otherwise leave the
  // previous variant in place.
  auto variant = [&](const QStringList& statements) {
    QFile::remove(work + QStringLiteral("x"));
    QFile::copy(work, work + QStringLiteral("x"));
    MakeWithSqlite(work + QStringLiteral("x"), statements);
    return ReadBytes(work + QStringLiteral("x"));
  };
  // Overwrites the root page of one table or index with 0xFF. Pages count from 1, so root 3 covers
  // the bytes 8192 to 12287. Page 1 with the header and the schema stays intact, so the damage
  // shows when that object is read.
  auto damage = [&good, &work](const char* object) {
    const int root = RootPage(work, object);
    // 0 would mean that the object was not found and give the offset -4096; 1 would destroy the
    // header and the schema.
    EXPECT_GT(root, 1) << object;
    QByteArray bytes = good;
    bytes.replace((root - 1) * 4096, 4096, QByteArray(4096, '\xFF'));
    return bytes;
  };
  QByteArray random(8192, '\0');
  for (int i = 0; i < random.size(); ++i) random[i] = char((i * 7919 + 13) % 251);

  struct Case {
    const char* what;
    QByteArray bytes;
    int number;
    const char* name;  // in the message; nullptr: the collection's path
  } cases[] = {
      {"zero bytes", QByteArray(), platform::dberr::kNotADatabase, nullptr},
      {"text", QByteArray("Dies ist keine Sammlung.\r\n").repeated(200), platform::dberr::kNotADatabase, nullptr},
      {"random", random, platform::dberr::kNotADatabase, nullptr},
      {"foreign format", QByteArray("Standard Jet DB\0\0\0\0", 19) + QByteArray(2048, '\0'),
       platform::dberr::kNotADatabase, nullptr},
      {"header over garbage", good.left(100) + QByteArray(good.size() - 100, '\x01'), platform::dberr::kNotADatabase,
       nullptr},
      {"cut", good.left(good.size() / 2 + 1000), platform::dberr::kNotADatabase, nullptr},
      {"cut at a page", good.left(2 * 4096), platform::dberr::kNotADatabase, nullptr},
      {"foreign SQLite", variant({QStringLiteral("DROP TABLE HEFTLIST;"), QStringLiteral("DROP TABLE Details;"),
                                  QStringLiteral("DROP TABLE KONFIGURATION;"), QStringLiteral("DROP TABLE Parameter;"),
                                  QStringLiteral("PRAGMA journal_mode=DELETE;"),
                                  QStringLiteral("CREATE TABLE Rezepte (Name TEXT, Zutaten TEXT);"),
                                  QStringLiteral("INSERT INTO Rezepte VALUES ('Brot', 'Mehl');")}),
       platform::dberr::kUnknownTable, "Konfigurations"},
      {"foreign SQLite with a log", variant({QStringLiteral("DROP TABLE KONFIGURATION;")}),
       platform::dberr::kUnknownTable, "Konfigurations"},
      {"missing table",
       variant({QStringLiteral("DROP TABLE HEFTLIST;"), QStringLiteral("PRAGMA journal_mode=DELETE;")}),
       platform::dberr::kUnknownTable, nullptr},
      {"missing column",
       variant({QStringLiteral("DROP TABLE HEFTLIST;"), heftlist.arg(QString()),
                QStringLiteral("INSERT INTO HEFTLIST VALUES (1, 'A', 1, 'I', 0, NULL);")}),
       platform::dberr::kUnknownField, nullptr},
      {"damaged page of the list", damage("HEFTLIST"), platform::dberr::kNotADatabase, nullptr},
      {"damaged page of its key", damage("sqlite_autoindex_HEFTLIST_1"), platform::dberr::kNotADatabase, nullptr},
  };
  const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    env.boxes.clear();
    env.temp.write(QStringLiteral("home/.local/share/Orvanta/Velmora/DBs/Velmora.mdb"), c.bytes);
    {
      // Set after the content, since writing would move the date again. setFileTime needs an open
      // file, and the block closes it before the start.
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QStringList beside = Listing(db(QString()));
    EXPECT_TRUE(StartEnds(QString()));
    // Closed before the end: a log SQLite made on opening is gone with it.
    EXPECT_FALSE(g_CollectionDb);
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), old);
    EXPECT_EQ(Listing(db(QString())), beside);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
    const QString named = QLatin1Char('\'') + (c.name ? QString::fromUtf8(c.name) : path) + QLatin1Char('\'');
    for (const auto& box : env.boxes.shown()) {
      EXPECT_EQ(box.title, QStringLiteral("Probleme beim Öffnen der DB"));
      EXPECT_TRUE(box.text.contains(named)) << box.text.toStdString();
    }
    EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler %1]").arg(c.number)).size(), 1)
        << env.logLines().join(QLatin1Char('|')).toStdString();
    CloseDatabases();
  }

  // Held by another instance: refused, and neither the file nor what lies
  // beside it (the other one's log) is touched.
  env.boxes.clear();
  env.temp.write(QStringLiteral("home/.local/share/Orvanta/Velmora/DBs/Velmora.mdb"), good);
  // The listing and the date are taken after this connection is open, since opening may itself put
  // files beside the collection.
  auto other = platform::Database::open(path);
  const QByteArray held = ReadBytesOfOpenFile(path);
  const QDateTime heldTime = QFileInfo(path).lastModified();
  const QStringList beside = Listing(db(QString()));
  EXPECT_TRUE(StartEnds(QString()));
  EXPECT_EQ(ReadBytesOfOpenFile(path), held);
  EXPECT_EQ(QFileInfo(path).lastModified(), heldTime);
  EXPECT_EQ(Listing(db(QString())), beside);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 3045]")).size(), 0);
  EXPECT_EQ(other->openRecordset(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;"))->value(0).toInt(), 300);
}

TEST_F(StartupTest, ASecondInstanceIsRefused) {
  ASSERT_FALSE(StartEnds(QString()));
  CloseDatabases();
  const QString path = db(QStringLiteral("Velmora.mdb"));
  auto first = platform::Database::open(path);
  const QByteArray before = ReadBytes(path);
  EXPECT_TRUE(StartEnds(QString()));
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(StartupTest, ARefusedSecondStartLeavesTheLogsAlone) {
  ASSERT_FALSE(StartEnds(QString()));
  WriteLog(kLogKonfig, QStringLiteral("FB=1\r\nFH=2\r\nFX=3\r\nFY=4"));
  CloseDatabases();
  // The running instance: its own log and the one of the run before it.
  ASSERT_FALSE(StartEnds(QString()));
  WriteLog(kLogKonfig, QStringLiteral("FB=5\r\nFH=6\r\nFX=7\r\nFY=8"));
  CloseDatabases();
  // Opened directly and not by a start, so the collection is held while both logs keep their
  // content.
  auto running = platform::Database::open(db(QStringLiteral("Velmora.mdb")));
  const QByteArray log = ReadBytes(LogFilePath());
  const QByteArray old = ReadBytes(OldLogFilePath());
  ASSERT_TRUE(log.contains("FB=5") && old.contains("FB=1"));

  EXPECT_TRUE(StartEnds(QString()));
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Probleme beim Öffnen der DB"));
  EXPECT_EQ(ReadBytes(LogFilePath()), log);
  EXPECT_EQ(ReadBytes(OldLogFilePath()), old);

  // Any other refusal is this start's own: its log starts and tells why.
  running.reset();
  env.boxes.clear();
  EXPECT_TRUE(StartEnds(QStringLiteral("Gibtsnicht.mdb")));
  // The log with FB=5 has moved to the old place and replaced the one with FB=1, so one rotation
  // took place.
  EXPECT_EQ(ReadBytes(OldLogFilePath()), log);
  EXPECT_TRUE(env.logLines().contains(QStringLiteral("[Fehler 3024]")));
  EXPECT_TRUE(env.logLines().contains(QStringLiteral("Programmdaten in ") + env.dataFolder()));
}

TEST_F(StartupTest, MissingCycleDatabaseIsLoggedAndTheStartGoesOn) {
  ASSERT_FALSE(StartEnds(QString()));
  // The cycle database is looked up as the series name followed by ' Zyklus.mdb', so the next
  // start wants 'Atlan Zyklus.mdb', which DBs does not hold.
  ASSERT_EQ(ExecSqlQuiet(QStringLiteral("UPDATE KONFIGURATION SET SeriesName='Atlan';")), 0);
  CloseDatabases();

  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_FALSE(g_CycleDb);
  const QStringList log = env.logLines();
  // Four lines of a normal start and three of the error record: the statement, the number and the
  // text.
  ASSERT_EQ(log.size(), 7) << log.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(log[4], QString());  // no statement at that moment
  EXPECT_EQ(log[5], QStringLiteral("[Fehler 3024]"));
  EXPECT_TRUE(log[6].startsWith(QStringLiteral("Fehler beim Öffnen der Zyklus DB: ")));
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_FALSE(QFileInfo::exists(db(QStringLiteral("Atlan Zyklus.mdb"))));
}

// The series name of the opened file names the cycle database in "DBs" and
// nothing else: "/" and "\" become "_", "." and ".." open none.
TEST_F(StartupTest, TheSeriesNameNamesACycleFileInDBsOnly) {
  ASSERT_FALSE(StartEnds(QString()));
  CloseDatabases();
  const QString cycles = db(QStringLiteral("Perry Rhodan Zyklus.mdb"));
  // Where a name climbing out of "DBs" would lead.
  const QString outside = env.temp.file(QStringLiteral("home/.local/share/Orvanta/fremd/Perry Rhodan Zyklus.mdb"));
  // Seen from DBs, '../../fremd/' climbs two folders and leads to this copy. A name used unchanged
  // would open it; with its slashes turned into '_' it is looked for in DBs and not found.
  ASSERT_TRUE(CopyInto(cycles, outside));
  ASSERT_TRUE(QFile::copy(cycles, db(QStringLiteral("Perry_Rhodan Zyklus.mdb"))));
  const QByteArray outsideBytes = ReadBytes(outside);
  // A replaced name without a matching file fails as not found, while '..' and '.' are refused as
  // an invalid path, even with blanks around them.
  const struct {
    const char* series;
    const char* opened;  // in DBs; nullptr: no cycle database
    int logged;          // error number of the record; 0: none
  } cases[] = {
      {"../../fremd/Perry Rhodan", nullptr, platform::dberr::kFileNotFound},
      {"..\\..\\fremd\\Perry Rhodan", nullptr, platform::dberr::kFileNotFound},
      {"Perry/Rhodan", "Perry_Rhodan Zyklus.mdb", 0},
      {"Perry\\Rhodan", "Perry_Rhodan Zyklus.mdb", 0},
      {"..", nullptr, platform::dberr::kInvalidPath},
      {" . ", nullptr, platform::dberr::kInvalidPath},
      {"Perry Rhodan", "Perry Rhodan Zyklus.mdb", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.series);
    // Each round needs two starts: the first opens the collection so that its series name can be
    // changed, the second reads the new name. The first may still meet the name of the round
    // before and must go on without a cycle database.
    ASSERT_FALSE(StartEnds(QString()));
    const QString rename = QStringLiteral("UPDATE KONFIGURATION SET SeriesName='%1';").arg(QString::fromUtf8(c.series));
    ASSERT_EQ(ExecSqlQuiet(rename), 0);
    CloseDatabases();

    ASSERT_FALSE(StartEnds(QString()));
    if (c.opened) {
      ASSERT_TRUE(g_CycleDb);
      EXPECT_EQ(g_CycleDb->path(), db(QString::fromUtf8(c.opened)));
    } else {
      EXPECT_FALSE(g_CycleDb);
    }
    const QStringList log = env.logLines();
    EXPECT_EQ(log.filter(QStringLiteral("Fehler beim Öffnen der Zyklus DB: ")).size(), c.logged ? 1 : 0);
    if (c.logged) {
      EXPECT_TRUE(log.contains(QStringLiteral("[Fehler %1]").arg(c.logged)));
    }
    // The file outside was neither opened nor changed: it opens here again.
    EXPECT_NO_THROW(platform::Database::open(outside));
    EXPECT_EQ(ReadBytes(outside), outsideBytes);
    CloseDatabases();
  }
}

TEST_F(StartupTest, WholeListEndsOnItsLastRecord) {
  ASSERT_FALSE(StartEnds(QString()));
  // Entered out of order; after the start the list must stand on 9, the highest number, and not on
  // 2 or 5.
  for (int nr : {5, 2, 9}) {
    ASSERT_EQ(ExecSqlQuiet(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, 'A', 'T', 0, 'I', 0, NULL);").arg(nr)), 0);
  }
  CloseDatabases();
  ASSERT_FALSE(StartEnds(QString()));
  EXPECT_EQ(g_Recordset->recordCount(), 3);
  EXPECT_EQ(g_Recordset->value(0).toInt(), 9);
}

// The program's last catch: a failure that escaped every unit ends the
// program in order, with an error record and the databases closed.
TEST_F(StartupTest, AFailureThatEscapesEndsTheProgramInOrder) {
  EXPECT_EQ(RunWithLastCatch([] { return 0; }), 0);
  // The failure comes after a complete start, so there are open databases to close. '-> int' is
  // needed because the body has no return and would be deduced as void.
  const int rc = RunWithLastCatch([]() -> int {
    RunWindowlessStartup(QString());
    throw platform::DbError(platform::dberr::kDiskFull,
                            QStringLiteral("Nicht genügend Speicherplatz auf dem Datenträger."));
  });
  EXPECT_EQ(rc, 1);
  EXPECT_FALSE(g_CollectionDb);
  EXPECT_FALSE(g_CycleDb);
  // SQLite removes the -wal file when the last connection closes, so its absence shows more than
  // cleared globals.
  EXPECT_FALSE(QFileInfo::exists(db(QStringLiteral("Velmora.mdb-wal"))));
  const QStringList log = env.logLines();
  ASSERT_GE(log.size(), 2);
  EXPECT_EQ(log[log.size() - 2], QStringLiteral("[Fehler 3026]"));
  EXPECT_EQ(log.last(), QStringLiteral("Unerwarteter Fehler, das Programm wird beendet: "
                                       "Nicht genügend Speicherplatz auf dem Datenträger."));
  // An exception that is not a DbError is recorded as 51. The databases are closed by now, so the
  // last catch must also cope with nothing left to close.
  EXPECT_EQ(RunWithLastCatch([]() -> int { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler 51]")).size(), 1);
}

TEST_F(StartupTest, CloseDatabasesReleasesEverythingAndMayRunTwice) {
  ASSERT_FALSE(StartEnds(QString()));
  CloseDatabases();
  CloseDatabases();
  EXPECT_FALSE(g_CollectionDb);
  EXPECT_FALSE(g_CycleDb);
  EXPECT_FALSE(g_Recordset);
  // The file is free again.
  EXPECT_NO_THROW(platform::Database::open(db(QStringLiteral("Velmora.mdb"))));
}

}  // namespace
