// List files into HEFTLIST and the whole-list grid, in the three overwrite
// modes: what is stored, what is refused and how the report says it.

#include "core/config.h"
#include "core/log.h"
#include "core/numbertext.h"
#include "import_fixture.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "platform/events.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace {

constexpr int kIns = frm_import::kInsertOnly;
constexpr int kAll = frm_import::kUpdateAll;
constexpr int kGiven = frm_import::kUpdateGiven;

const QString kListHeader = QStringLiteral(
    "DaZe NR    AUTOR                     TITEL                                              AUFL ZYKLUS   GL   BEMERKUNG");

class ListImportTest : public ImportTest {};

TEST_F(ListImportTest, ReportAndErrorListAsTheyRead) {
  const QString path = WriteLines(QStringLiteral("Liste.dat"), ExchangeHeader(ExchangeKind::List),
                                  {ExchangeRecordLine(ListRecord(30, "Kurt Mahr", "Der Titel", "2", "xii", "Ja", "Bem")),
                                   QString(),
                                   ExchangeRecordLine(ListRecord(7, "Mahr", "Mitte")),
                                   ExchangeRecordLine(ListRecord(31, "Voltz", "Zweiter", "", "", "nein", ""))});
  Import(path, kIns);
  EXPECT_EQ(importer->frm_bericht->title(), QStringLiteral("Bericht über Perry Rhodan Heftromane Import"));
  EXPECT_EQ(Report(), QStringLiteral("Es wurden 2 Datensätze in die Datenbank importiert.\r\n\r\n") + kListHeader +
                          QStringLiteral("\r\n"
                                         "1    30    Kurt Mahr                 Der Titel                                          2    XII      Ja   Bem\r\n"
                                         "4    31    Voltz                     Zweiter                                            -    - - -    Nein "));
  EXPECT_EQ(Errors(), QStringLiteral("2 Datensätze konnten nicht importiert werden.\r\n\r\nFEHLERART ") + kListHeader +
                          QStringLiteral("\r\n"
                                         "DatFormat 2                                                                                       -    - - -    Nein \r\n"
                                         "DB-InsUpd 3    7     Mahr                      Mitte                                              -    - - -    Nein "));
}

TEST_F(ListImportTest, CountLinesForOneAndForNone) {
  Import(WriteFile("eins.dat", ExchangeKind::List, {ListRecord(30, "A", "T"), ListRecord(7, "A", "T")}), kIns);
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Es wurde 1 Datensatz in die Datenbank importiert.\r\n\r\n")));
  EXPECT_TRUE(Errors().startsWith(QStringLiteral("1 Datensatz konnte nicht importiert werden.\r\n\r\nFEHLERART DaZe")));

  Import(WriteFile("leer.dat", ExchangeKind::List, {}), kIns);
  EXPECT_EQ(Report(), QStringLiteral("Es konnten keine Datensätze in die DB importiert werden."));
  EXPECT_EQ(Errors(), QStringLiteral("Es sind keine Fehler aufgetreten."));
}

