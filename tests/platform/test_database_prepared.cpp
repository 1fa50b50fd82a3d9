// Changing statements prepared once and run with values bound: each run
// does what execute does with the values written into the text, failures
// and their words included, and the statement ends with its database.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QVariant>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/database.h"
#include "heftlisttable.h"
#include "testenv.h"

using platform::Database;
using platform::DbError;
using platform::PreparedChange;
namespace dberr = platform::dberr;

namespace {

const char* const kSchema[] = {
    kHeftlistTable,
    "CREATE TABLE Details (Nr LONG NOT NULL, Ersterscheinung DATETIME, Untertitel TEXT(128) COLLATE NOCASE, "
    "CONSTRAINT PrimaryKey PRIMARY KEY (Nr));",
    "CREATE TABLE Status (Nr LONG, ENum LONG, StatusWert TEXT(128));",
    "INSERT INTO HEFTLIST VALUES (1, 'Autor Eins', 'Titel Eins', 1, 'I', 0, NULL);",
    "INSERT INTO HEFTLIST VALUES (2, 'Autor Zwei', 'Titel Zwei', 2, 'II', -1, 'Rand');",
    "INSERT INTO Details VALUES (1, '1961-09-08', 'Unternehmen Stardust');",
    "INSERT INTO Status VALUES (1, 1, 'alt'), (1, 3, 'gut'), (2, 3, 'mittel');",
    // Inserts that write more than their values: a trigger's row, a default.
    "CREATE TABLE Kopie (Nr LONG, Kurz TEXT(2));",
    "CREATE TABLE Mit (Nr LONG, Autor TEXT(25));",
    "CREATE TRIGGER Kopieren AFTER INSERT ON Mit BEGIN INSERT INTO Kopie VALUES (NEW.Nr, NEW.Autor); END;",
    "CREATE TABLE Vorgabe (Nr LONG, Wert TEXT(3) DEFAULT 'zu lang');",
    "CREATE TABLE Ohne (Nr LONG PRIMARY KEY, GL BIT) WITHOUT ROWID;",
    // A key that carries its changes into another table.
    "CREATE TABLE Eltern (Nr LONG PRIMARY KEY, Name TEXT(10));",
    "CREATE TABLE Kind (Nr BYTE REFERENCES Eltern (Nr) ON UPDATE CASCADE);",
    "INSERT INTO Eltern VALUES (1, 'a');",
    "INSERT INTO Kind VALUES (1);",
    "PRAGMA foreign_keys = ON;",
};

using Value = std::variant<qint64, QString>;

// Placeholders count from 1 while the vector counts from 0, hence the + 1. Each value goes to the
// overload of its own type, number or text. The caller must list the values in the order of the
// question marks, as nothing here compares their count with the statement's.
void Bind(PreparedChange& change, const std::vector<Value>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (const auto* number = std::get_if<qint64>(&values[i]))
      change.bind(int(i) + 1, *number);
    else
      change.bind(int(i) + 1, std::get<QString>(values[i]));
  }
}

