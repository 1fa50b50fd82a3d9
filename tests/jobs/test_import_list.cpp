// The import job on list files: HEFTLIST in the three overwrite modes, the
// files it refuses, bad lines, the report and the error list as they read,
// the stored records it announces, its progress and its stop.

#include "core/globals.h"
#include "core/numbertext.h"
#include "import_jobfixture.h"

#include <optional>

namespace {

constexpr ImportMode kIns = ImportMode::InsertOnly;
constexpr ImportMode kAll = ImportMode::UpdateAll;
constexpr ImportMode kGiven = ImportMode::UpdateGiven;

const QString kListHeader = QStringLiteral(
    "DaZe NR    AUTOR                     TITEL                                              AUFL ZYKLUS   GL   BEMERKUNG");

class ListImportJobTest : public ImportJobTest {};

TEST_F(ListImportJobTest, ReportAndErrorListAsTheyRead) {
  const QString path = WriteLines(QStringLiteral("Liste.dat"), ExchangeHeader(ExchangeKind::List),
                                  {ExchangeRecordLine(ListRecord(30, "Kurt Mahr", "Der Titel", "2", "xii", "Ja", "Bem")),
                                   QString(),
                                   ExchangeRecordLine(ListRecord(7, "Mahr", "Mitte")),
                                   ExchangeRecordLine(ListRecord(31, "Voltz", "Zweiter", "", "", "nein", ""))});
  EXPECT_EQ(ImportJob(path).reads(), ExchangeKind::List);
  Import(path, kIns);
  EXPECT_EQ(Report(), QStringLiteral("Es wurden 2 Datensätze in die Datenbank importiert.\r\n\r\n") + kListHeader +
                          QStringLiteral("\r\n"
                                         "1    30    Kurt Mahr                 Der Titel                                          2    XII      Ja   Bem\r\n"
                                         "4    31    Voltz                     Zweiter                                            -    - - -    Nein "));
  EXPECT_EQ(Errors(), QStringLiteral("2 Datensätze konnten nicht importiert werden.\r\n\r\nFEHLERART ") + kListHeader +
                          QStringLiteral("\r\n"
                                         "DatFormat 2                                                                                       -    - - -    Nein \r\n"
                                         "DB-InsUpd 3    7     Mahr                      Mitte                                              -    - - -    Nein "));
  // One outcome per line in the file's order; the window's grid hears of the stored ones.
  ASSERT_EQ(result.outcomes.size(), 4u);
  EXPECT_EQ(result.outcomes[1].kind, ImportOutcome::Malformed);
  EXPECT_EQ(result.outcomes[2].kind, ImportOutcome::Failed);
  EXPECT_EQ(announced, (std::vector<int>{30, 31}));
  EXPECT_TRUE(result.committed);
  EXPECT_EQ(result.lastNr, std::optional<int>(31));
}

TEST_F(ListImportJobTest, CountLinesForOneAndForNone) {
  Import(WriteFile("eins.dat", ExchangeKind::List, {ListRecord(30, "A", "T"), ListRecord(7, "A", "T")}), kIns);
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Es wurde 1 Datensatz in die Datenbank importiert.\r\n\r\n")));
  EXPECT_TRUE(Errors().startsWith(QStringLiteral("1 Datensatz konnte nicht importiert werden.\r\n\r\nFEHLERART DaZe")));

  Import(WriteFile("leer.dat", ExchangeKind::List, {}), kIns);
  EXPECT_EQ(Report(), QStringLiteral("Es konnten keine Datensätze in die DB importiert werden."));
  EXPECT_EQ(Errors(), QStringLiteral("Es sind keine Fehler aufgetreten."));
  EXPECT_EQ(result.lastNr, std::nullopt);
}

// Each case is one record on an entry of its own (given before the import,
// or none); the records of a mode go in one file.
TEST_F(ListImportJobTest, RecordsInTheThreeModes) {
  struct Case {
    const char* name;
    ImportMode mode;
    const char* before;  // the entry's values before the import; nullptr: none
    QStringList record;
    const char* outcome;  // "stored", "DB-InsUpd "
    const char* autor;    // afterwards; "<none>": no entry
    const char* auflage;
    const char* zyklus;
    const char* gl;
    const char* bemerkung;
  };
  const char* const zebra = "'Zebra', 'Der Titel', 0, NULL, 0, 'Rand'";
  const char* const mahr = "'Mahr', 'Mitte', 2, 'II', -1, 'O''Neil'";
  const Case cases[] = {
      {"mode 0 inserts all seven", kIns, nullptr, {"40", "Neu", "Titel", "2", "xii", "JA", "B"}, "stored", "Neu", "2", "XII", "-1", "B"},
      {"mode 0 on a number in the list", kIns, mahr, {"207", "X", "Y", "1", "I", "ja", "Z"}, "DB-InsUpd ", "Mahr", "2", "II", "-1", "O'Neil"},
      {"mode 1 on a number not in the list", kAll, nullptr, {"41", "X", "Y", "1", "I", "ja", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"mode 2 on a number not in the list", kGiven, nullptr, {"42", "X", "", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"mode 1 sets every column", kAll, zebra, {"212", "Neuer", "Neu", "", "", "", ""}, "stored", "Neuer", "0", "- - -", "0", ""},
      {"mode 1 with an empty author", kAll, zebra, {"213", "", "Neu", "", "", "", ""}, "DB-InsUpd ", "Zebra", "0", "<null>", "0", "Rand"},
      {"mode 2 with nothing given", kGiven, mahr, {"214", "", "", "", "", "", ""}, "stored", "Mahr", "2", "II", "-1", "O'Neil"},
      {"mode 2 with a cycle of digits", kGiven, mahr, {"215", "", "", "", "12", "", ""}, "stored", "Mahr", "2", "- - -", "-1", "O'Neil"},
      {"mode 2 with the edition '-'", kGiven, mahr, {"216", "", "", "-", "", "", ""}, "stored", "Mahr", "0", "II", "-1", "O'Neil"},
      {"mode 2 with an empty edition", kGiven, mahr, {"217", "", "", "", "", "Nein", ""}, "stored", "Mahr", "2", "II", "0", "O'Neil"},
      {"mode 2 read flag and remark", kGiven, zebra, {"218", "", "", "", "", "jA", "neu"}, "stored", "Zebra", "0", "<null>", "-1", "neu"},
      {"edition above the highest", kIns, nullptr, {"43", "A", "T", "9", "", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"edition with a fraction", kIns, nullptr, {"44", "A", "T", "2.5", "", "", ""}, "stored", "A", "2", "- - -", "0", ""},
      {"edition too big for a number", kIns, nullptr, {"49", "A", "T", "1e30", "", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"read flag of the check glyph", kIns, nullptr, {"45", "A", "T", "", "", "ü", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"cycle letters in no order, read flag of a digit", kIns, nullptr, {"46", "A", "T", "", "iiiii", "1", ""}, "stored", "A", "0", "IIIII", "0", ""},
      {"cycle as the export writes an empty one", kIns, nullptr, {"47", "A", "T", "", "? ? ?", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"number with blanks around", kIns, nullptr, {" 48 ", "A", "T", "", "", "", ""}, "stored", "A", "0", "- - -", "0", ""},
      {"number with a letter", kIns, nullptr, {"4a", "A", "T", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"number 0", kIns, nullptr, {"0", "A", "T", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
      {"number above 99999", kIns, nullptr, {"100000", "A", "T", "", "", "", ""}, "DB-InsUpd ", "<none>", "", "", "", ""},
  };
  for (const Case& c : cases)
    if (c.before)
      RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, %2);").arg(c.record[0], QString::fromUtf8(c.before)));

  // The outcome of a record: its line in the report or the error list.
  auto outcomeOf = [this](const QString& nr) -> QString {
    auto holds = [&nr](const QString& line, int from) { return line.mid(from, 6).trimmed() == nr.trimmed(); };
    for (const QString& line : ReportLines())
      if (holds(line, 5)) return QStringLiteral("stored");
    for (const QString& line : ErrorLines())
      if (holds(line, 15)) return line.left(10);
    return QStringLiteral("<not reported>");
  };
  for (ImportMode mode : {kIns, kAll, kGiven}) {
    QList<QStringList> records;
    for (const Case& c : cases)
      if (c.mode == mode) records << c.record;
    const int logLines = int(env.logLines().size());
    Import(WriteFile("modus.dat", ExchangeKind::List, records), mode);
    // A duplicate number and a number that is no entry number leave no log
    // record, and no message box asks.
    if (mode == kIns) {
      EXPECT_EQ(int(env.logLines().size()), logLines);
    }
    EXPECT_TRUE(env.boxes.shown().empty());
    for (const Case& c : cases) {
      if (c.mode != mode) continue;
      SCOPED_TRACE(c.name);
      EXPECT_EQ(outcomeOf(c.record[0]), QLatin1String(c.outcome));
      int nr = 0;
      if (!ParseWholeNumber(c.record[0], &nr)) nr = -1;
      // The window hears of the stored records only, so its grid shows what is stored.
      const bool heard = std::find(announced.begin(), announced.end(), nr) != announced.end();
      EXPECT_EQ(heard, QLatin1String(c.outcome) == QLatin1String("stored"));
      EXPECT_EQ(StoredList("Autor", nr), QString::fromUtf8(c.autor));
      if (QLatin1String(c.autor) == QLatin1String("<none>")) continue;
      EXPECT_EQ(StoredList("Auflage", nr), QString::fromUtf8(c.auflage));
      EXPECT_EQ(StoredList("Zyklus", nr), QString::fromUtf8(c.zyklus));
      EXPECT_EQ(StoredList("GL", nr), QString::fromUtf8(c.gl));
      EXPECT_EQ(StoredList("Bemerkung", nr), QString::fromUtf8(c.bemerkung));
    }
  }
}

TEST_F(ListImportJobTest, FilesThatAreNoListOfThisListAreRefused) {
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
    EXPECT_EQ(ImportJob(path).reads(), ExchangeKind::None);
    Import(path, kIns);
    EXPECT_EQ(Report(), QStringLiteral("Keine Import Datei ausgewählt."));
    EXPECT_EQ(Errors(), path + QStringLiteral(" ist keine gültige Importdatei."));
    EXPECT_TRUE(result.outcomes.empty());
  }
  // A file that vanished after it was chosen, and one that cannot be read.
  for (const QString& path : {env.temp.file(QStringLiteral("in/weg.dat")), env.temp.file(QStringLiteral("in"))}) {
    Import(path, kIns);
    EXPECT_EQ(Report(), QStringLiteral("Keine Import Datei ausgewählt."));
    EXPECT_EQ(Errors(), path + QStringLiteral(" ist keine gültige Importdatei."));
  }
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST;")), 4);
}

// Files that are not what the format expects are read by its rules: one
// bad line fails, the next one imports; nothing crashes or hangs.
TEST_F(ListImportJobTest, BadLinesFailAloneAndTheNextLineImports) {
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

// After every record the progress hears the reading position, the next
// byte counted from 1: the file's length plus one after the last record.
TEST_F(ListImportJobTest, ProgressFollowsTheReadingPosition) {
  const QString path = WriteFile("drei.dat", ExchangeKind::List,
                                 {ListRecord(30, "A", "T"), ListRecord(31, "Bernd", "Titel"), ListRecord(32, "C", "U")});
  const qint64 header = ExchangeHeader(ExchangeKind::List).size() + 2;
  const qint64 first = ExchangeRecordLine(ListRecord(30, "A", "T")).size() + 2;
  const qint64 second = ExchangeRecordLine(ListRecord(31, "Bernd", "Titel")).size() + 2;
  NotedProgress progress;
  ImportJob job(path);
  const qint64 size = job.size();
  job.run(kIns, progress);
  EXPECT_EQ(progress.values, (std::vector<qint64>{header + first + 1, header + first + second + 1, size + 1}));
  EXPECT_EQ(progress.questions, 3);
}

// Told to stop after the 10th record, the job stops there; what it read
// stays and is reported.
TEST_F(ListImportJobTest, StopsAfterTheRecordInHandAndKeepsWhatWasRead) {
  QList<QStringList> records;
  for (int nr = 101; nr <= 200; ++nr) records << ListRecord(nr, "Autor", QStringLiteral("Titel %1").arg(nr));
  NotedProgress progress;
  progress.onStop = [](int question) { return question == 10; };
  Import(WriteFile("hundert.dat", ExchangeKind::List, records), kIns, progress);
  EXPECT_EQ(ReportLines().size(), 10);
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Es wurden 10 Datensätze")));
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr > 100;")), 10);
  EXPECT_EQ(announced.size(), 10u);
  EXPECT_EQ(result.lastNr, std::optional<int>(110));
}

// When the run's commit fails nothing is stored: no record may be reported
// as stored, and the window learns that it must show the table again.
TEST_F(ListImportJobTest, FailedCommitReportsEveryRecordAsFailed) {
  // A deferred check that only the commit sees: entry 666 needs a row in a
  // table that has none.
  RunSql(QStringLiteral("CREATE TABLE Pflicht (Nr LONG PRIMARY KEY);"));
  RunSql(QStringLiteral("CREATE TABLE Verweis (Nr LONG REFERENCES Pflicht(Nr) DEFERRABLE INITIALLY DEFERRED);"));
  RunSql(QStringLiteral("CREATE TRIGGER Verweise AFTER INSERT ON HEFTLIST WHEN NEW.Nr = 666 "
                        "BEGIN INSERT INTO Verweis VALUES (NEW.Nr); END;"));
  g_CollectionDb->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
  Import(WriteFile("commit.dat", ExchangeKind::List, {ListRecord(665, "A", "T"), ListRecord(666, "B", "U")}), kIns);
  EXPECT_FALSE(result.committed);
  EXPECT_EQ(Report(), QStringLiteral("Es konnten keine Datensätze in die DB importiert werden."));
  EXPECT_TRUE(Errors().startsWith(QStringLiteral("2 Datensätze konnten nicht importiert werden.")));
  EXPECT_EQ(ErrorLines().size(), 2);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr >= 665;")), 0);
}

}  // namespace
