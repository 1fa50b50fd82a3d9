// The import reads each of its statements once per run and binds every
// record's values into it: the statement texts the engine runs are as many
// for forty records as for four.

#include "core/globals.h"
#include "import_jobfixture.h"
#include "platform/database.h"

#include <sqlite3.h>

#include <set>
#include <string>

namespace {

// The texts of the changing statements SQLite runs on a connection.
class ChangeTexts {
 public:
  // Registers this object's address as the callback context, so the object has to stay where it is
  // for as long as the trace runs. SQLite keeps one trace callback per connection, so a second
  // ChangeTexts on the same database would replace the first.
  explicit ChangeTexts(platform::Database& db) : db_(db.handle()) {
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Note, this);
  }
  // An empty mask and a null callback end the trace, so SQLite can't call Note with a destroyed
  // object.
  ~ChangeTexts() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
  std::set<std::string> texts;

 private:
  // For this event SQLite passes the statement's unexpanded text: bound parameters appear as
  // placeholders, not as values. One statement run for forty records therefore adds one entry to
  // the set, while values written into the text would add one per record.
  static int Note(unsigned, void* self, void*, void* sql) {
    const std::string text(static_cast<const char*>(sql));
    // rfind with position 0 matches only at the start of the text, so SELECTs, transaction
    // statements and the "--" comments SQLite reports for triggers are left out.
    for (const char* change : {"INSERT", "UPDATE", "DELETE"})
      if (text.rfind(change, 0) == 0) static_cast<ChangeTexts*>(self)->texts.insert(text);
    return 0;
  }
  sqlite3* db_;
};

// Builds a details record by position: number, date, subtitle, nine persons, contents, five single
// fields, nineteen mostly empty fields and two groups of three, 43 in all. An added or dropped
// value shifts everything after it.
QStringList DetailsOf(int nr) {
  QStringList v{QString::number(nr), QStringLiteral("1961-09-08"), QStringLiteral("Untertitel %1").arg(nr),
                QStringLiteral("Perry Rhodan"), QStringLiteral("Gucky")};
  for (int i = 3; i <= 9; ++i) v << QString();
  v << QStringLiteral("Inhalt %1").arg(nr) << QStringLiteral("Johnny Bruck") << QStringLiteral("Illu")
    << QStringLiteral("Ja") << QStringLiteral("Objekt") << QStringLiteral("RiZe");
  for (int k = 1; k <= 19; ++k) v << (k == 3 ? QStringLiteral("gut %1").arg(nr) : QString());
  for (int e = 1; e <= 2; ++e) v << QString::number(nr + e) << QStringLiteral("Siehe %1").arg(nr + e) << QStringLiteral("PR");
  return v;
}

class ImportStatementsTest : public ImportJobTest {
 protected:
  // The records of a kind for the numbers from first, count of them.
  static QList<QStringList> Records(ExchangeKind kind, int first, int count) {
    QList<QStringList> records;
    for (int nr = first; nr < first + count; ++nr) {
      switch (kind) {
        case ExchangeKind::List:
          // Author and title carry the number, so no two records share their values, and a text
          // with values written in would show up as an extra one.
          records << ListRecord(nr, QStringLiteral("Autor %1").arg(nr), QStringLiteral("Titel %1").arg(nr),
                                QStringLiteral("1"), QStringLiteral("XII"), QStringLiteral("Ja"), QString());
          break;
        case ExchangeKind::Cycles:
          records << QStringList{QStringLiteral("Z%1").arg(nr), QString::number(nr), QString::number(nr + 1),
                                 QStringLiteral("1990"), QStringLiteral("1991"), QStringLiteral("Zyklus %1").arg(nr),
                                 QStringLiteral("Bereich")};
          break;
        default:
          records << DetailsOf(nr);
      }
    }
    return records;
  }
};