// Every row of the three tables, each value with its storage class.
QStringList Rows(Database& db) {
  // The result is compared as a whole list between the two databases, so queries that can return
  // several rows carry an ORDER BY. In SQLite an expression such as GL + 0 or Ersterscheinung ||
  // '' has no declared column type, so the stored number or text is what gets compared. typeof
  // shows differences that equal-looking text would hide, such as a number kept as text.
  QStringList rows;
  for (const char* sql : {"SELECT Nr, Autor, Titel, Auflage, Zyklus, GL + 0, Bemerkung, typeof(Autor), typeof(GL) "
                          "FROM HEFTLIST ORDER BY Nr;",
                          "SELECT Nr, Ersterscheinung || '', Untertitel, typeof(Untertitel) FROM Details ORDER BY Nr;",
                          "SELECT Nr, ENum, StatusWert, typeof(StatusWert) FROM Status ORDER BY Nr, ENum, StatusWert;",
                          "SELECT 'Kopie', Nr, Kurz FROM Kopie ORDER BY Nr;", "SELECT 'Mit', Nr, Autor FROM Mit ORDER BY Nr;",
                          "SELECT 'Vorgabe', Nr, Wert FROM Vorgabe ORDER BY Nr;",
                          "SELECT 'Ohne', Nr, GL + 0 FROM Ohne ORDER BY Nr;",
                          "SELECT 'Zahl', Nr, Code, typeof(Code) FROM Zahl ORDER BY Nr;",
                          "SELECT 'Eltern', Nr, Name FROM Eltern ORDER BY Nr;", "SELECT 'Kind', Nr FROM Kind;"}) {
    for (auto rs = db.openRecordset(QString::fromUtf8(sql)); !rs->eof(); rs->moveNext()) {
      QStringList row;
      // NULL gets a word of its own, because toString would turn it into the same empty string as
      // an empty text.
      for (int i = 0; i < rs->fieldCount(); ++i)
        row << (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->value(i).toString());
      rows << row.join(QLatin1Char('|'));
    }
  }
  return rows;
}

// What a statement did: its rows changed or its failure, and the engine's error list after it.
struct Outcome {
  // Stays -1 when the statement threw, so a failure can't be mistaken for a run that changed 0
  // rows.
  int changed = -1;
  // 0 means no DbError was caught.
  int number = 0;
  QString description;
  size_t errors = 0;
};

// Runs a callable that returns a count of changed rows and turns a thrown DbError into data, so
// two runs can be compared field by field. Other exceptions pass through and fail the test.
template <typename Run>
Outcome OutcomeOf(Database& db, Run&& run) {
  Outcome o;
  try {
    o.changed = run();
  } catch (const DbError& e) {
    o.number = e.number();
    o.description = e.description();
  }
  // Read after the catch, so it counts the list as the run left it, on success and on failure
  // alike. The list belongs to the db passed in, which must therefore still be usable after the
  // run.
  o.errors = db.errors().size();
  return o;
}

// Two files alike: one takes the statements as text, the other prepared with values bound.
class PreparedChangeTest : public ::testing::Test {
 protected:
  // Builds both files by the same steps, so any later difference comes from how the statements
  // were run. The steps through the raw SQLite handle go around Database: the 200 characters put
  // into Untertitel, a field of 128, are there to be found by a later change. Zahl has to exist
  // before Leer is created, since that statement makes the engine read the tables again.
  void SetUp() override {
    for (auto* db : {&asText, &prepared}) {
      *db = Database::create(folder.file(db == &asText ? QStringLiteral("Text.mdb") : QStringLiteral("Bound.mdb")));
      for (const char* sql : kSchema) (*db)->execute(QString::fromUtf8(sql));
      // A text column of numeric affinity, as another tool makes one: "1e4" is stored as 10000.
      sqlite3_exec((*db)->handle(), "CREATE TABLE Zahl (Nr LONG, Code ALPHANUMERIC(4))", nullptr, nullptr, nullptr);
      (*db)->execute(QStringLiteral("CREATE TABLE Leer (Nr LONG);"));  // the engine reads the tables again
      // A stored value that no longer fits its field: a change of its row must find it.
      sqlite3_exec((*db)->handle(), "INSERT INTO Details VALUES (50, '1961-09-08', printf('%.200c', 'x'))", nullptr,
                   nullptr, nullptr);
    }
  }

  // Declared before the databases because members are destroyed in reverse order: both databases
  // go first, and the folder holding their files goes last.
  TempFolder folder;
  std::unique_ptr<Database> asText;
  std::unique_ptr<Database> prepared;
};

