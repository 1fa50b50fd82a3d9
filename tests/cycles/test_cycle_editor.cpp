// The cycle editor: its proposal for a new cycle, the checks of
// "&Übernehmen", storing and the grid kept in step, failures that keep the
// input, and its keys.

#include "cycle_fixture.h"
#include "keyinput.h"
#include "platform/flexgrid.h"
#include "platform/textbox.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using namespace platform::mb;

class CycleEditorTest : public CycleTest {
 protected:
  // The seven boxes' texts, joined by "|".
  static QString Fields(const frm_editzyk* e) {
    QStringList texts;
    for (const platform::TextBox* box :
         {e->txt_zyklus, e->txt_vonnr, e->txt_bisnr, e->txt_vonjahr, e->txt_bisjahr, e->txt_bez, e->txt_gz})
      texts << box->text();
    return texts.join(QLatin1Char('|'));
  }
  // Leaves out the code box, which is read-only. The texts are set without key presses, so input
  // such as "12-" reaches the checks.
  static void Fill(frm_editzyk* e, const QString& von, const QString& bis, const QString& vonJahr,
                   const QString& bisJahr, const QString& bez, const QString& gz) {
    e->txt_vonnr->setText(von);
    e->txt_bisnr->setText(bis);
    e->txt_vonjahr->setText(vonJahr);
    e->txt_bisjahr->setText(bisJahr);
    e->txt_bez->setText(bez);
    e->txt_gz->setText(gz);
  }
};

TEST_F(CycleEditorTest, NewCycleContinuesTheLastOne) {
  StartWithCycles(36);
  Open();
  InEditor(true, [](frm_editzyk* e) {
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Neuen Zyklus erstellen ..."));
    // Cycle 36 covers 1750 to 1799 and ends in the year 3551 + 36 = 3587. The proposal starts at
    // 1799 + 1 = 1800, spans fifty numbers, offers 3587 for both years and copies the name and the
    // group.
    EXPECT_EQ(Fields(e), QStringLiteral("XXXVII|1800|1849|3587|3587|Zyklus 36|Groß"));
    EXPECT_TRUE(e->txt_zyklus->isReadOnly());
    e->reject();
  });
  EXPECT_EQ(StoredCycles().size(), 36);
}

TEST_F(CycleEditorTest, FirstCycleOfAnEmptyTable) {
  StartWithCycles(0);
  frm_zyklus* w = Open();
  InEditor(true, [](frm_editzyk* e) {
    // With no cycle to continue, only the code and the first fifty numbers are proposed, counting
    // from 1.
    EXPECT_EQ(Fields(e), QStringLiteral("I|1|50||||"));
    Fill(e, "1", "50", "1961", "1962", "Die Dritte Macht", "");
    e->btn_ok->click();
  });
  // The empty group is stored as an empty text, not as null, which would read "<null>".
  EXPECT_EQ(StoredCycles(), QStringList{"I|1|50|1961|1962|Die Dritte Macht|"});
  EXPECT_EQ(Row(1), QStringLiteral("1|I|1|50|1961|1962|Die Dritte Macht|"));
  EXPECT_EQ(grid()->row(), 1);
  // The last remaining cycle must not be deleted, so the command stays off even after this one is
  // stored.
  EXPECT_FALSE(w->zmnu_delete->isEnabled());
}

