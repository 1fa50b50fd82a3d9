#include "detail_fixture.h"
#include "faultydisk.h"

#include "core/globals.h"
#include "platform/database.h"
#include "platform/deferredlist.h"
#include "platform/listview.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>

#include <functional>

namespace {

// Every row a query returns, its values joined by "|" (null as "~").
QStringList Rows(const QString& sql) {
  QStringList rows;
  auto rs = g_CollectionDb->openRecordset(sql);
  for (; !rs->eof(); rs->moveNext()) {
    QStringList values;
    for (int i = 0; i < rs->fieldCount(); ++i) {
      const QVariant v = rs->value(i);
      values << (v.isNull() ? QStringLiteral("~") : v.toString());
    }
    rows << values.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList DetailsRow(int nr) { return Rows(QStringLiteral("SELECT * FROM Details WHERE Nr=%1;").arg(nr)); }
QStringList GestaltungRow(int nr) { return Rows(QStringLiteral("SELECT * FROM Gestaltung WHERE Nr=%1;").arg(nr)); }
QStringList StatusRows(int nr) {
  return Rows(QStringLiteral("SELECT ENum, StatusWert FROM Status WHERE Nr=%1 ORDER BY ENum, StatusWert;").arg(nr));
}

QDate StoredDate(int nr) {
  return g_CollectionDb->openRecordset(QStringLiteral("SELECT Ersterscheinung FROM Details WHERE Nr=%1;").arg(nr))
      ->value(0)
      .toDate();
}

const QRegularExpression kStamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} um \\d{2}:\\d{2}:\\d{2}$"));

const QString kDetailsTable = QStringLiteral(
    "CREATE TABLE Details (Nr LONG NOT NULL, Ersterscheinung DATETIME, Untertitel TEXT(%1), Person1 TEXT(32), "
    "Person2 TEXT(32), Person3 TEXT(32), Person4 TEXT(32), Person5 TEXT(32), Person6 TEXT(32), Person7 TEXT(32), "
    "Person8 TEXT(32), Person9 TEXT(32), Inhalt LONGTEXT, CONSTRAINT PrimaryKey PRIMARY KEY (Nr));");

}  // namespace

class DetailSaveTest : public DetailWindowTest {
 protected:
  // Fills every field of the open window with one set of values, with
  // blanks around that the save trims.
  void FillFields() {
    detail->cal_erst->setDate(QDate(2001, 5, 6));
    detail->txt_utitel->setText(QStringLiteral("Die Welt "));
    for (int r = 0; r < 9; ++r)
      detail->liv_personen->setText(r, 0, r < 2 ? QStringLiteral(" Person %1 ").arg(r + 1) : QString());
    detail->txt_inhalt->setText(QStringLiteral(" Inhalt neu"));
    detail->cmb_tibi->setEditText(QStringLiteral("Johnny Bruck "));
    detail->cmb_illu->setEditText(QStringLiteral(" Alfred Kelsner"));
    detail->chk_rize->setChecked(true);
    detail->txt_objekt->setText(QStringLiteral(" Space-Jet "));
    detail->cmb_rize->setEditText(QStringLiteral("  Rudolf Zengerle"));
  }
  FaultyDisk disk;  // sound until a test makes it fail
};

// The same values end up stored whether the entry had rows before (the
// insert meets a taken number and the update runs) or not; neither way
// shows or logs anything.
TEST_F(DetailSaveTest, InsertsMissingRowsAndUpdatesExistingOnes) {
  const QStringList expectedDetails = {QStringLiteral("12|2001-05-06|Die Welt|Person 1|Person 2||||||||Inhalt neu")};
  const QStringList expectedGestaltung = {QStringLiteral("12|Johnny Bruck|Alfred Kelsner|true|Space-Jet|Rudolf Zengerle")};
  for (const bool hadRows : {false, true}) {
    SCOPED_TRACE(hadRows ? "rows before" : "no rows before");
    RunSql(QStringLiteral("DELETE FROM Details WHERE Nr=12;"));
    RunSql(QStringLiteral("DELETE FROM Gestaltung WHERE Nr=12;"));
    if (hadRows) {
      InsertDetails(12, QStringLiteral("1980-01-01"), QStringLiteral("Alt"), {QStringLiteral("Alte Person")},
                    QStringLiteral("Alter Inhalt"));
      InsertGestaltung(12, QStringLiteral("Alt"), QStringLiteral("Alt"), false, QString(), QString());
    }
    Open(12, true);
    FillFields();
    env.boxes.clear();
    const int logBefore = int(env.logLines().size());
    detail->btn_ok_Click();

    EXPECT_EQ(DetailsRow(12), expectedDetails);
    EXPECT_EQ(GestaltungRow(12), expectedGestaltung);
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_EQ(env.logLines().size(), logBefore) << env.logLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(g_DetailChanged);
    EXPECT_FALSE(detail->btn_ok->isEnabled());

    // A second save of the same window updates again.
    detail->txt_utitel->setText(QStringLiteral("Noch einmal"));
    detail->btn_ok_Click();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Untertitel FROM Details WHERE Nr=12;")), QStringList{QStringLiteral("Noch einmal")});
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_EQ(env.logLines().size(), logBefore);
  }
}

// Apostrophes reach the database as typed in every text the save writes.
TEST_F(DetailSaveTest, StoresApostrophesAsTyped) {
  Open(7, true);
  const QString name = QStringLiteral("O'Brien");
  struct Field {
    const char* name;
    std::function<void()> set;
    QString sql;
  };
  const Field fields[] = {
      {"subtitle", [&] { detail->txt_utitel->setText(name + QStringLiteral(" 1")); },
       QStringLiteral("SELECT Untertitel FROM Details WHERE Nr=7;")},
      {"content", [&] { detail->txt_inhalt->setText(name + QStringLiteral(" 2")); },
       QStringLiteral("SELECT Inhalt FROM Details WHERE Nr=7;")},
      {"person", [&] { detail->liv_personen->setText(4, 0, name + QStringLiteral(" 3")); },
       QStringLiteral("SELECT Person5 FROM Details WHERE Nr=7;")},
      {"cover artist", [&] { detail->cmb_tibi->setEditText(name + QStringLiteral(" 4")); },
       QStringLiteral("SELECT TiBiZeichner FROM Gestaltung WHERE Nr=7;")},
      {"illustrator", [&] { detail->cmb_illu->setEditText(name + QStringLiteral(" 5")); },
       QStringLiteral("SELECT IlluZeichner FROM Gestaltung WHERE Nr=7;")},
      {"object",
       [&] {
         detail->chk_rize->setChecked(true);
         detail->txt_objekt->setText(name + QStringLiteral(" 6"));
       },
       QStringLiteral("SELECT RiZeObjekt FROM Gestaltung WHERE Nr=7;")},
      {"draughtsman", [&] { detail->cmb_rize->setEditText(name + QStringLiteral(" 7")); },
       QStringLiteral("SELECT RiZeZeichner FROM Gestaltung WHERE Nr=7;")},
      {"status value", [&] { detail->liv_status->setText(3, 0, name + QStringLiteral(" 8")); },
       QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=7 AND ENum=4;")},
      {"link text and list",
       [&] { detail->liv_links->addRow({QStringLiteral("3"), name + QStringLiteral(" 9"), QStringLiteral("Rhodan's")}); },
       QStringLiteral("SELECT LinkText || '/' || LinkSerie FROM Links WHERE Nr=7;")},
  };
  for (const Field& f : fields) f.set();
  detail->btn_ok_Click();
  ASSERT_TRUE(env.boxes.shown().empty());

  int k = 0;
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    QString expected = name + QStringLiteral(" %1").arg(++k);
    if (k == 9) expected += QStringLiteral("/Rhodan's");
    EXPECT_EQ(Rows(f.sql), QStringList{expected});
  }
}

// Line breaks become blanks and the ends are trimmed, in the database and
// in the boxes.
TEST_F(DetailSaveTest, FlattensLineBreaksOfSubtitleAndContent) {
  Open(7, true);
  detail->txt_utitel->setText(QStringLiteral("  Zeile eins\nZeile zwei "));
  detail->txt_inhalt->setText(QStringLiteral("Absatz\n\nnoch einer\n"));
  detail->btn_ok_Click();

  EXPECT_EQ(Rows(QStringLiteral("SELECT Untertitel, Inhalt FROM Details WHERE Nr=7;")),
            QStringList{QStringLiteral("Zeile eins Zeile zwei|Absatz  noch einer")});
  EXPECT_EQ(detail->txt_utitel->text(), QStringLiteral("Zeile eins Zeile zwei"));
  EXPECT_EQ(detail->txt_inhalt->text(), QStringLiteral("Absatz  noch einer"));
}

// The picker's date is stored when the box is ticked; unticked means no
// date, whatever the picker shows.
TEST_F(DetailSaveTest, StoresTheDateOnlyWhenItIsValid) {
  struct Case {
    const char* name;
    const char* storedBefore;  // nullptr: no Details row
    bool tick;
    QDate picker;  // null: as loaded
    QDate stored;
  };
  const Case cases[] = {
      {"ticked", "1995-03-02", true, QDate(2001, 5, 6), QDate(2001, 5, 6)},
      {"unticked", "1995-03-02", false, QDate(2001, 5, 6), QDate(1900, 12, 31)},
      {"proposal for a new entry", nullptr, true, QDate(), QDate::currentDate()},
      {"no date stays no date", "1900-12-31", false, QDate(), QDate(1900, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSql(QStringLiteral("DELETE FROM Details;"));
    if (c.storedBefore) InsertDetails(7, QString::fromLatin1(c.storedBefore), QString(), {}, QString());
    Open(7, true);
    if (detail->chk_valid->isChecked() != c.tick) detail->chk_valid->click();
    if (c.picker.isValid()) detail->cal_erst->setDate(c.picker);
    detail->btn_ok_Click();
    EXPECT_EQ(StoredDate(7), c.stored);
    if (!c.tick) {
      EXPECT_EQ(detail->cal_erst->date(), QDate(1900, 12, 31));
    }
  }
}

// Numbers are stored with zeros in front up to seven characters; a longer
// one keeps all its digits; the other values are trimmed.
TEST_F(DetailSaveTest, StoresStatusValuesInTheirStoredForm) {
  Open(7, true);
  const struct {
    int k;
    const char* shown;
    const char* stored;
  } cases[] = {
      {2, "3", "0000003"},          {5, "12.5", "00012.5"}, {6, "", ""},
      {10, "12345678", "12345678"}, {3, "  gut  ", "gut"},  {4, "O'Neil", "O'Neil"},
  };
  for (const auto& c : cases) detail->liv_status->setText(c.k - 1, 0, QString::fromUtf8(c.shown));
  detail->btn_ok_Click();
  const QStringList stored = StoredStatus(7);
  for (const auto& c : cases) EXPECT_EQ(stored[c.k - 1], QString::fromUtf8(c.stored)) << "property " << c.k;
  // The list keeps showing the numbers as they were typed.
  EXPECT_EQ(detail->liv_status->text(1, 0), QStringLiteral("3"));
}

// The lists of known values are read once; what a save stores is offered
// by the next window.
// The window's artist lists stay as they stood when it opened, also when
// they are first dropped after a save that stored new names. A save that
// leaves the entry's artists as they were reads none of them.
TEST_F(DetailSaveTest, ListsFirstUsedAfterASaveOfferWhatStoodAtTheStart) {
  InsertGestaltung(3, QStringLiteral("Alt"), QString(), false, QString(), QString());
  Open(7, true);
  detail->txt_utitel->setText(QStringLiteral("Nur der Untertitel"));
  detail->btn_ok_Click();
  ASSERT_FALSE(g_DetailChanged);
  for (QComboBox* c : {detail->cmb_tibi, detail->cmb_illu, detail->cmb_rize})
    EXPECT_TRUE(platform::DeferredList::Of(c)->pending());
  FillFields();
  detail->btn_ok_Click();
  ASSERT_FALSE(g_DetailChanged);
  for (QComboBox* c : {detail->cmb_tibi, detail->cmb_illu, detail->cmb_rize}) {
    QStringList texts;
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    EXPECT_EQ(texts, c == detail->cmb_tibi ? QStringList{QStringLiteral("Alt")} : QStringList());
  }
}

TEST_F(DetailSaveTest, SavedValuesAreOfferedByTheNextWindow) {
  InsertGestaltung(3, QStringLiteral("Alt"), QString(), false, QString(), QString());
  Open(7, true);
  auto items = [](QComboBox* c) {
    QStringList texts;
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    return texts;
  };
  ASSERT_EQ(items(detail->cmb_tibi), QStringList{QStringLiteral("Alt")});
  FillFields();
  detail->liv_status->setText(2, 0, QStringLiteral("sehr gut"));
  detail->btn_ok_Click();
  ASSERT_FALSE(g_DetailChanged);

  Open(12, true);
  EXPECT_EQ(items(detail->cmb_tibi), QStringList({QStringLiteral("Alt"), QStringLiteral("Johnny Bruck")}));
  EXPECT_EQ(items(detail->cmb_illu), QStringList{QStringLiteral("Alfred Kelsner")});
  EXPECT_EQ(items(detail->cmb_rize), QStringList{QStringLiteral("Rudolf Zengerle")});
  detail->FillStatusValueCombo(3);
  EXPECT_EQ(items(detail->cmb_float), QStringList{QStringLiteral("sehr gut")});
  detail->liv_personen->selectRow(0);
  detail->ShowPersonCombo();
  EXPECT_EQ(items(detail->cmb_floatP), QStringList({QStringLiteral("Person 1"), QStringLiteral("Person 2")}));
}

// Whatever rows the entry had, a save leaves exactly the nineteen, with the
// new stamp in row 1, which the list shows too.
TEST_F(DetailSaveTest, LeavesExactlyNineteenStatusRowsWithTheStamp) {
  InsertStatus(7, 1, QStringLiteral("alt"));
  InsertStatus(7, 3, QStringLiteral("gut"));
  InsertStatus(7, 3, QStringLiteral("doppelt"));
  InsertStatus(7, 0, QStringLiteral("vorne"));
  InsertStatus(7, 25, QStringLiteral("hinten"));
  InsertStatus(3, 4, QStringLiteral("anderer Eintrag"));
  Open(7, true);
  detail->btn_ok_Click();

  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=7;")), 19);
  EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(DISTINCT ENum) FROM Status WHERE Nr=7 AND ENum BETWEEN 1 AND 19;")), 19);
  EXPECT_EQ(StoredStatus(3)[3], QStringLiteral("anderer Eintrag"));
  const QString stamp = StoredStatus(7)[0];
  EXPECT_TRUE(kStamp.match(stamp).hasMatch()) << stamp.toStdString();
  EXPECT_TRUE(stamp.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
  EXPECT_EQ(detail->liv_status->text(0, 0), stamp);
}

// Links go in the order the list shows, numbered from 1; a list without
// links leaves none.
TEST_F(DetailSaveTest, StoresLinksInTheShownOrder) {
  const QString serie = OpenList();
  InsertLink(7, 1, 20, QStringLiteral("Bravo"), serie);
  InsertLink(7, 2, 3, QStringLiteral("alpha"), serie);
  InsertLink(7, 3, 12, QStringLiteral("Charlie"), QStringLiteral("Atlan Heftromane"));
  Open(7, true);

  // The first header click sorts descending.
  detail->liv_links_ColumnClick(1);
  ASSERT_EQ(ListColumn(detail->liv_links, 1),
            (QStringList{QStringLiteral("Charlie"), QStringLiteral("Bravo"), QStringLiteral("alpha")}));
  detail->btn_ok_Click();
  EXPECT_EQ(StoredLinks(7), (QStringList{QStringLiteral("12|Charlie|Atlan Heftromane"), QStringLiteral("20|Bravo|") + serie,
                                         QStringLiteral("3|alpha|") + serie}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ENum FROM Links WHERE Nr=7 ORDER BY ENum;")),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

  while (detail->liv_links->count() > 0) {
    detail->liv_links->selectRow(0);
    detail->btn_del_Click();
  }
  detail->btn_ok_Click();
  EXPECT_TRUE(StoredLinks(7).isEmpty());
}

// What is still open in the window when the save starts: the person combo's
// name is taken (trimmed, cut to 32), also when another tab is shown; a
// status value never confirmed is not, nor the mark of the edited row.
TEST_F(DetailSaveTest, TakesThePersonComboButNotAnUnconfirmedStatusValue) {
  InsertDetails(7, QStringLiteral("1995-03-02"), QString(), {QStringLiteral("Atlan"), QStringLiteral("Bully")}, QString());
  Open(7, true);
  Show();

  detail->liv_personen->selectRow(1);
  detail->liv_personen_DblClick();
  ASSERT_TRUE(detail->cmb_floatP->isVisible());
  detail->cmb_floatP->setEditText(QStringLiteral("  Reginald Bull aus der Dritten Macht Terras  "));

  detail->tab_detail->setCurrentIndex(2);
  detail->liv_status->selectRow(7);
  detail->liv_status_DblClick();
  ASSERT_TRUE(detail->txt_float->isVisible());
  detail->txt_float->setText(QStringLiteral("3-8118-2043-5"));

  detail->btn_ok_Click();
  EXPECT_EQ(Rows(QStringLiteral("SELECT Person1, Person2 FROM Details WHERE Nr=7;")),
            QStringList{QStringLiteral("Atlan|Reginald Bull aus der Dritten Ma")});
  EXPECT_EQ(detail->liv_personen->text(1), QStringLiteral("Reginald Bull aus der Dritten Ma"));
  EXPECT_TRUE(detail->cmb_floatP->isHidden());
  EXPECT_EQ(StoredStatus(7)[7], QString());
  EXPECT_EQ(detail->liv_status->text(7, 0), QString());
  EXPECT_FALSE(detail->txt_float->isVisible());
}

// A save that fails for any reason but a taken number stores nothing of
// itself: the user is told, and the window keeps the changes and its save
// button, so a save after the cause is gone stores them.
TEST_F(DetailSaveTest, FailedSaveStoresNothingAndKeepsTheChanges) {
  struct Case {
    const char* name;
    bool hasDetails;
    std::function<void()> breakDb;
    std::function<void()> mendDb;
    const char* reason = nullptr;  // in the message, when given
  };
  const Case cases[] = {
      {"links table gone", true, [] { RunSql(QStringLiteral("DROP TABLE Links;")); },
       [] {
         RunSql(QStringLiteral(
             "CREATE TABLE Links (Nr LONG, ENum LONG, LinkNum LONG, LinkText TEXT(128), LinkSerie TEXT(48));"));
       }},
      // The new entry's insert fails on a text too long, not on its number:
      // no update may stand in for it.
      {"details insert rejected", false,
       [] {
         RunSql(QStringLiteral("DROP TABLE Details;"));
         RunSql(kDetailsTable.arg(5));
       },
       [] {
         RunSql(QStringLiteral("DROP TABLE Details;"));
         RunSql(kDetailsTable.arg(128));
       }},
      // Some of the status rows are written when one is refused.
      {"status value rejected", true,
       [] {
         RunSql(QStringLiteral("CREATE TABLE StatusAlt (Nr LONG, ENum LONG, StatusWert TEXT(128));"));
         RunSql(QStringLiteral("INSERT INTO StatusAlt SELECT * FROM Status;"));
         RunSql(QStringLiteral("DROP TABLE Status;"));
         RunSql(QStringLiteral("CREATE TABLE Status (Nr LONG, ENum LONG, StatusWert TEXT(10));"));
         RunSql(QStringLiteral("INSERT INTO Status SELECT * FROM StatusAlt;"));
       },
       [] {
         RunSql(QStringLiteral("DROP TABLE Status;"));
         RunSql(QStringLiteral("DROP TABLE StatusAlt;"));
         RunSql(QStringLiteral("CREATE TABLE Status (Nr LONG, ENum LONG, StatusWert TEXT(128));"));
       }},
      // Every statement runs; the commit finds no room.
      {"disk full", true, [this] { disk.fail(FaultyDisk::Fault::Full); }, [this] { disk.heal(); },
       "Fehler 3026: Nicht genügend Speicherplatz auf dem Datenträger."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.boxes.clear();
    if (c.hasDetails)
      InsertDetails(20, QStringLiteral("1995-03-02"), QStringLiteral("Alt"), {QStringLiteral("Atlan")}, QStringLiteral("Inhalt"));
    InsertGestaltung(20, QStringLiteral("Johnny Bruck"), QString(), false, QString(), QString());
    for (int k = 1; k <= 19; ++k) InsertStatus(20, k, k == 1 ? QStringLiteral("alt") : QString());
    InsertLink(20, 1, 3, QStringLiteral("Vorher"), OpenList());
    const QStringList details = DetailsRow(20), gestaltung = GestaltungRow(20), status = StatusRows(20);

    Open(20, true);
    detail->txt_utitel->setText(QStringLiteral("Ganz neuer Untertitel"));
    detail->cmb_tibi->setEditText(QStringLiteral("Alfred Kelsner"));
    detail->liv_status->setText(3, 0, QStringLiteral("Ein langer Verkäufername"));
    MarkDetailChanged();
    c.breakDb();
    detail->btn_ok_Click();

    EXPECT_EQ(DetailsRow(20), details);
    EXPECT_EQ(GestaltungRow(20), gestaltung);
    EXPECT_EQ(StatusRows(20), status);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].style & 0xF0, platform::mb::kCritical);
    if (c.reason) {
      EXPECT_TRUE(env.boxes.shown()[0].text.contains(QString::fromUtf8(c.reason)))
          << env.boxes.shown()[0].text.toStdString();
    }
    EXPECT_TRUE(g_DetailChanged);
    EXPECT_TRUE(detail->btn_ok->isEnabled());
    EXPECT_EQ(detail->txt_utitel->text(), QStringLiteral("Ganz neuer Untertitel"));
    EXPECT_EQ(detail->liv_status->text(0, 0), QStringLiteral("alt"));

    c.mendDb();
    env.boxes.clear();
    detail->btn_ok_Click();
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT Untertitel FROM Details WHERE Nr=20;")),
              QStringList{QStringLiteral("Ganz neuer Untertitel")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT TiBiZeichner FROM Gestaltung WHERE Nr=20;")),
              QStringList{QStringLiteral("Alfred Kelsner")});
    EXPECT_EQ(StoredStatus(20)[3], QStringLiteral("Ein langer Verkäufername"));
    EXPECT_FALSE(g_DetailChanged);

    detail.reset();
    for (const char* table : {"Details", "Gestaltung", "Status", "Links"})
      RunSql(QStringLiteral("DELETE FROM %1 WHERE Nr=20;").arg(QLatin1String(table)));
  }
}

// A saved window closes without the question; a change after the save
// brings it back.
TEST_F(DetailSaveTest, ClosingAfterTheSaveAsksNothing) {
  Open(7, true);
  Show();
  detail->txt_utitel->setFocus();
  TypeKeys(QStringLiteral("x"));
  ASSERT_TRUE(g_DetailChanged);
  detail->btn_ok_Click();
  detail->btn_nok_Click();
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_FALSE(detail->isVisible());

  Open(7, true);
  Show();
  detail->txt_utitel->setFocus();
  TypeKeys(QStringLiteral("x"));
  detail->btn_ok_Click();
  detail->txt_utitel->setFocus();
  TypeKeys(QStringLiteral("y"));
  env.boxes.queue(platform::mb::kCancel);
  detail->btn_nok_Click();
  EXPECT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_TRUE(detail->isVisible());
}