// The cases share the fixture's two databases, which are not reset in between. Each statement runs
// four times, twice in each pass, and later runs meet what earlier ones left: the insert into Ohne
// finds its key 1 free the first time and taken after that. Both databases go through the same
// sequence, so the expected result always comes from asText and is written down nowhere.
TEST_F(PreparedChangeTest, EachRunDoesWhatExecuteDoesWithTheValuesAsLiterals) {
  // Built from a QChar because a NUL inside a plain C string literal would end the text there when
  // it is converted.
  const QString nul(QChar(0));
  const struct {
    const char* name;
    const char* sql;  // with a "?" for each value
    // In the order of the question marks. A null QString stands for empty text here, as its
    // literal is ''.
    std::vector<Value> values;
    // Serves twice: asText executes it, and textWithValues must return exactly this text. Numbers
    // therefore stand bare, texts are quoted, and a quote inside a text is doubled, as in
    // 'O''Neil'.
    QString literal;  // the statement execute is given
  } cases[] = {
      {"a new row", "INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?);",
       {3, "O'Neil", "Ärger im All", 4, "XII", 255, ""},
       "INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) VALUES "
       "(3, 'O''Neil', 'Ärger im All', 4, 'XII', 255, '');"},
      {"duplicate number", "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (?, ?, ?);", {1, "A", "T"},
       "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (1, 'A', 'T');"},
      {"empty text where none may be", "UPDATE HEFTLIST SET Autor=? WHERE Nr=?;", {QString(), 1},
       "UPDATE HEFTLIST SET Autor='' WHERE Nr=1;"},
      {"text longer than its field", "UPDATE HEFTLIST SET Autor=? WHERE Nr=?;", {QString(26, QChar(0xE4)), 1},
       "UPDATE HEFTLIST SET Autor='" + QString(26, QChar(0xE4)) + "' WHERE Nr=1;"},
      {"umlauts count as characters", "UPDATE HEFTLIST SET Autor=? WHERE Nr=?;", {QString(25, QChar(0xE4)), 1},
       "UPDATE HEFTLIST SET Autor='" + QString(25, QChar(0xE4)) + "' WHERE Nr=1;"},
      {"text into a number", "UPDATE HEFTLIST SET Nr=? WHERE Nr=?;", {"zwei", 1},
       "UPDATE HEFTLIST SET Nr='zwei' WHERE Nr=1;"},
      {"text into yes/no", "UPDATE HEFTLIST SET GL=? WHERE Nr=?;", {"ja", 1}, "UPDATE HEFTLIST SET GL='ja' WHERE Nr=1;"},
      {"yes/no stored as -1", "UPDATE HEFTLIST SET GL=? WHERE Nr>=?;", {255, 1},
       "UPDATE HEFTLIST SET GL=255 WHERE Nr>=1;"},
      {"byte too big", "UPDATE HEFTLIST SET Auflage=? WHERE Nr=?;", {256, 1},
       "UPDATE HEFTLIST SET Auflage=256 WHERE Nr=1;"},
      {"number too big", "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (?, ?, ?);", {2147483648LL, "A", "T"},
       "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (2147483648, 'A', 'T');"},
      {"date stored ISO", "UPDATE Details SET Ersterscheinung=? WHERE Nr=?;", {"4.3.2005", 1},
       "UPDATE Details SET Ersterscheinung='4.3.2005' WHERE Nr=1;"},
      {"date that is none", "UPDATE Details SET Ersterscheinung=? WHERE Nr=?;", {"30.02.2005", 1},
       "UPDATE Details SET Ersterscheinung='30.02.2005' WHERE Nr=1;"},
      {"later row fails, none stays", "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (?, ?, ?), (?, ?, ?);",
       {5, 1, "kurz", 5, 2, QString(129, QLatin1Char('x'))},
       "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (5, 1, 'kurz'), (5, 2, '" + QString(129, QLatin1Char('x')) +
           "');"},
      {"later row collides, none stays", "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (?, ?, ?), (?, ?, ?);",
       {6, "A", "T", 1, "B", "U"}, "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (6, 'A', 'T'), (1, 'B', 'U');"},
      {"empty text where none may be, inserted", "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (?, ?, ?);",
       {7, "", "T"}, "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (7, '', 'T');"},
      {"too long and a taken number", "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (?, ?, ?);",
       {1, QString(26, QLatin1Char('a')), "T"},
       "INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (1, '" + QString(26, QLatin1Char('a')) + "', 'T');"},
      {"date inserted in its stored form", "INSERT INTO Details (Nr, Ersterscheinung, Untertitel) VALUES (?, ?, ?);",
       {8, "8.9.1961 10:20", ""}, "INSERT INTO Details (Nr, Ersterscheinung, Untertitel) VALUES (8, '8.9.1961 10:20', '');"},
      {"date written as a number", "INSERT INTO Details (Nr, Ersterscheinung) VALUES (?, ?);", {9, " 21000 "},
       "INSERT INTO Details (Nr, Ersterscheinung) VALUES (9, ' 21000 ');"},
      {"a trigger's row too long", "INSERT INTO Mit (Nr, Autor) VALUES (?, ?);", {1, "lang"},
       "INSERT INTO Mit (Nr, Autor) VALUES (1, 'lang');"},
      {"a default too long", "INSERT INTO Vorgabe (Nr) VALUES (?);", {1}, "INSERT INTO Vorgabe (Nr) VALUES (1);"},
      {"yes/no without rowid", "INSERT INTO Ohne (Nr, GL) VALUES (?, ?);", {1, 255}, "INSERT INTO Ohne (Nr, GL) VALUES (1, 255);"},
      {"byte too big, inserted", "INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage) VALUES (?, ?, ?, ?);",
       {10, "A", "T", 256}, "INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage) VALUES (10, 'A', 'T', 256);"},
      {"every column updated", "UPDATE HEFTLIST SET Nr=?, Autor=?, Titel=?, Auflage=?, Zyklus=?, GL=?, Bemerkung=? WHERE Nr=?;",
       {2, "Zwei", "Neu", 3, "IV", 255, "", 2},
       "UPDATE HEFTLIST SET Nr=2, Autor='Zwei', Titel='Neu', Auflage=3, Zyklus='IV', GL=255, Bemerkung='' WHERE Nr=2;"},
      {"every column updated, rows collide", "UPDATE HEFTLIST SET Nr=?, Autor=?, Titel=?, Auflage=?, Zyklus=?, GL=?, "
       "Bemerkung=? WHERE Nr>=?;", {1, "A", "T", 1, "I", 0, "", 1},
       "UPDATE HEFTLIST SET Nr=1, Autor='A', Titel='T', Auflage=1, Zyklus='I', GL=0, Bemerkung='' WHERE Nr>=1;"},
      {"every checked column of details", "UPDATE Details SET Nr=?, Ersterscheinung=?, Untertitel=?, Person1=? WHERE Nr=?;",
       {1, "8.9.1961", "Neu", "P", 1},
       "UPDATE Details SET Nr=1, Ersterscheinung='8.9.1961', Untertitel='Neu', Person1='P' WHERE Nr=1;"},
      {"a value there that no longer fits", "UPDATE Details SET Ersterscheinung=? WHERE Nr=?;", {"4.3.2005", 50},
       "UPDATE Details SET Ersterscheinung='4.3.2005' WHERE Nr=50;"},
      {"a key carried into a byte", "UPDATE Eltern SET Nr=?, Name=? WHERE Nr=?;", {300, "b", 1},
       "UPDATE Eltern SET Nr=300, Name='b' WHERE Nr=1;"},
      {"a text taken for a number", "INSERT INTO Zahl (Nr, Code) VALUES (?, ?);", {1, "1e4"},
       "INSERT INTO Zahl (Nr, Code) VALUES (1, '1e4');"},
      {"a NUL in a value", "UPDATE HEFTLIST SET Titel=? WHERE Nr=?;", {"Neu" + nul + "er Titel", 1},
       "UPDATE HEFTLIST SET Titel='Neu" + nul + "er Titel' WHERE Nr=1;"},
      {"deleted rows", "DELETE FROM Status WHERE Nr=?;", {1}, "DELETE FROM Status WHERE Nr=1;"},
      {"a question mark in a literal of the text", "UPDATE HEFTLIST SET Bemerkung='Wer?' || ? WHERE Nr=?;",
       {"Ich", 2}, "UPDATE HEFTLIST SET Bemerkung='Wer?' || 'Ich' WHERE Nr=2;"},
      {"unknown table", "DELETE FROM Nirgends WHERE Nr=?;", {1}, "DELETE FROM Nirgends WHERE Nr=1;"},
      {"unknown column", "UPDATE HEFTLIST SET Gibts=? WHERE Nr=?;", {1, 1}, "UPDATE HEFTLIST SET Gibts=1 WHERE Nr=1;"},
      {"syntax named with its values", "DELETE FROM HEFTLIST WHERE Nr = = ?;", {1},
       "DELETE FROM HEFTLIST WHERE Nr = = 1;"},
      {"a second statement", "UPDATE HEFTLIST SET Zyklus=? WHERE Nr=1; DELETE FROM HEFTLIST;", {"III"},
       "UPDATE HEFTLIST SET Zyklus='III' WHERE Nr=1; DELETE FROM HEFTLIST;"},
  };
  // The second pass starts from the rows the first one left, in both databases alike.
  for (const bool inTransaction : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (inTransaction ? ", in a transaction" : ""));
      // Stands outside OutcomeOf, so a DbError thrown here would end the test. The cases with an
      // unknown table or bad syntax thus also require that preparing stays quiet and the failure
      // comes from the run.
      const std::unique_ptr<PreparedChange> change = prepared->prepareChange(QString::fromUtf8(c.sql));
      // Bound once for both runs, so the second run also shows that the values outlast the first,
      // even a failed one.
      Bind(*change, c.values);
      EXPECT_EQ(change->textWithValues(), c.literal);
      // Twice: the second run is the kept statement's, and reports its failure without throwing.
      for (int run = 0; run < 2; ++run) {
        // Declared inside the loop so that each run gets its own transaction, and optional so that
        // the first pass has none.
        std::optional<platform::Transaction> t1, t2;
        if (inTransaction) {
          t1.emplace(*asText);
          t2.emplace(*prepared);
          // Gives the transaction a change of its own before the case's statement, so a statement
          // that fails meets earlier work. Both databases get the same one, or their rows could no
          // longer be compared.
          asText->execute(QStringLiteral("UPDATE HEFTLIST SET Titel='In der Transaktion' WHERE Nr=2;"));
          prepared->execute(QStringLiteral("UPDATE HEFTLIST SET Titel='In der Transaktion' WHERE Nr=2;"));
        }
        const Outcome expected = OutcomeOf(*asText, [&] { return asText->execute(c.literal); });
        const Outcome bound = OutcomeOf(*prepared, [&] {
          // The first run uses the throwing form, the second the one that returns false and fills
          // in the error. Throwing that error again lets OutcomeOf treat both alike.
          if (run == 0) return change->run();
          int changed = -1;
          // Number 0 and an empty text are placeholders: if tryRun failed without filling them in,
          // the comparison with the expected number would fail.
          DbError error(0, QString());
          if (!change->tryRun(&changed, &error)) throw error;
          return changed;
        });
        EXPECT_EQ(bound.changed, expected.changed);
        EXPECT_EQ(bound.number, expected.number);
        EXPECT_EQ(bound.description, expected.description);
        EXPECT_EQ(bound.errors, expected.errors);
        if (inTransaction) {
          // Whether the statement worked or failed, only the test's own transaction may be open
          // afterwards; a level left over by the run would make this 2.
          EXPECT_EQ(prepared->transactionDepth(), 1);
          EXPECT_EQ(t1->commit(), 0);
          EXPECT_EQ(t2->commit(), 0);
        }
        // Compared after the commit and in both passes. This catches what counts and messages
        // can't show, such as rows written by a trigger, a cascaded key, or the form in which a
        // value was stored.
        EXPECT_EQ(Rows(*prepared), Rows(*asText));
      }
    }
  }
}

