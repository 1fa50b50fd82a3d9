// The import job on details files: Details, Gestaltung, Status and Links
// in the three overwrite modes; each record stored whole or not at all.

#include "core/globals.h"
#include "core/knownvalues.h"
#include "faultydisk.h"
#include "import_jobfixture.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

constexpr ImportMode kIns = ImportMode::InsertOnly;
constexpr ImportMode kAll = ImportMode::UpdateAll;
constexpr ImportMode kGiven = ImportMode::UpdateGiven;

// A details record: number, date, subtitle, nine persons, content, the
// artwork values; then, when status is given, 19 status values and the links.
struct Details {
  explicit Details(const QString& number) : nr(number) {}
  QString nr;
  QString date = QStringLiteral("1961-09-08");
  QString subtitle = QStringLiteral("Unternehmen Stardust");
  QString content = QStringLiteral("Inhalt");
  QString tibi = QStringLiteral("Johnny Bruck");
  QString rz;  // drawing flag
  std::optional<QStringList> status;
  QList<QStringList> links;

  QStringList values() const {
    QStringList v{nr, date, subtitle};
    for (int i = 1; i <= 9; ++i) v << (i <= 2 ? QStringLiteral("Person %1").arg(i) : QString());
    v << content << tibi << QStringLiteral("Illu") << rz << QStringLiteral("Objekt") << QStringLiteral("RiZe");
    if (!status) return v;
    v << *status;
    for (const QStringList& link : links) v << link;
    return v;
  }
};

QStringList Status(std::initializer_list<std::pair<int, const char*>> given) {
  QStringList s(19, QString());
  for (const auto& [k, value] : given) s[k - 1] = QString::fromUtf8(value);
  return s;
}