TEST_F(ImportStatementsTest, EachStatementIsReadOncePerRun) {
  for (const ExchangeKind kind : {ExchangeKind::List, ExchangeKind::Details, ExchangeKind::Cycles}) {
    platform::Database& db = kind == ExchangeKind::Cycles ? *g_CycleDb : *g_CollectionDb;
    // The order matters: InsertOnly stores the records that the two update modes then find under
    // the same numbers.
    for (const ImportMode mode : {ImportMode::InsertOnly, ImportMode::UpdateAll, ImportMode::UpdateGiven}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", mode " << int(mode));
      std::set<std::string> texts[2];
      for (const int count : {4, 40}) {
        // Separate number ranges, 1000 to 1003 and 2000 to 2039, keep the second insert run from
        // meeting the entries of the first.
        const int first = count == 4 ? 1000 : 2000;
        // Created anew for each run, so the set holds the texts of this import alone.
        ChangeTexts seen(db);
        Import(WriteFile("f.dat", kind, Records(kind, first, count)), mode);
        EXPECT_EQ(ReportLines().size(), count) << Errors().toStdString();
        texts[count == 4 ? 0 : 1] = seen.texts;
      }
      // Without this check, two empty sets would pass as equal.
      EXPECT_FALSE(texts[0].empty());
      EXPECT_EQ(texts[1], texts[0]);
    }
  }
}

// A statement the engine refuses is logged as before, with the values
// written into its text.
TEST_F(ImportStatementsTest, ARefusedStatementIsLoggedWithItsValues) {
  const struct {
    ExchangeKind kind;
    ImportMode mode;
    QStringList record;
    const char* logged;
    const char* error;
  } cases[] = {
      {ExchangeKind::List, ImportMode::UpdateAll, ListRecord(7, QString(), QStringLiteral("Neu"), QString(), QString(),
                                                             QString(), QStringLiteral("O'Neil")),
       "UPDATE HEFTLIST SET Nr=7, Autor='', Titel='Neu', Auflage=0, Zyklus='- - -', GL=0, Bemerkung='O''Neil' "
       "WHERE Nr=7;",
       "[Fehler 3315]"},
      {ExchangeKind::Details, ImportMode::InsertOnly, [] {
         // Index 1 is the Ersterscheinung column; text that is no date makes the engine refuse the
         // insert.
         QStringList v = DetailsOf(12);
         v[1] = QStringLiteral("kein Datum");
         return v;
       }(),
       "INSERT INTO Details (Nr, Ersterscheinung, Untertitel, Person1, Person2, Person3, Person4, Person5, Person6, "
       "Person7, Person8, Person9, Inhalt) VALUES (12, 'kein Datum', 'Untertitel 12', 'Perry Rhodan', 'Gucky', '', '', "
       "'', '', '', '', '', 'Inhalt 12');",
       "[Fehler 3464]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // The log grows across the cases, so only the lines added after this count belong to the
    // import at hand.
    const int before = int(env.logLines().size());
    Import(WriteFile("f.dat", c.kind, {c.record}), c.mode);
    ASSERT_EQ(ErrorLines().size(), 1);
    const QStringList log = env.logLines().mid(before);
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QString::fromUtf8(c.logged));
    EXPECT_EQ(log[1], QLatin1String(c.error));
    EXPECT_EQ(g_SqlText, QString::fromUtf8(c.logged));
  }
}

// When the run's commit fails, its log record names the commit, not the
// statement a record ran last.
TEST_F(ImportStatementsTest, ARefusedCommitIsLoggedAsTheCommit) {
  // A deferred check that only the commit sees.
  RunSql(QStringLiteral("CREATE TABLE Pflicht (Nr LONG PRIMARY KEY);"));
  // Being deferred, the missing Pflicht row doesn't stop the insert; the violation surfaces at the
  // commit.
  RunSql(QStringLiteral("CREATE TABLE Verweis (Nr LONG REFERENCES Pflicht(Nr) DEFERRABLE INITIALLY DEFERRED);"));
  RunSql(QStringLiteral("CREATE TRIGGER Verweise AFTER INSERT ON HEFTLIST WHEN NEW.Nr = 666 "
                        "BEGIN INSERT INTO Verweis VALUES (NEW.Nr); END;"));
  g_CollectionDb->execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
  const int before = int(env.logLines().size());
  Import(WriteFile("commit.dat", ExchangeKind::List, {ListRecord(666, "B", "U")}), ImportMode::InsertOnly);
  EXPECT_FALSE(result.committed);
  const QStringList log = env.logLines().mid(before);
  ASSERT_EQ(log.size(), 3);
  EXPECT_EQ(log[0], QStringLiteral("COMMIT"));
  EXPECT_EQ(log[1], QStringLiteral("[Fehler 3201]"));
}

}  // namespace