// Once the engine has ended the transaction (here a trigger's ROLLBACK),
// a prepared change fails with that error as execute does, until the
// outermost unit is closed.
TEST_F(PreparedChangeTest, ALostTransactionRefusesItsRuns) {
  // RAISE(ROLLBACK) makes SQLite end the whole transaction, not just the statement. The WHEN
  // clause limits this to number 999, so other inserts pass the trigger untouched.
  prepared->execute(QStringLiteral("CREATE TRIGGER Zurueck BEFORE INSERT ON HEFTLIST WHEN NEW.Nr = 999 "
                                   "BEGIN SELECT RAISE(ROLLBACK, 'zurück'); END;"));
  const auto insert =
      prepared->prepareChange(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel) VALUES (?, 'A', 'T');"));
  // Optional so that the unit can be closed by reset in the middle of the test.
  std::optional<platform::Transaction> run(std::in_place, *prepared);
  insert->bind(1, 999);
  // The number is taken from the failure itself and kept, because the refused run below must
  // report the same one.
  const int number = OutcomeOf(*prepared, [&] { return insert->run(); }).number;
  ASSERT_NE(number, 0);
  EXPECT_TRUE(run->lost());
  // Number 3 doesn't set off the trigger, so a failure of the next run can only come from the lost
  // transaction.
  insert->bind(1, 3);
  EXPECT_EQ(OutcomeOf(*prepared, [&] { return insert->run(); }).number, number);
  run.reset();
  // Runs with the 3 bound before the refusal: the same statement works again without being
  // prepared or bound anew.
  EXPECT_EQ(insert->run(), 1);
  // Exactly one such row shows that the refused run inserted nothing.
  EXPECT_EQ(Rows(*prepared).filter(QStringLiteral("3|A|T")).size(), 1);
}