// Each case types into a new cycle's boxes and confirms, as often as it says.
TEST_F(CycleEditorTest, ChecksOfUebernehmen) {
  struct Case {
    const char* name;
    QStringList typed;  // first and last number and year, title, group
    int confirmations;
    const char* stored;  // the new table row; nullptr: none, the dialog stays open
    const char* fields;  // the boxes when it stays open
    const char* focus;   // the box with the focus when it stays open
  };
  // A confirmation stops at the first box with a problem and puts the focus there. With the first
  // number and the first year both empty, click 1 writes 0 into the number, click 2 writes 0 into
  // the year and click 3 stores. A first number above the last is lowered to it, so 1050 becomes
  // 1049. A malformed year is refused but left as typed.
  const Case cases[] = {
      {"a range in order", {"950", "1049", "1", "2", "T", ""}, 1, "III|950|1049|1|2|T|", nullptr, nullptr},
      {"first above last", {"1050", "1049", "1", "2", "T", ""}, 1, nullptr, "III|1049|1049|1|2|T|", "txt_vonnr"},
      {"empty first number and year", {"", "5", "", "2", "T", ""}, 1, nullptr, "III|0|5||2|T|", "txt_vonnr"},
      {"... a second time", {"", "5", "", "2", "T", ""}, 2, nullptr, "III|0|5|0|2|T|", "txt_vonjahr"},
      {"... a third time stores", {"", "5", "", "2", "T", ""}, 3, "III|0|5|0|2|T|", nullptr, nullptr},
      {"empty last number", {"1", "", "1", "2", "T", ""}, 1, nullptr, "III|1|0|1|2|T|", "txt_bisnr"},
      {"empty last year", {"1", "2", "1", "", "T", ""}, 1, nullptr, "III|1|2|1|0|T|", "txt_bisjahr"},
      {"a title of blanks", {"1", "2", "1", "2", "   ", ""}, 1, "III|1|2|1|2|*** Keine ***|", nullptr, nullptr},
      {"a title with an apostrophe", {"1", "2", "1", "2", "Rhodan's Welt", "G'roß"}, 1, "III|1|2|1|2|Rhodan's Welt|G'roß", nullptr, nullptr},
      {"a negative year", {"1", "2", "-250", "2", "T", ""}, 1, "III|1|2|-250|2|T|", nullptr, nullptr},
      // what is no whole number never reaches the table
      {"a year ending in a minus", {"1", "2", "12-", "2", "T", ""}, 1, nullptr, "III|1|2|12-|2|T|", "txt_vonjahr"},
      {"a year of a minus only", {"1", "2", "1", "-", "T", ""}, 1, nullptr, "III|1|2|1|-|T|", "txt_bisjahr"},
  };
  StartWithCycles(2);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool open = false;
    QString fields, focus;
    InEditor(true, [&](frm_editzyk* e) {
      Fill(e, c.typed[0], c.typed[1], c.typed[2], c.typed[3], c.typed[4], c.typed[5]);
      // Stops once the dialog has closed, so a case cannot confirm again after storing.
      for (int i = 0; i < c.confirmations && e->isVisible(); ++i) e->btn_ok_Click();
      open = e->isVisible();
      fields = Fields(e);
      // focusWidget gives the box that holds the focus within the dialog, even when the window is
      // not the active one.
      if (QWidget* f = e->focusWidget()) focus = f == e->txt_vonnr     ? "txt_vonnr"
                                                 : f == e->txt_bisnr   ? "txt_bisnr"
                                                 : f == e->txt_vonjahr ? "txt_vonjahr"
                                                 : f == e->txt_bisjahr ? "txt_bisjahr"
                                                                       : "other";
      if (open) e->reject();
    });
    if (c.stored) {
      EXPECT_FALSE(open);
      EXPECT_EQ(StoredCycles().filter(QRegularExpression(QStringLiteral("^III\\|"))),
                QStringList{QString::fromUtf8(c.stored)});
      // The grid instead appends the new row at the end, whatever its numbers.
      EXPECT_EQ(Row(3), QStringLiteral("3|") + QString::fromUtf8(c.stored));
      // The next case starts from the two cycles again.
      g_CycleDb->execute(QStringLiteral("DELETE FROM ZyklusListe WHERE Zyklus='III';"));
      // The delete above bypassed the window, so the grid is cut back by hand to its header and
      // two cycles.
      grid()->setRows(3);
    } else {
      EXPECT_TRUE(open);
      EXPECT_EQ(fields, QString::fromUtf8(c.fields));
      EXPECT_EQ(focus, QLatin1String(c.focus));
      EXPECT_EQ(StoredCycles().size(), 2);
      EXPECT_EQ(grid()->rows(), 3);
    }
    EXPECT_TRUE(env.boxes.shown().empty());
  }
}

TEST_F(CycleEditorTest, EditChangesTheRowButItsNumberAndCode) {
  StartWithCycles(3);
  Open();
  // The edit command takes the selected row; row 0 is the header, so row 2 is cycle II.
  grid()->setRow(2);
  InEditor(false, [](frm_editzyk* e) {
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Zykluseintrag bearbeiten ..."));
    EXPECT_EQ(Fields(e), QStringLiteral("II|50|99|3552|3553|Zyklus 2|Groß"));
    Fill(e, "51", "98", "1971", "1984", "Atlan", "");
    e->btn_ok->click();
  });
  EXPECT_EQ(Row(2), QStringLiteral("2|II|51|98|1971|1984|Atlan|"));
  EXPECT_EQ(StoredCycles()[1], QStringLiteral("II|51|98|1971|1984|Atlan|"));
  // The neighbour keeps even its null group, so the update did not spill over to it.
  EXPECT_EQ(StoredCycles()[2], QStringLiteral("III|100|149|3553|3554|Zyklus 3|<null>"));
  EXPECT_EQ(grid()->col(), 1);
  EXPECT_EQ(grid()->colSel(), 7);
}

TEST_F(CycleEditorTest, NewRowComesIntoViewWhileTheHighlightStays) {
  StartWithCycles(40);
  frm_zyklus* w = Open();
  grid()->setRow(5);
  InEditor(true, [](frm_editzyk* e) { e->btn_ok->click(); });
  EXPECT_EQ(grid()->rows(), 42);
  // Cycle 40 ends at 1999 and in the year 3591 and, being even, has the group "Groß"; the
  // proposal, stored here unchanged, carries all of that on.
  EXPECT_EQ(Row(41), QStringLiteral("41|XLI|2000|2049|3591|3591|Zyklus 40|Groß"));
  EXPECT_EQ(grid()->row(), 5);
  // The grid has scrolled past row 5, although that is still the selected one.
  EXPECT_GT(grid()->topRow(), 5);
  EXPECT_TRUE(w->zmnu_delete->isEnabled());
}

