// The import job on cycle files: ZyklusListe of the cycle database in the
// three overwrite modes, and a cycle file while that database is not open.

#include "core/globals.h"
#include "import_jobfixture.h"

namespace {

// Writes small exchange files, imports them and compares the report, the error lines and the rows
// then found in ZyklusListe. The fixture stores two cycles before a test starts, so a record can
// meet a code that is there or one that is not. Rows are read back through g_CycleDb, which the
// last test closes on purpose.
constexpr ImportMode kIns = ImportMode::InsertOnly;
constexpr ImportMode kAll = ImportMode::UpdateAll;
constexpr ImportMode kGiven = ImportMode::UpdateGiven;

class CycleImportJobTest : public ImportJobTest {
 protected:
  void SetUp() override {
    ImportJobTest::SetUp();
    g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('I', 1, 49, 1961, 1962, 'Die Dritte Macht', NULL);"));
    g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('XII', 550, 599, 3460, 3475, 'Alt', 'Groß');"));
  }
  static QString Cycle(const char* code) {
    auto rs = g_CycleDb->openRecordset(QStringLiteral("SELECT * FROM ZyklusListe WHERE Zyklus='%1' COLLATE BINARY;")
                                           .arg(QLatin1String(code)));
    if (rs->eof()) return QStringLiteral("<none>");
    QStringList cells;
    for (int c = 0; c < 7; ++c) cells << (rs->isNull(c) ? QStringLiteral("<null>") : rs->value(c).toString());
    return cells.join(QLatin1Char('|'));
  }
  static int Cycles() {
    return g_CycleDb->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ZyklusListe;"))->value(0).toInt();
  }
};

TEST_F(CycleImportJobTest, ReportOfACycleFile) {
  // The code "ii" is to arrive as II. The second record carries other years and another name than
  // the stored I, so an overwrite would show.
  const QString path = WriteFile("Z.dat", ExchangeKind::Cycles,
                                 {{"ii", "50", "99", "1971", "1984", "Atlan und Arkon", QString::fromUtf8("Groß")},
                                  {"I", "1", "49", "1", "2", "doppelt", ""}});
  EXPECT_EQ(ImportJob(path).reads(), ExchangeKind::Cycles);
  Import(path, kIns);
  EXPECT_EQ(Report(), QStringLiteral("Es wurde 1 Datensatz in die Datenbank importiert.\r\n\r\n"
                                     "DaZe ZYKLUS   VonNr BisNr VonZeit BisZeit BEZEICHNUNG                                        GROß-ZYKLUS\r\n"
                                     "1    II       50    99    1971    1984    Atlan und Arkon                                    Groß"));
  // The code is the key: a second cycle I is refused.
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DB-InsUpd 2    I ")));
  EXPECT_EQ(Cycle("II"), QStringLiteral("II|50|99|1971|1984|Atlan und Arkon|Groß"));
  EXPECT_EQ(Cycle("I"), QStringLiteral("I|1|49|1961|1962|Die Dritte Macht|<null>"));
  // The list grid hears of nothing.
  EXPECT_TRUE(announced.empty());
}

// The cases share one database and nothing is reset between them, so each uses a code of its own.
// A new case must not reuse one.
TEST_F(CycleImportJobTest, RecordsInTheThreeModes) {
  struct Case {
    const char* name;
    ImportMode mode;
    QStringList record;
    bool stored;
    const char* code;   // to read back
    const char* after;  // the row afterwards
  };
  const Case cases[] = {
      {"mode 1 sets all seven", kAll, {"xii", "551", "598", "1", "2", "Neu", ""}, true, "XII", "XII|551|598|1|2|Neu|"},
      {"mode 1 on a code the table lacks", kAll, {"XIII", "1", "2", "3", "4", "N", "G"}, false, "XIII", "<none>"},
      {"mode 2 sets what is given", kGiven, {"I", "", "50", "", "", "", "Groß"}, true, "I", "I|1|50|1961|1962|Die Dritte Macht|Groß"},
      {"mode 2 on a code the table lacks", kGiven, {"XIV", "1", "", "", "", "", ""}, false, "XIV", "<none>"},
      {"a year that is no whole number", kIns, {"V", "1", "2", "19x", "4", "N", ""}, false, "V", "<none>"},
      {"an empty number written in mode 0", kIns, {"VI", "", "2", "3", "4", "N", ""}, false, "VI", "<none>"},
      {"a negative year", kIns, {"VII", "1", "2", "-250", " 4 ", "N", ""}, true, "VII", "VII|1|2|-250|4|N|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count also catches a refused record that was stored under some other code, which reading
    // back c.code would miss.
    const int before = Cycles();
    Import(WriteFile("Z.dat", ExchangeKind::Cycles, {c.record}), c.mode);
    EXPECT_EQ(ReportLines().size(), c.stored ? 1 : 0) << Errors().toStdString();
    if (!c.stored) {
      ASSERT_EQ(ErrorLines().size(), 1);
      EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DB-InsUpd ")));
      EXPECT_EQ(Cycles(), before);
    }
    EXPECT_EQ(Cycle(c.code), QString::fromUtf8(c.after));
  }
}

// The line for III ends after six values and fails as DatFormat, not as DB-InsUpd. The line for IV
// has its seventh value, though empty, and is still imported after the bad one.
TEST_F(CycleImportJobTest, LineWithoutItsSixthValueIsMalformed) {
  Import(WriteLines("Z.dat", ExchangeHeader(ExchangeKind::Cycles),
                    {QStringLiteral("\"III\";\"100\";\"149\";\"1\";\"2\";\"Name\";"), ExchangeRecordLine({"IV", "150", "199", "1", "2", "Vier", ""})}),
         kIns);
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DatFormat 1    III")));
  EXPECT_EQ(Cycle("IV"), QStringLiteral("IV|150|199|1|2|Vier|"));
}

TEST_F(CycleImportJobTest, WithoutTheCycleDatabaseNothingIsRead) {
  // From here on Cycle() and Cycles() must not be called, as both go through g_CycleDb.
  g_CycleDb.reset();
  const QString path = WriteFile("Z.dat", ExchangeKind::Cycles, {{"III", "100", "149", "1", "2", "Drei", ""}});
  // The file is a well-formed cycle file, yet the job reports None as the kind it reads, because
  // the database it would go to is closed.
  EXPECT_EQ(ImportJob(path).reads(), ExchangeKind::None);
  Import(path, kIns);
  EXPECT_EQ(Report(), QStringLiteral("Es wurden keine Zyklus Daten importiert."));
  EXPECT_EQ(Errors(), QStringLiteral("Die Zyklen Datenbank konnte nicht geöffnet werden."));
  EXPECT_TRUE(result.outcomes.empty());
}

}  // namespace