// Reads and changes of the schema have their own doors.
TEST_F(PreparedChangeTest, OnlyChangesOfDataArePrepared) {
  for (const char* sql : {"SELECT * FROM HEFTLIST WHERE Nr=?;", "CREATE TABLE Neu (Nr LONG);", "DROP TABLE Status;"}) {
    SCOPED_TRACE(sql);
    // Preparing is expected to succeed even for these; the refusal comes from run, which is why
    // only that call is inside OutcomeOf.
    const auto change = prepared->prepareChange(QString::fromUtf8(sql));
    EXPECT_EQ(OutcomeOf(*prepared, [&] { return change->run(); }).number, dberr::kInvalidOperation);
  }
  // The error number alone wouldn't prove that nothing happened: the table to be dropped must
  // still be there, and the new one must not.
  EXPECT_TRUE(prepared->tableExists(QStringLiteral("Status")));
  EXPECT_FALSE(prepared->tableExists(QStringLiteral("Neu")));
}

// A statement kept past its database's close holds nothing of the file: the
// file opens again at once, and the statement's runs fail.
TEST_F(PreparedChangeTest, ClosingTheDatabaseEndsItsStatements) {
  const auto update = prepared->prepareChange(QStringLiteral("UPDATE HEFTLIST SET Titel=? WHERE Nr=?;"));
  update->bind(1, QStringLiteral("Neu"));
  update->bind(2, 1);
  // A run before the close, so that the statement has really been in use, and its change can be
  // looked for in the reopened file.
  EXPECT_EQ(update->run(), 1);
  prepared->close();
  EXPECT_FALSE(update->isOpen());
  // OutcomeOf reads the error list of the database it is given, and prepared is closed by now, so
  // asText stands in. Only the number is used.
  EXPECT_EQ(OutcomeOf(*asText, [&] { return update->run(); }).number, dberr::kObjectClosed);
  // Opened while update is still alive, which is the point: a statement still holding the file
  // would get in the way here.
  auto again = Database::open(folder.file(QStringLiteral("Bound.mdb")));
  EXPECT_EQ(Rows(*again).filter(QStringLiteral("1|Autor Eins|Neu|")).size(), 1);
}

}  // namespace
