// The whole-list grid during and after a list import through the import
// window: in step with what the job stores, sorted once, shown again after
// a failed commit, and Esc stopping the run. What the job stores and
// reports is tested below the windows (tests/jobs).

#include "core/config.h"
#include "import_fixture.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "platform/events.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>


namespace {

constexpr int kIns = frm_import::kInsertOnly;
constexpr int kAll = frm_import::kUpdateAll;
constexpr int kGiven = frm_import::kUpdateGiven;

class ListImportTest : public ImportTest {};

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

// Whatever the mode, the grid shows what is stored: an updated entry keeps
// its row with its new values, a refused record adds no row and changes none.
TEST_F(ListImportTest, GridShowsWhatEveryModeStored) {
  const struct {
    const char* name;
    int mode;
    QStringList record;
    int nr;
    int column;  // of the grid, to read back
    const char* shown;
  } cases[] = {
      {"mode 0 on a number in the list", kIns, ListRecord(7, "X", "Y", "1", "I", "ja", "Z"), 7, 1, "Mahr"},
      {"mode 1 on a number not in the list", kAll, ListRecord(41, "X", "Y", "1", "I", "ja"), 41, 1, "<none>"},
      {"mode 2 on a number not in the list", kGiven, ListRecord(42, "X", ""), 42, 1, "<none>"},
      {"mode 1 with an empty author", kAll, ListRecord(12, "", "Neu"), 12, 2, "Der Titel"},
      {"mode 1 sets every column", kAll, ListRecord(12, "Neuer", "Neu"), 12, 1, "Neuer"},
      {"mode 2 with a cycle of digits", kGiven, {"3", "", "", "", "12", "", ""}, 3, 4, "- - -"},
      {"mode 2 read flag and remark", kGiven, {"20", "", "", "", "", "jA", "neu"}, 20, 6, "neu"},
      {"mode 2 leaves the rest", kGiven, {"20", "", "", "", "", "", ""}, 20, 1, "ärger"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Import(WriteFile("modus.dat", ExchangeKind::List, {c.record}), c.mode);
    EXPECT_EQ(GridCell(c.nr, c.column), QString::fromUtf8(c.shown));
    EXPECT_EQ(list()->rows(), 5);
  }
  EXPECT_EQ(GridCell(20, 5), kCheckGlyph);
}

// The rows of the stored records only: a row between them that the run did
// not store keeps what it shows, and an entry stored twice shows its last
// values.
TEST_F(ListImportTest, GridShowsTheRecordsStoredAndNoOtherRow) {
  // Changed behind the grid's back: the import must not show it.
  RunSql(QStringLiteral("UPDATE HEFTLIST SET Titel='Geheim' WHERE Nr=7;"));
  Import(WriteFile("zwei.dat", ExchangeKind::List,
                   {ListRecord(3, "Erst", "Eins"), ListRecord(12, "Dann", "Zwei"), ListRecord(3, "Zuletzt", "Drei")}),
         kAll);
  EXPECT_EQ(Column(2), (QStringList{"Drei", "Mitte", "Zwei", "Letzter"}));
  EXPECT_EQ(GridCell(3, 1), QStringLiteral("Zuletzt"));
  EXPECT_EQ(list()->textMatrix(list()->row(), 0), QStringLiteral("3"));
}

TEST_F(ListImportTest, AnEmptyListsBlankRowTakesTheFirstNewEntry) {
  window->Form_QueryUnload();
  window.reset();
  StartWith({});
  ASSERT_EQ(list()->rows(), 2);
  Import(WriteFile("neu.dat", ExchangeKind::List, {ListRecord(9, "A", "Neun"), ListRecord(4, "B", "Vier")}), kIns);
  EXPECT_EQ(Column(0), (QStringList{"4", "9"}));
  EXPECT_EQ(Column(2), (QStringList{"Vier", "Neun"}));
  EXPECT_EQ(g_MinNr, 4);
  EXPECT_EQ(g_MaxNr, 9);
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

// The bar takes the reading position only when the window's events run,
// not at every record: when the run ends it still shows the whole file read.
TEST_F(ListImportTest, TheBarShowsTheWholeFileReadWhenTheRunEnds) {
  QList<QStringList> records;
  for (int nr = 101; nr <= 400; ++nr) records << ListRecord(nr, "Autor", QStringLiteral("Titel %1").arg(nr));
  Import(WriteFile("viele.dat", ExchangeKind::List, records), kIns);
  const QProgressBar* bar = win()->pbar_load;
  EXPECT_GT(bar->maximum(), 300);
  EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