// A statement the database refuses keeps the dialog open with the input
// and says why in the engine's words.
TEST_F(CycleEditorTest, FailedStatementKeepsTheInput) {
  StartWithCycles(2);
  // A third cycle stored out of the running order: the proposal "III" is taken.
  g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('III', 9000, 9049, 1, 2, 'Später', NULL);"));
  // Two cycles remain, so the next code by count is III, although the table already holds a III.
  g_CycleDb->execute(QStringLiteral("DELETE FROM ZyklusListe WHERE Zyklus='II';"));
  Open();
  ASSERT_EQ(grid()->rows(), 3);
  bool open = false;
  QString fields;
  InEditor(true, [&](frm_editzyk* e) {
    Fill(e, "9050", "9099", "1", "2", "Neu", "G");
    e->btn_ok_Click();
    open = e->isVisible();
    fields = Fields(e);
    e->reject();
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(fields, QStringLiteral("III|9050|9099|1|2|Neu|G"));
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Probleme beim Speichern in der Zyklus-DB"));
  EXPECT_EQ(env.boxes.shown()[0].style, kOkOnly | kExclamation);
  EXPECT_TRUE(env.boxes.shown()[0].text.startsWith(QStringLiteral("Der Zykluseintrag konnte nicht gespeichert werden:\r\r")));
  // The fixed opening is 52 characters long, so more than 60 means that a reason follows it.
  EXPECT_GT(env.boxes.shown()[0].text.size(), 60);
  EXPECT_EQ(grid()->rows(), 3);
  EXPECT_EQ(StoredCycles().size(), 2);

  // An edit of a cycle the table no longer holds stores nothing either.
  env.boxes.clear();
  // The grid still shows cycle I, so the editor can open on it. An UPDATE that matches no row is
  // no error in SQL, so this case needs a check of its own to be reported.
  g_CycleDb->execute(QStringLiteral("DELETE FROM ZyklusListe WHERE Zyklus='I';"));
  grid()->setRow(1);
  InEditor(false, [&](frm_editzyk* e) {
    e->btn_ok_Click();
    open = e->isVisible();
    e->reject();
  });
  EXPECT_TRUE(open);
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_TRUE(env.boxes.shown()[0].text.endsWith(QStringLiteral("Der Zyklus 'I' ist in der Zyklus Datenbank nicht vorhanden.")));
}

TEST_F(CycleEditorTest, CancellingLeavesDeleteAsItWas) {
  StartWithCycles(1);
  frm_zyklus* w = Open();
  EXPECT_FALSE(w->zmnu_delete->isEnabled());
  InEditor(true, [](frm_editzyk* e) { e->btn_nok->click(); });
  EXPECT_FALSE(w->zmnu_delete->isEnabled());
  // Storing the proposal makes two cycles, and only then may the last one be deleted.
  InEditor(true, [](frm_editzyk* e) { e->btn_ok->click(); });
  EXPECT_TRUE(w->zmnu_delete->isEnabled());
  // The answer is queued first, since the delete asks before it acts.
  env.boxes.queue(kYes);
  w->zmnu_delete_Click();
  EXPECT_EQ(StoredCycles(), QStringList{"I|0|49|3551|3552|Zyklus 1|<null>"});
}

TEST_F(CycleEditorTest, KeysOfTheBoxes) {
  StartWithCycles(1);
  Open();
  // Letters never reach a number box, a minus only a year box; Enter in a
  // box stores once.
  InEditor(true, [](frm_editzyk* e) {
    e->show();
    e->txt_vonnr->clear();
    TypeInto(e->txt_vonnr, QStringLiteral("1a-2"));
    EXPECT_EQ(e->txt_vonnr->text(), QStringLiteral("12"));
    e->txt_vonjahr->clear();
    TypeInto(e->txt_vonjahr, QStringLiteral("-3x"));
    EXPECT_EQ(e->txt_vonjahr->text(), QStringLiteral("-3"));
    const QString code = e->txt_zyklus->text();
    TypeInto(e->txt_zyklus, QStringLiteral("X"));
    EXPECT_EQ(e->txt_zyklus->text(), code);
    KeyTo(e->txt_bez, Qt::Key_Return);
    EXPECT_FALSE(e->isVisible());
  });
  // A third row would mean that one Enter had stored twice.
  EXPECT_EQ(StoredCycles().size(), 2);
  EXPECT_EQ(StoredCycles()[0], QStringLiteral("I|0|49|3551|3552|Zyklus 1|<null>"));
  // Boxes not typed into keep the proposal: the last number 49 + 50 = 99, the year 3552, the name
  // of cycle 1 and, for its null group, an empty text.
  EXPECT_EQ(StoredCycles()[1], QStringLiteral("II|12|99|-3|3552|Zyklus 1|"));
  // Esc in the code box closes without storing.
  InEditor(true, [](frm_editzyk* e) {
    e->show();
    KeyTo(e->txt_zyklus, Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
  });
  EXPECT_EQ(StoredCycles().size(), 2);
}

}  // namespace
