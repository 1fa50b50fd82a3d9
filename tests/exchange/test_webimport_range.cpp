// The web import's range dialog: its proposal, the rules that keep the
// range well-formed, its keys, and the confirmation it hands back.

#include "core/sysmenu.h"
#include "keyinput.h"
#include "platform/textbox.h"
#include "platform/updown.h"
#include "web_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

class RangeDialogTest : public WebImportTest {
 protected:
  // Opens the range dialog from the import window; work runs inside it,
  // shown and active, so that the focus moves as the user moves it.
  void InRange(const std::function<void(frm_webimport*)>& work) {
    importer = std::make_unique<frm_import>(win());
    importer->Form_Load();
    const int before = modal.shownCount();
    modal.queue([&](QDialog* d) {
      d->activateWindow();
      QApplication::setActiveWindow(d);
      QCoreApplication::processEvents();
      work(static_cast<frm_webimport*>(d));
      if (d->isVisible()) d->close();
    });
    importer->btn_webupdate_Click();
    ASSERT_EQ(modal.shownCount(), before + 1);
  }
  // Puts start and end into the boxes with the focus in box, then moves
  // the focus to next, so that box is left.
  static void Leave(frm_webimport* d, QWidget* box, QWidget* next, const char* start, const char* end) {
    box->setFocus();
    d->txt_start->setText(QLatin1String(start));
    d->txt_end->setText(QLatin1String(end));
    next->setFocus();
  }
};

TEST_F(RangeDialogTest, ItProposesTheRestOfTheDecadeAfterTheLastEntry) {
  const struct {
    const char* last;
    const char* start;
    const char* end;
  } cases[] = {{"1809", "1810", "1819"}, {"1812", "1813", "1819"}, {"1819", "1820", "1829"}, {"", "1800", "1809"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    list()->setTextMatrix(list()->rows() - 1, 0, QLatin1String(c.last));
    importer.reset();
    InRange([&](frm_webimport* d) {
      EXPECT_EQ(d->txt_start->text(), QLatin1String(c.start));
      EXPECT_EQ(d->txt_end->text(), QLatin1String(c.end));
    });
  }
  InRange([&](frm_webimport* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Web Import ..."));
    EXPECT_EQ(d->focusWidget(), d->btn_webimport);
    EXPECT_EQ(d->btn_webimport->text(), QStringLiteral("&Import Start"));
    EXPECT_EQ(d->btn_cancel->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(d->frm_options->title(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(d->chk_tibi->text(), QStringLiteral("mit Titelbild ablegen"));
    EXPECT_EQ(d->chk_illu->text(), QStringLiteral("mit Illustration ablegen"));
    EXPECT_TRUE(d->chk_tibi->isChecked());
    EXPECT_TRUE(d->chk_illu->isChecked());
    EXPECT_EQ(d->txt_start->maxLength(), 4);
    EXPECT_FALSE(HasSizeMenuItem(d));
    EXPECT_TRUE(importer->txt_bericht_Tag.isEmpty());
  });
}

TEST_F(RangeDialogTest, LeavingABoxKeepsTheRangeWellFormed) {
  const struct {
    bool leaveStart;
    const char* start;
    const char* end;
    const char* startAfter;
    const char* endAfter;
  } cases[] = {
      {true, "1850", "1840", "1840", "1840"},  {true, "1790", "1810", "1800", "1810"},
      {true, "1850", "1700", "1700", "1700"},  {true, "1790", "1795", "1800", "1795"},
      {true, "2x", "1900", "1800", "1900"},    {false, "1820", "1810", "1820", "1820"},
      {false, "1810", "", "1810", "1810"},     {false, "18", "0019", "18", "19"},
  };
  InRange([&](frm_webimport* d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.start) + " " + c.end);
      if (c.leaveStart)
        Leave(d, d->txt_start, d->chk_tibi, c.start, c.end);
      else
        Leave(d, d->txt_end, d->chk_tibi, c.start, c.end);
      EXPECT_EQ(d->txt_start->text(), QLatin1String(c.startAfter));
      EXPECT_EQ(d->txt_end->text(), QLatin1String(c.endAfter));
    }
  });
}

TEST_F(RangeDialogTest, TheArrowsStepAndKeepTheRangeWellFormed) {
  InRange([&](frm_webimport* d) {
    // The start box left by the step runs its rule first.
    d->txt_start->setFocus();
    d->txt_start->setText(QStringLiteral("1790"));
    d->txt_end->setText(QStringLiteral("1795"));
    d->ud_start->upButton()->click();
    EXPECT_EQ(d->focusWidget(), d->ud_start);
    EXPECT_EQ(d->txt_start->text(), QStringLiteral("1795"));
    d->txt_start->setText(QStringLiteral("1810"));
    d->txt_end->setText(QStringLiteral("1819"));
    d->ud_start->upButton()->click();
    EXPECT_EQ(d->txt_start->text(), QStringLiteral("1811"));
    d->ud_start->downButton()->click();
    EXPECT_EQ(d->txt_start->text(), QStringLiteral("1810"));
    // Down below the start: the end goes no lower than the start.
    d->txt_end->setText(QStringLiteral("1810"));
    d->ud_end->downButton()->click();
    EXPECT_EQ(d->focusWidget(), d->ud_end);
    EXPECT_EQ(d->txt_end->text(), QStringLiteral("1810"));
    d->ud_end->upButton()->click();
    EXPECT_EQ(d->txt_end->text(), QStringLiteral("1811"));
    // The arrow keys step the control that has the focus.
    KeyTo(d->ud_end, Qt::Key_Up);
    EXPECT_EQ(d->txt_end->text(), QStringLiteral("1812"));
  });
}

TEST_F(RangeDialogTest, KeysInTheBoxes) {
  InRange([&](frm_webimport* d) {
    d->txt_start->setFocus();
    QCoreApplication::processEvents();
    d->txt_start->clear();
    TypeInto(d->txt_start, QStringLiteral("18a1-2\b5"));
    EXPECT_EQ(d->txt_start->text(), QStringLiteral("1815"));
    // Enter moves on to "&Import Start" and starts nothing.
    KeyTo(d->txt_start, Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), d->btn_webimport);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(importer->txt_bericht_Tag.isEmpty());
    // Esc moves on to "&Abbrechen" and closes nothing.
    d->txt_end->setFocus();
    KeyTo(d->txt_end, Qt::Key_Escape);
    EXPECT_EQ(d->focusWidget(), d->btn_cancel);
    EXPECT_TRUE(d->isVisible());
    d->btn_cancel->click();
  });
  EXPECT_TRUE(importer->txt_bericht_Tag.isEmpty());
  EXPECT_EQ(importer->txt_bericht->text(), QStringLiteral("Kein Web-Import Bereich ausgewählt."));
  EXPECT_EQ(importer->txt_fehler->text(), QStringLiteral("Keine Fehler."));
  EXPECT_TRUE(wiki.requests().isEmpty());
}

