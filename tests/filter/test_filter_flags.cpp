// The yes/no fields "Gelesen" and "Rißzeichnung" over a collection written
// by another program, which stores yes as 255 or 1 where ours stores -1:
// any value but 0 is yes, in the list and in the filter alike.

#include "core/config.h"
#include "core/startup.h"
#include "filter_fixture.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Runs the statements on a file that no database of ours holds open, as
// another SQLite program would: our engine would store -1 for every yes.
void WriteAsAnotherProgram(const QString& path, const QStringList& statements) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  for (const QString& sql : statements) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
  }
  ASSERT_EQ(sqlite3_close(raw), SQLITE_OK);
}

class FilterFlagTest : public FilterTest {
 protected:
  // Entries 1 to 4: read as 255, -1, 1 and 0; cross-section drawing as 0,
  // 1, 255 and -1.
  void SetUp() override {
    g_DataFolder = GetSpecialFolder(platform::kUserAppData);
    InitDataFolder();
    const QString path = g_DataFolder + QStringLiteral("/DBs/Velmora.mdb");
    {
      // The tables of the details as the program makes them.
      auto db = platform::Database::open(path);
      for (const char* statement : kUpgradeStatements) db->execute(QString::fromLatin1(statement));
    }
    WriteAsAnotherProgram(path,
                          {
                              "DELETE FROM HEFTLIST;",
                              "INSERT INTO HEFTLIST VALUES (1, 'A', 'Eins', 1, 'I', 255, NULL);",
                              "INSERT INTO HEFTLIST VALUES (2, 'A', 'Zwei', 1, 'I', -1, NULL);",
                              "INSERT INTO HEFTLIST VALUES (3, 'A', 'Drei', 1, 'I', 1, NULL);",
                              "INSERT INTO HEFTLIST VALUES (4, 'A', 'Vier', 1, 'I', 0, NULL);",
                              "INSERT INTO Gestaltung VALUES (1, '', '', 0, '', '');",
                              "INSERT INTO Gestaltung VALUES (2, '', '', 1, '', '');",
                              "INSERT INTO Gestaltung VALUES (3, '', '', 255, '', '');",
                              "INSERT INTO Gestaltung VALUES (4, '', '', -1, '', '');",
                          });
    RunStartupUntilSplash(QString());
    RunStartupAfterSplash();
    window = std::make_unique<frm_velmora>();
    window->Form_Load();
  }
};

TEST_F(FilterFlagTest, AnyValueButZeroIsYes) {
  // The list shows 255, -1 and 1 as read.
  EXPECT_EQ(Column(0), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(Column(5), QStringList({"ü", "ü", "ü", ""}));

  struct Case {
    std::vector<Criterion> rows;
    QStringList found;
    const char* where;
    const char* description;
  };
  const Case cases[] = {
      {{{fGelesen, IST, "Ja"}}, {"1", "2", "3"}, "h.GL<>0", "Gelesen = Ja "},
      {{{fGelesen, IST, "Nein"}}, {"4"}, "h.GL=0", "Gelesen = Nein "},
      {{{fRisszeichnung, IST, "Ja"}}, {"2", "3", "4"}, "g.RZ<>0", "Rißzeichnung = Ja "},
      {{{fRisszeichnung, IST, "Nein"}}, {"1"}, "g.RZ=0", "Rißzeichnung = Nein "},
      {{{fGelesen, IST, "Ja", EXOR}, {fRisszeichnung, IST, "Ja"}},
       {"1", "4"},
       "((CASE WHEN h.GL<>0 THEN 1 ELSE 0 END) <> (CASE WHEN g.RZ<>0 THEN 1 ELSE 0 END))",
       "Gelesen = Ja ENTWEDER ODER Rißzeichnung = Ja "},
      {{{fGelesen, IST, "Nein", EXOR}, {fRisszeichnung, IST, "Nein"}}, {"1", "4"}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const FilterOutcome out = Run(c.rows);
    SCOPED_TRACE(out.description.toStdString());
    EXPECT_TRUE(out.shown);
    EXPECT_EQ(out.numbers, c.found);
    if (c.where) {
      EXPECT_EQ(out.where, QString::fromUtf8(c.where));
      EXPECT_EQ(out.description, QString::fromUtf8(c.description));
    }
  }
}

}  // namespace