// Each case is one record on an entry of its own (given before the start,
// or none); the records of a mode go in one file.
TEST_F(ListImportTest, RecordsInTheThreeModes) {
  struct Case {
    const char* name;
    int mode;
    std::optional<TestEntry> before;
    QStringList record;
    const char* outcome;  // "stored", "DB-InsUpd "
    const char* autor;    // afterwards; "<none>": no entry
    const char* auflage;
    const char* zyklus;
    const char* gl;
    const char* bemerkung;
  };
  const TestEntry zebra{0, "Zebra", "Der Titel", 0, nullptr, false, "Rand"};
  const TestEntry mahr{0, "Mahr", "Mitte", 2, "II", true, "O'Neil"};
  auto at = [](TestEntry e, int nr) {
    e.nr = nr;
    return std::optional<TestEntry>(e);
  };
  const Case cases[] = {
      {"mode 0 inserts all seven", kIns, {}, {"40", "Neu", "Titel", "2", "xii", "JA", "B"}, "stored", "Neu", "2", "XII", "-1", "B"},
      {"mode 0 on a number in the list", kIns, at(mahr, 207), {"207", "X", "Y", "1", "I", "ja", "Z"}, "DB-InsUpd ", "Mahr", "2", "II", "-1", "O'Neil"},
      {"mode 1 on a number not in the list", kAll, {}, {"41", "X", "Y", "1", "I", "ja", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"mode 2 on a number not in the list", kGiven, {}, {"42", "X", "", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"mode 1 sets every column", kAll, at(zebra, 212), {"212", "Neuer", "Neu", "", "", "", ""}, "stored", "Neuer", "0", "- - -", "0", ""},
      {"mode 1 with an empty author", kAll, at(zebra, 213), {"213", "", "Neu", "", "", "", ""}, "DB-InsUpd ", "Zebra", "0", "<null>", "0", "Rand"},
      {"mode 2 with nothing given", kGiven, at(mahr, 214), {"214", "", "", "", "", "", ""}, "stored", "Mahr", "2", "II", "-1", "O'Neil"},
      {"mode 2 with a cycle of digits", kGiven, at(mahr, 215), {"215", "", "", "", "12", "", ""}, "stored", "Mahr", "2", "- - -", "-1", "O'Neil"},
      {"mode 2 with the edition '-'", kGiven, at(mahr, 216), {"216", "", "", "-", "", "", ""}, "stored", "Mahr", "0", "II", "-1", "O'Neil"},
      {"mode 2 with an empty edition", kGiven, at(mahr, 217), {"217", "", "", "", "", "Nein", ""}, "stored", "Mahr", "2", "II", "0", "O'Neil"},
      {"mode 2 read flag and remark", kGiven, at(zebra, 218), {"218", "", "", "", "", "jA", "neu"}, "stored", "Zebra", "0", "<null>", "-1", "neu"},
      {"edition above the highest", kIns, {}, {"43", "A", "T", "9", "", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"edition with a fraction", kIns, {}, {"44", "A", "T", "2.5", "", "", ""}, "stored", "A", "2", "- - -", "0", ""},
      {"edition too big for a number", kIns, {}, {"49", "A", "T", "1e30", "", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"read flag of the check glyph", kIns, {}, {"45", "A", "T", "", "", "ü", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"cycle letters in no order, read flag of a digit", kIns, {}, {"46", "A", "T", "", "iiiii", "1", ""}, "stored", "A", "0", "IIIII", "0", ""},
      {"cycle as the export writes an empty one", kIns, {}, {"47", "A", "T", "", "? ? ?", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"number with blanks around", kIns, {}, {" 48 ", "A", "T", "", "", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"number with a letter", kIns, {}, {"4a", "A", "T", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"number 0", kIns, {}, {"0", "A", "T", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"number above 99999", kIns, {}, {"100000", "A", "T", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
  };
  std::vector<TestEntry> entries = DefaultEntries();
  for (const Case& c : cases)
    if (c.before) entries.push_back(*c.before);
  importer.reset();
  window->Form_QueryUnload();
  window.reset();
  StartWith(entries);

  // The outcome of a record: its line in the report or the error list.
  auto outcomeOf = [this](const QString& nr) -> QString {
    auto holds = [&nr](const QString& line, int from) { return line.mid(from, 6).trimmed() == nr.trimmed(); };
    for (const QString& line : ReportLines())
      if (holds(line, 5)) return QStringLiteral("stored");
    for (const QString& line : ErrorLines())
      if (holds(line, 15)) return line.left(10);
    return QStringLiteral("<not reported>");
  };
  for (int mode : {kIns, kAll, kGiven}) {
    QList<QStringList> records;
    for (const Case& c : cases)
      if (c.mode == mode) records << c.record;
    const int logLines = int(env.logLines().size());
    Import(WriteFile("modus.dat", ExchangeKind::List, records), mode);
    // A duplicate number and a number that is no entry number leave no log record.
    if (mode == kIns) {
      EXPECT_EQ(int(env.logLines().size()), logLines);
    }
    for (const Case& c : cases) {
      if (c.mode != mode) continue;
      SCOPED_TRACE(c.name);
      EXPECT_EQ(outcomeOf(c.record[0]), QLatin1String(c.outcome));
      int nr = 0;
      if (!ParseWholeNumber(c.record[0], &nr)) nr = -1;
      EXPECT_EQ(StoredList("Autor", nr), QString::fromUtf8(c.autor));
      // The grid shows what is stored.
      EXPECT_EQ(GridCell(nr, 1), QString::fromUtf8(c.autor));
      if (QLatin1String(c.autor) == QLatin1String("<none>")) continue;
      EXPECT_EQ(StoredList("Auflage", nr), QString::fromUtf8(c.auflage));
      EXPECT_EQ(StoredList("Zyklus", nr), QString::fromUtf8(c.zyklus));
      EXPECT_EQ(StoredList("GL", nr), QString::fromUtf8(c.gl));
      EXPECT_EQ(StoredList("Bemerkung", nr), QString::fromUtf8(c.bemerkung));
    }
  }
}

TEST_F(ListImportTest, GridKeepsInStepAndIsSortedOnceAfterTheLoop) {
  // Sorted by author, descending, before the import.
  g_SortColumn = 1;
  g_SortDirection = true;
  ResortGrid(list());
  Import(WriteFile("neu.dat", ExchangeKind::List,
                   {ListRecord(5, "Bernd", "B", "1"), ListRecord(30, "Anton", "A", "", "ii", "ja"), ListRecord(7, "x", "y")}),
         kIns);
  EXPECT_EQ(Column(1), (QStringList{"Zebra", "Mahr", "Bernd", "Ärger", "ärger", "Anton"}));
  EXPECT_EQ(GridCell(30, 4), QStringLiteral("II"));
  EXPECT_EQ(GridCell(30, 5), kCheckGlyph);
  EXPECT_EQ(GridCell(5, 3), QStringLiteral("1"));
  // The entry of the last line read is current; the grid takes input again.
  EXPECT_EQ(list()->textMatrix(list()->row(), 0), QStringLiteral("7"));
  EXPECT_TRUE(list()->enabled());
  EXPECT_TRUE(list()->redraw());
  EXPECT_EQ(g_MaxNr, 30);

  Import(WriteFile("upd.dat", ExchangeKind::List, {ListRecord(5, "Zorro", "Neu", "3", "", "", "Bem")}), kAll);
  EXPECT_EQ(Column(1), (QStringList{"Zorro", "Zebra", "Mahr", "Ärger", "ärger", "Anton"}));
  EXPECT_EQ(GridCell(5, 2), QStringLiteral("Neu"));
  EXPECT_EQ(GridCell(5, 3), QStringLiteral("3"));
  EXPECT_EQ(GridCell(5, 6), QStringLiteral("Bem"));
  EXPECT_EQ(list()->rows(), 7);
}

TEST_F(ListImportTest, FilesThatAreNoListOfThisListAreRefused) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"other list kind", "[Perry Rhodan Taschenb\xFC" "cher]\r\n\"1\";\"A\";\"T\";\"\";\r\n"},
      {"blank after the bracket", "[Perry Rhodan Heftromane] \r\n\"1\";\"A\";\"T\";\"\";\r\n"},
      {"no header", "\"1\";\"A\";\"T\";\"\";\r\n"},
      {"empty file", ""},
      {"binary", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\r\x1F\x8B", 14)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = env.temp.write(QStringLiteral("in/x.dat"), c.bytes);
    Import(path, kIns);
    EXPECT_EQ(Report(), QStringLiteral("Keine Import Datei ausgewählt."));
    EXPECT_EQ(Errors(), path + QStringLiteral(" ist keine gültige Importdatei."));
    EXPECT_EQ(importer->frm_bericht->title(), QStringLiteral("Bericht"));
  }
  // A file that vanished after it was chosen, and one that cannot be read.
  for (const QString& path : {env.temp.file(QStringLiteral("in/weg.dat")), env.temp.file(QStringLiteral("in"))}) {
    Import(path, kIns);
    EXPECT_EQ(Report(), QStringLiteral("Keine Import Datei ausgewählt."));
    EXPECT_EQ(Errors(), path + QStringLiteral(" ist keine gültige Importdatei."));
  }
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")), 4);
}

// Files that are not what the format expects are read by its rules: one
// bad line fails, the next one imports; nothing crashes or hangs.
TEST_F(ListImportTest, BadLinesFailAloneAndTheNextLineImports) {
  const QByteArray header = "[Perry Rhodan Heftromane]\r\n";
  const QByteArray good = "\"50\";\"Gut\";\"Titel\";\"\";\r\n";
  const QByteArray megabyte(1 << 20, 'x');
  struct Case {
    const char* name;
    QByteArray line;
    const char* kind;  // of the bad line
  };
  const Case cases[] = {
      {"garbage bytes", QByteArray("\x01\x02\xFF\xFE\x81 ;;\"\"", 10) + "\r\n", "DatFormat "},
      {"a NUL inside a value", QByteArray("\"60\";\"A\0B\";\"T\";\"\";\r\n", 20), "DB-InsUpd "},
      {"a line of a megabyte", megabyte + "\r\n", "DatFormat "},
      {"a megabyte number", "\"" + megabyte + "\";\"A\";\"T\";\"\";\r\n", "DB-InsUpd "},
      {"lone LF inside the line", "\"61\n\";\"A\";\"T\";\"\";\r\n", "DB-InsUpd "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSql(QStringLiteral("DELETE FROM HEFTLIST WHERE Nr=50;"));
    Import(env.temp.write(QStringLiteral("in/bad.dat"), header + c.line + good), kIns);
    ASSERT_EQ(ErrorLines().size(), 1);
    EXPECT_TRUE(ErrorLines()[0].startsWith(QLatin1String(c.kind) + QStringLiteral("1 "))) << ErrorLines()[0].left(40).toStdString();
    EXPECT_LT(ErrorLines()[0].size(), 600);  // the report shows a long value cut
    ASSERT_EQ(ReportLines().size(), 1);
    EXPECT_TRUE(ReportLines()[0].startsWith(QStringLiteral("2    50")));
  }
  // UTF-8 text is read as Windows-1252; the last line needs no line end.
  Import(env.temp.write(QStringLiteral("in/utf8.dat"), header + "\"51\";\"Gr\xC3\xB6\xC3\x9F" "e\";\"T\";\"\";"), kIns);
  EXPECT_EQ(StoredList("Autor", 51), QString::fromUtf8("Gr\u00C3\u00B6\u00C3\u0178e"));
}

TEST_F(ListImportTest, EscStopsAfterTheRecordInHandAndKeepsWhatWasRead) {
  QList<QStringList> records;
  for (int nr = 101; nr <= 200; ++nr) records << ListRecord(nr, "Autor", QStringLiteral("Titel %1").arg(nr));
  const QString path = WriteFile("hundert.dat", ExchangeKind::List, records);
  importer = std::make_unique<frm_import>(win());
  importer->Form_Load();
  importer->chk_mitDetails->setChecked(false);
  importer->show();
  // Esc reaches the window while the loop processes events after record 10.
  platform::ProcessEventsTestHook events([this](int call) {
    if (call != 10) return;
    QCoreApplication::postEvent(importer->txt_bericht, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  });
  files.queue(path);
  importer->btn_choose_Click();
  EXPECT_EQ(ReportLines().size(), 10);
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Es wurden 10 Datensätze")));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr > 100;")), 10);
  EXPECT_EQ(GridCell(110, 2), QStringLiteral("Titel 110"));
  EXPECT_EQ(GridCell(111, 0), QStringLiteral("<none>"));
  EXPECT_EQ(Column(0).size(), 14);
  EXPECT_TRUE(importer->ImportIdle);
  EXPECT_TRUE(importer->isVisible());
}

// When the run's commit fails nothing is stored: no record may be reported
// as stored, and the grid shows the table again.
TEST_F(ListImportTest, FailedCommitReportsEveryRecordAsFailed) {
  // A deferred check that only the commit sees: entry 666 needs a row in a
  // table that has none.
  RunSql(QStringLiteral("CREATE TABLE Pflicht (Nr LONG PRIMARY KEY);"));
  RunSql(QStringLiteral("CREATE TABLE Verweis (Nr LONG REFERENCES Pflicht(Nr) DEFERRABLE INITIALLY DEFERRED);"));
  RunSql(QStringLiteral("CREATE TRIGGER Verweise AFTER INSERT ON HEFTLIST WHEN NEW.Nr = 666 "
                        "BEGIN INSERT INTO Verweis VALUES (NEW.Nr); END;"));
  g_CollectionDb->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
  Import(WriteFile("commit.dat", ExchangeKind::List, {ListRecord(665, "A", "T"), ListRecord(666, "B", "U")}), kIns);
  EXPECT_EQ(Report(), QStringLiteral("Es konnten keine Datensätze in die DB importiert werden."));
  EXPECT_TRUE(Errors().startsWith(QStringLiteral("2 Datensätze konnten nicht importiert werden.")));
  EXPECT_EQ(ErrorLines().size(), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr >= 665;")), 0);
  EXPECT_EQ(Column(0), (QStringList{"3", "7", "12", "20"}));
  EXPECT_EQ(g_MaxNr, 20);
}

// The grid shows the table again after a failed commit with events running;
// a read of the shared record set meanwhile (the parameters' read) leaves
// that fill whole: it reads a record set of its own.
TEST_F(ListImportTest, ASharedReadWhileTheListIsShownAgainLeavesItWhole) {
  RunSql(QStringLiteral("CREATE TABLE Pflicht (Nr LONG PRIMARY KEY);"));
  RunSql(QStringLiteral("CREATE TABLE Verweis (Nr LONG REFERENCES Pflicht(Nr) DEFERRABLE INITIALLY DEFERRED);"));
  RunSql(QStringLiteral("CREATE TRIGGER Verweise AFTER INSERT ON HEFTLIST WHEN NEW.Nr = 666 "
                        "BEGIN INSERT INTO Verweis VALUES (NEW.Nr); END;"));
  g_CollectionDb->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
  int reads = 0;
  platform::ProcessEventsTestHook events([&](int) {
    ReadParameters();
    ++reads;
  });
  Import(WriteFile("commit.dat", ExchangeKind::List, {ListRecord(665, "A", "T"), ListRecord(666, "B", "U")}), kIns);
  EXPECT_GT(reads, 2);
  EXPECT_EQ(Column(0), (QStringList{"3", "7", "12", "20"}));
  EXPECT_EQ(Column(2), (QStringList{"Erster", "Mitte", "Der Titel", "Letzter"}));
}

}  // namespace