// A range that ends before it starts is refused where it is confirmed: the
// run would have a negative number of issues.
TEST_F(RangeDialogTest, ARangeEndingBeforeItStartsIsRefused) {
  InRange([&](frm_webimport* d) {
    Leave(d, d->txt_start, d->btn_webimport, "1790", "1795");
    EXPECT_EQ(d->txt_start->text(), QStringLiteral("1800"));
    KeyTo(d->btn_webimport, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(importer->txt_bericht_Tag.isEmpty());
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Dezenter Hinweis"));
    EXPECT_TRUE(env.boxes.shown()[0].text.contains(QStringLiteral("1795"))) << env.boxes.shown()[0].text.toStdString();
    EXPECT_EQ(d->focusWidget(), d->txt_end);
    d->btn_cancel->click();
  });
  EXPECT_TRUE(wiki.requests().isEmpty());
}

TEST_F(RangeDialogTest, OneEnterAcceptsTheProposal) {
  list()->setTextMatrix(list()->rows() - 1, 0, QStringLiteral("1809"));
  ServeIssue(WebIssue{.nr = 1810});
  for (int nr = 1811; nr <= 1819; ++nr) wiki.silent(QStringLiteral("/wiki/Quelle:PR%1").arg(nr));
  InRange([&](frm_webimport* d) {
    d->chk_tibi->setChecked(false);
    d->chk_illu->setChecked(false);
    KeyTo(d->btn_webimport, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(importer->txt_bericht_Tag, QStringLiteral("DO"));
  // The range asked for, with the pictures not asked for.
  EXPECT_EQ(wiki.requests().first(), QStringLiteral("/wiki/Quelle:PR1810"));
  EXPECT_FALSE(wiki.requests().contains(QStringLiteral("/wiki/Datei:PR1810.jpg")));
  EXPECT_EQ(importer->txt_fehler->text(), QStringLiteral("Probleme beim Netz-Import für #1811 (URL öffnen)!"));
}

}  // namespace