class DetailsImportJobTest : public ImportJobTest {
 protected:
  // The entry 7 with details, artwork, three status values and two links.
  void GiveSevenDetails() {
    RunSql("INSERT INTO Details (Nr, Ersterscheinung, Untertitel, Person1, Inhalt) VALUES "
           "(7, '1962-01-05', 'Alt', 'Bully', 'Alter Inhalt');");
    RunSql("INSERT INTO Gestaltung VALUES (7, 'Alt TiBi', 'Alt Illu', -1, 'Alt Objekt', 'Alt RiZe');");
    for (int k : {1, 3, 19}) RunSql(QStringLiteral("INSERT INTO Status VALUES (7, %1, 'alt %1');").arg(k));
    RunSql("INSERT INTO Links VALUES (7, 1, 3, 'Alt eins', 'Perry Rhodan Heftromane');");
    RunSql("INSERT INTO Links VALUES (7, 2, 12, 'Alt zwei', 'Perry Rhodan Heftromane');");
  }
  const ImportResult& ImportDetails(const QList<Details>& records, ImportMode mode,
                                    JobProgress& progress = NoProgress()) {
    QList<QStringList> values;
    for (const Details& d : records) values << d.values();
    return Import(WriteFile("Details.dat", ExchangeKind::Details, values), mode, progress);
  }
  static QStringList StatusOf(int nr) {
    QStringList rows;
    auto rs = g_CollectionDb->openRecordset(
        QStringLiteral("SELECT ENum, StatusWert FROM Status WHERE Nr=%1 ORDER BY ENum;").arg(nr));
    for (; !rs->eof(); rs->moveNext()) rows << rs->value(0).toString() + QLatin1Char('=') + rs->value(1).toString();
    return rows;
  }
  static QStringList LinksOf(int nr) {
    QStringList rows;
    auto rs = g_CollectionDb->openRecordset(
        QStringLiteral("SELECT ENum, LinkNum, LinkText FROM Links WHERE Nr=%1 ORDER BY ENum;").arg(nr));
    for (; !rs->eof(); rs->moveNext())
      rows << rs->value(0).toString() + QLatin1Char(':') + rs->value(1).toString() + QLatin1Char(' ') + rs->value(2).toString();
    return rows;
  }
  static QString DetailOf(const char* column, int nr) {
    return Stored(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM Details WHERE Nr=%2;").arg(QLatin1String(column)).arg(nr));
  }
  static QString ArtworkOf(const char* column, int nr) {
    return Stored(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM Gestaltung WHERE Nr=%2;").arg(QLatin1String(column)).arg(nr));
  }
  // A database snapshot of the entry's four tables.
  static QString Everything(int nr) {
    return QStringList{DetailOf("Ersterscheinung", nr) + "/" + DetailOf("Untertitel", nr) + "/" + DetailOf("Inhalt", nr),
                       ArtworkOf("TiBiZeichner", nr) + "/" + ArtworkOf("RZ", nr), StatusOf(nr).join(","),
                       LinksOf(nr).join(",")}
        .join(QStringLiteral(" | "));
  }
};

TEST_F(DetailsImportJobTest, ReportOfADetailsFile) {
  Details a(QStringLiteral("12"));
  a.subtitle = "Untertitel";
  Details b(QStringLiteral("7"));
  b.date = "8.9.1961";
  // A line feed inside a value, as a file from elsewhere may hold it.
  b.subtitle = "zwei@Zeilen";
  Import(WriteLines("D.dat", ExchangeHeader(ExchangeKind::Details),
                    {ExchangeRecordLine(a.values()), QStringLiteral("\";\"kaputt"),
                     ExchangeRecordLine(b.values()).replace(QLatin1Char('@'), QLatin1Char('\n'))}),
         kIns);
  EXPECT_EQ(Report(), QStringLiteral("Es wurden 2 Datensätze in die Datenbank importiert.\r\n\r\n"
                                     "DaZe Nr    Ersterscheinung Untertitel\r\n"
                                     "1    12    1961-09-08      Untertitel\r\n"
                                     "3    7     1961-09-08      zwei Zeilen"));
  EXPECT_TRUE(Errors().startsWith(QStringLiteral("1 Datensatz konnte nicht importiert werden.\r\n\r\n"
                                                 "FEHLERART DaZe Nr    Ersterscheinung Untertitel\r\n"
                                                 "DatFormat 2 ")));
  // A line feed in a subtitle is stored as a blank; the list grid hears of nothing.
  EXPECT_EQ(DetailOf("Untertitel", 7), QStringLiteral("zwei Zeilen"));
  EXPECT_EQ(DetailOf("Ersterscheinung", 7), QStringLiteral("1961-09-08"));
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(result.lastNr, std::nullopt);
}

// Lists the detail window has read before the import offer what it stored.
TEST_F(DetailsImportJobTest, TheDetailWindowsListsOfferWhatItStored) {
  RunSql("INSERT INTO Gestaltung (Nr, TiBiZeichner) VALUES (3, 'Alt TiBi');");
  ASSERT_EQ(KnownValues(KnownList::TiBiArtists), QStringList{QStringLiteral("Alt TiBi")});
  Details fresh(QStringLiteral("12"));
  fresh.status = Status({{7, "Keller"}});
  ASSERT_EQ(KnownStatusValues(7), QStringList());
  ImportDetails({fresh}, kIns);
  EXPECT_EQ(KnownValues(KnownList::TiBiArtists), (QStringList{QStringLiteral("Alt TiBi"), QStringLiteral("Johnny Bruck")}));
  EXPECT_TRUE(KnownValues(KnownList::Persons).contains(QStringLiteral("Person 1")));
  EXPECT_EQ(KnownStatusValues(7), QStringList{QStringLiteral("Keller")});
}

TEST_F(DetailsImportJobTest, InsertOnly) {
  GiveSevenDetails();
  const QString seven = Everything(7);
  Details existing(QStringLiteral("7"));
  existing.status = Status({{2, "neu"}});
  Details fresh(QStringLiteral("12"));
  fresh.rz = "Ja";
  fresh.status = Status({{2, "zwei"}, {19, "neunzehn"}});
  fresh.links = {{"3", "Eins", "PR"}, {"20", "Zwei", "PR"}};
  const int logLines = int(env.logLines().size());
  ImportDetails({existing, fresh}, kIns);
  // An entry with details fails whole, with no log record for the duplicate.
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DB-InsUpd 1    7 ")));
  EXPECT_EQ(Everything(7), seven);
  EXPECT_EQ(int(env.logLines().size()), logLines);
  EXPECT_TRUE(env.boxes.shown().empty());
  // A new entry: all 19 status rows, the empty ones empty, and its links.
  EXPECT_EQ(StatusOf(12).size(), 19);
  EXPECT_EQ(StatusOf(12)[1], QStringLiteral("2=zwei"));
  EXPECT_EQ(StatusOf(12)[2], QStringLiteral("3="));
  EXPECT_EQ(StatusOf(12)[18], QStringLiteral("19=neunzehn"));
  EXPECT_EQ(LinksOf(12), (QStringList{"1:3 Eins", "2:20 Zwei"}));
  EXPECT_EQ(ArtworkOf("RZ", 12), QStringLiteral("-1"));
  EXPECT_EQ(DetailOf("Person2", 12), QStringLiteral("Person 2"));
}

// In mode 0 a status or link row that fails does not count: the others
// go in, and the record is stored.
TEST_F(DetailsImportJobTest, InsertOnlyStatusRowThatFailsTakesNoOtherWithIt) {
  RunSql("CREATE TRIGGER KeinFuenfter BEFORE INSERT ON Status WHEN NEW.ENum = 5 "
         "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
  Details d(QStringLiteral("12"));
  d.status = Status({{4, "vier"}, {5, "fünf"}});
  d.links = {{"3", "gut", "PR"}, {"y", "kaputt", "PR"}, {"7", "auch gut", "PR"}};
  ImportDetails({d}, kIns);
  EXPECT_EQ(ReportLines().size(), 1) << Errors().toStdString();
  EXPECT_EQ(StatusOf(12).size(), 18);
  EXPECT_FALSE(StatusOf(12).contains(QStringLiteral("5=fünf")));
  EXPECT_TRUE(StatusOf(12).contains(QStringLiteral("4=vier")));
  EXPECT_EQ(LinksOf(12), (QStringList{"1:3 gut", "3:7 auch gut"}));
}

// An entry whose Gestaltung row exists without a Details row: the record
// fails and leaves no Details row behind.
TEST_F(DetailsImportJobTest, InsertOnlyFailsWholeWhenItsArtworkIsThere) {
  RunSql("INSERT INTO Gestaltung (Nr, TiBiZeichner) VALUES (3, 'schon da');");
  ImportDetails({Details(QStringLiteral("3"))}, kIns);
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_EQ(DetailOf("Untertitel", 3), QStringLiteral("<none>"));
  EXPECT_EQ(ArtworkOf("TiBiZeichner", 3), QStringLiteral("schon da"));
}

TEST_F(DetailsImportJobTest, UpdateAllReplacesEverything) {
  GiveSevenDetails();
  Details failing(QStringLiteral("7"));
  failing.date = "";  // a date that does not convert fails the record
  Details d(QStringLiteral("7"));
  d.subtitle = "Neu";
  d.status = Status({{5, "1.50"}});
  Details noLinks(QStringLiteral("20"));
  noLinks.status = Status({});
  RunSql("INSERT INTO Links VALUES (20, 1, 3, 'weg', 'PR');");
  ImportDetails({failing, d, noLinks}, kAll);
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DB-InsUpd 1    7 ")));
  // The record after the failed one is stored.
  EXPECT_EQ(ReportLines().size(), 2);
  const QStringList status{"1=",  "2=",  "3=",  "4=",  "5=1.50", "6=",  "7=",  "8=",  "9=", "10=",
                           "11=", "12=", "13=", "14=", "15=",    "16=", "17=", "18=", "19="};
  EXPECT_EQ(Everything(7), QStringLiteral("1961-09-08/Neu/Inhalt | Johnny Bruck/0 | ") + status.join(",") +
                               QStringLiteral(" | "));
  EXPECT_EQ(DetailOf("Person1", 7), QStringLiteral("Person 1"));
  EXPECT_EQ(DetailOf("Person3", 7), QString());
  // A status part without links removes every link.
  EXPECT_EQ(LinksOf(20), QStringList());
}

// Mode 1 for an entry without details: a date that does not convert fails
// the insert, and the update after it finds no row to change. The record
// fails and leaves nothing, its artwork, status and links included.
TEST_F(DetailsImportJobTest, UpdateAllOfANewEntryFailsWholeOnADateThatDoesNotConvert) {
  const QString twelve = Everything(12);
  for (const char* date : {"", "kein Datum", "1961-13-45"}) {
    SCOPED_TRACE(date);
    Details d(QStringLiteral("12"));
    d.date = QString::fromUtf8(date);
    d.status = Status({{2, "zwei"}});
    d.links = {{"3", "Eins", "PR"}};
    ImportDetails({d}, kAll);
    EXPECT_EQ(Report(), QStringLiteral("Es konnten keine Datensätze in die DB importiert werden."));
    ASSERT_EQ(ErrorLines().size(), 1);
    EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DB-InsUpd 1    12 ")));
    EXPECT_EQ(Everything(12), twelve);
  }
}

// A statement that fails inside a record undoes the whole record: mode 1
// must not lose the entry's status rows when the new ones do not go in.
TEST_F(DetailsImportJobTest, UpdateAllKeepsTheOldRowsWhenANewOneFails) {
  GiveSevenDetails();
  const QString seven = Everything(7);
  RunSql("CREATE TRIGGER KeinFuenfter BEFORE INSERT ON Status WHEN NEW.ENum = 5 "
         "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
  Details d(QStringLiteral("7"));
  d.subtitle = "Neu";
  d.status = Status({{5, "x"}});
  d.links = {{"3", "Neu", "PR"}};
  ImportDetails({d}, kAll);
  ASSERT_EQ(ErrorLines().size(), 1);
  EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DB-InsUpd ")));
  EXPECT_EQ(Everything(7), seven);
}

TEST_F(DetailsImportJobTest, UpdateGivenValuesOnly) {
  GiveSevenDetails();
  Details d(QStringLiteral("7"));
  d.date = "";
  d.content = "";
  d.tibi = "";
  d.rz = "";
  d.subtitle = "Nur dieser";
  Details fresh(QStringLiteral("20"));
  fresh.date = "";
  fresh.rz = "Nein";
  fresh.status = Status({{3, "gut"}});
  fresh.links = {{"3", "Erster", "PR"}};
  ImportDetails({d, fresh}, kGiven);
  EXPECT_EQ(ReportLines().size(), 2) << Errors().toStdString();
  EXPECT_EQ(DetailOf("Untertitel", 7), QStringLiteral("Nur dieser"));
  EXPECT_EQ(DetailOf("Ersterscheinung", 7), QStringLiteral("1962-01-05"));
  EXPECT_EQ(DetailOf("Inhalt", 7), QStringLiteral("Alter Inhalt"));
  EXPECT_EQ(ArtworkOf("TiBiZeichner", 7), QStringLiteral("Alt TiBi"));
  EXPECT_EQ(ArtworkOf("RZ", 7), QStringLiteral("-1"));  // an empty flag leaves it
  EXPECT_EQ(StatusOf(7), (QStringList{"1=alt 1", "3=alt 3", "19=alt 19"}));  // no status part
  EXPECT_EQ(LinksOf(7).size(), 2);
  // An entry without details: the date becomes "no date known".
  EXPECT_EQ(DetailOf("Ersterscheinung", 20), QStringLiteral("1900-12-31"));
  EXPECT_EQ(ArtworkOf("RZ", 20), QStringLiteral("0"));
  EXPECT_EQ(StatusOf(20), QStringList{"3=gut"});
  EXPECT_EQ(LinksOf(20), QStringList{"1:3 Erster"});

  // Given values update existing rows and add missing ones; later links stay.
  Details again(QStringLiteral("7"));
  again.rz = "ja";
  again.status = Status({{3, "neu 3"}, {4, "neu 4"}});
  again.links = {{"20", "Ersetzt", "PR"}};
  ImportDetails({again}, kGiven);
  EXPECT_EQ(ArtworkOf("RZ", 7), QStringLiteral("-1"));
  EXPECT_EQ(StatusOf(7), (QStringList{"1=alt 1", "3=neu 3", "4=neu 4", "19=alt 19"}));
  EXPECT_EQ(LinksOf(7), (QStringList{"1:20 Ersetzt", "2:12 Alt zwei"}));
}

TEST_F(DetailsImportJobTest, LinkListsEndAtANumberZero) {
  Details sixteen(QStringLiteral("3"));
  sixteen.status = Status({});
  for (int i = 1; i <= 16; ++i) sixteen.links << QStringList{QString::number(i), QStringLiteral("L%1").arg(i), "PR"};
  Details three(QStringLiteral("7"));
  three.status = Status({});
  three.links = {{"1", "a", "PR"}, {"2", "b", "PR"}, {"3", "c", "PR"}};
  Details zero(QStringLiteral("12"));
  zero.status = Status({});
  zero.links = {{"5", "erster", "PR"}, {"0", "Ende", "PR"}, {"6", "nie", "PR"}};
  ImportDetails({sixteen, three, zero}, kAll);
  EXPECT_EQ(LinksOf(3).size(), 16);
  EXPECT_EQ(LinksOf(7).size(), 3);
  EXPECT_EQ(LinksOf(12), QStringList{"1:5 erster"});

  // A link number that is no entry number fails its statement: in mode 1
  // the record, in mode 0 only that link.
  Details bad(QStringLiteral("20"));
  bad.status = Status({});
  bad.links = {{"x1", "kaputt", "PR"}, {"4", "gut", "PR"}};
  ImportDetails({bad}, kAll);
  EXPECT_EQ(ErrorLines().size(), 1);
  EXPECT_EQ(LinksOf(20), QStringList());
  ImportDetails({bad}, kIns);
  EXPECT_EQ(ReportLines().size(), 1);
  EXPECT_EQ(LinksOf(20), QStringList{"2:4 gut"});
}

TEST_F(DetailsImportJobTest, NumbersThatAreNoEntryNumbersFailBeforeAnyStatement) {
  for (const char* nr : {"7b", "", "0", "100000", "-3"}) {
    SCOPED_TRACE(nr);
    const int logLines = int(env.logLines().size());
    Details d(QString::fromLatin1(nr));
    ImportDetails({d}, kIns);
    ASSERT_EQ(ErrorLines().size(), 1);
    EXPECT_TRUE(ErrorLines()[0].startsWith(QStringLiteral("DB-InsUpd ")));
    EXPECT_EQ(int(env.logLines().size()), logLines);
  }
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Details;")), 0);
}

// A disk that fails in the middle of a details file. The engine gives up
// the run's transaction then; the run stops there and says so, and the
// collection holds exactly the records the report counts as stored, each
// with all its rows.
class DetailsImportJobOnAFailingDiskTest : public DetailsImportJobTest {
 protected:
  // Numbers that have a row in any of the four tables.
  static QSet<int> NumbersWithRows() {
    QSet<int> numbers;
    auto rs = g_CollectionDb->openRecordset(QStringLiteral(
        "SELECT Nr FROM Details UNION SELECT Nr FROM Gestaltung UNION SELECT Nr FROM Status UNION SELECT Nr FROM Links;"));
    for (; !rs->eof(); rs->moveNext()) numbers.insert(rs->value(0).toInt());
    return numbers;
  }
  // The entry numbers in the report's record lines.
  QSet<int> NumbersReported() const {
    QSet<int> numbers;
    for (const QString& line : ReportLines()) numbers.insert(line.mid(5, 6).trimmed().toInt());
    return numbers;
  }

  FaultyDisk disk;  // before the collection opens, so that its writes go through it
};

TEST_F(DetailsImportJobOnAFailingDiskTest, RunStopsAndKeepsOnlyWholeRecordsItReports) {
  QList<Details> records;
  for (int nr = 101; nr <= 130; ++nr) {
    Details d(QString::number(nr));
    d.content = QString(200, QLatin1Char('x'));
    d.status = Status({{2, "zwei"}, {19, "neunzehn"}});
    d.links = {{"3", "Eins", "PR"}, {"20", "Zwei", "PR"}};
    records << d;
  }
  const struct {
    const char* name;
    FaultyDisk::Fault fault;
    int number;
    const char* description;
  } faults[] = {
      {"disk full", FaultyDisk::Fault::Full, 3026, "Nicht genügend Speicherplatz auf dem Datenträger."},
      {"I/O error", FaultyDisk::Fault::IoError, 3043, "Datenträger- oder Netzwerkfehler."},
  };
  for (const ImportMode mode : {kIns, kAll, kGiven}) {
    for (const auto& f : faults) {
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", " << f.name);
      for (const char* table : {"Details", "Gestaltung", "Status", "Links"})
        RunSql(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
      // A small cache: pages go to the disk while the run's transaction is open.
      g_CollectionDb->execute(QStringLiteral("PRAGMA cache_size = 10;"));
      // The disk fails after record 5; once a write has failed, the engine's
      // rollback leaves room again.
      bool failed = false;
      NotedProgress progress;
      progress.onStop = [&](int question) {
        if (question == 5) disk.fail(f.fault);
        if (question > 5 && disk.failedWrites() > 0) {
          failed = true;
          disk.heal();
        }
        return false;
      };
      ImportDetails(records, mode, progress);
      failed = failed || disk.failedWrites() > 0;
      disk.heal();
      ASSERT_TRUE(failed);
      EXPECT_EQ(NumbersWithRows(), NumbersReported());
      for (const int nr : NumbersWithRows()) {
        EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Details WHERE Nr=%1;").arg(nr)), 1) << nr;
        EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Gestaltung WHERE Nr=%1;").arg(nr)), 1) << nr;
        EXPECT_EQ(StatusOf(nr).size(), mode == kGiven ? 2 : 19) << nr;
        EXPECT_EQ(LinksOf(nr).size(), 2) << nr;
      }
      // The run read no further than the record that met the failure.
      const int read = int(ReportLines().size() + ErrorLines().filter(QRegularExpression("^DB-InsUpd ")).size());
      EXPECT_GT(read, 5);
      EXPECT_LT(read, records.size());
      EXPECT_TRUE(Errors().endsWith(QStringLiteral("\r\n\r\nImport nach Datenzeile %1 abgebrochen: Fehler %2 (%3)")
                                        .arg(read)
                                        .arg(f.number)
                                        .arg(QString::fromUtf8(f.description))))
          << Errors().right(200).toStdString();
    }
  }
}

}  // namespace
