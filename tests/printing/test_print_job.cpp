/*
 * Runs whole print and preview jobs and checks the result, the progress bar, the status text and
 * the dialog's state, also when a job is interrupted or fails. A job runs inside the button's
 * click handler, which returns only after the job and any preview are over. Whatever should happen
 * in between has to be set up before the click: modal.queue() acts on the preview,
 * prints.queuePdf() answers the printer choice, and DuringTheJob() strikes while the job processes
 * events. After the click, Settle() lets deferred state reports and deletions take effect before
 * the final checks.
 */
#include "core/globals.h"
#include "core/status.h"
#include "keyinput.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"
#include "print_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// The status text expected after every way a job can end here: completed, stopped by Esc, closed
// or failed.
const QString kReady = QStringLiteral("Fertig und Bereit.");

// Adds the means to act in the middle of a job. The tests have no second thread; they rely on the
// job processing events between its steps, which lets a timer of the test fire there.
class PrintJobTest : public PrintTest {
 protected:
  // Runs work once, from inside the job's first event processing at which
  // when() holds.
  void DuringTheJob(std::function<bool()> when, std::function<void()> work) {
    // Replacing the timer deletes the one from an earlier call together with its connection, so
    // old work cannot run in a later job.
    timer_ = std::make_unique<QTimer>();
    // With an interval of 0 the timer fires whenever events are processed, so when() is asked
    // again at each such point of the job.
    timer_->setInterval(0);
    QObject::connect(timer_.get(), &QTimer::timeout, [this, when = std::move(when), work = std::move(work)] {
      if (!when()) return;
      // Stopped before work() runs, because work() may process events itself and the timer would
      // then start it a second time.
      timer_->stop();
      work();
      ran_ = true;
    });
    timer_->start();
  }
  bool ran() const { return ran_; }
  // The ten blocks of 1 .. 999 as a matrix job.
  void TenBlocks(frm_print* d) {
    // The last block has index 9 and ends at 999. Each block makes one page, hence the ten pages
    // the tests count.
    d->cmb_liste->setCurrentIndex(frm_print::kMatrix);
    d->cmb_from->setCurrentIndex(0);
    d->cmb_to->setCurrentIndex(9);
  }
  // The preview's page count, when a preview opens.
  void ExpectPreview(int* pages) {
    // Must be queued before the click, as the action runs while the modal preview is open. The
    // caller's variable has to live until then.
    modal.queue([pages](QDialog* dialog) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
      // A failed ASSERT leaves only this lambda. The caller's page count then keeps its initial
      // value and fails the comparison there as well.
      ASSERT_NE(preview, nullptr);
      auto* widget = preview->findChild<QPrintPreviewWidget*>();
      ASSERT_NE(widget, nullptr);
      // Has the pages drawn now; before that the widget may not know their number.
      widget->updatePreview();
      *pages = widget->pageCount();
    });
  }
  QString Status() const { return win()->sbar_stat->text(kPanelStatus); }

 private:
  std::unique_ptr<QTimer> timer_;
  bool ran_ = false;
};

TEST_F(PrintJobTest, PreviewShowsWithTheProgressBarAtRest) {
  // Two entries are enough: the highest number, 999, decides how many blocks there are, and empty
  // stretches still get their page.
  StartWith({{1, "A", "T", 1, "I", true, nullptr}, {999, "A", "T", 1, "I", true, nullptr}});
  frm_print* d = Open();
  TenBlocks(d);
  // Progress still showing from before must be over, or it could be mistaken for that of the job.
  WaitForProgressEnd();
  bool atRest = false;
  // Looks while the preview is open. The same check after the click covers the time after it has
  // closed.
  modal.queue([&](QDialog*) { atRest = ProgressBarAtRestOnScreen(); });
  d->btn_preview_Click();
  EXPECT_TRUE(atRest);
  EXPECT_TRUE(ProgressBarAtRestOnScreen());
}

TEST_F(PrintJobTest, PreviewShowsTheWholeDocumentWhileTheDialogIsHidden) {
  StartWith({{1, "A", "T", 1, "I", true, nullptr}, {999, "A", "T", 1, "I", true, nullptr}});
  frm_print* d = Open();
  TenBlocks(d);
  int pages = 0;
  bool hiddenMeanwhile = false;
  modal.queue([&](QDialog* dialog) {
    auto* widget = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    widget->updatePreview();
    pages = widget->pageCount();
    QCoreApplication::processEvents();  // the report of state 3
    // State 3 has to both hide and disable the dialog. It is read inside the action because the
    // dialog returns once the preview is over.
    hiddenMeanwhile = !d->isVisible() && !d->isEnabled();
  });
  d->btn_preview_Click();
  EXPECT_EQ(pages, 10);
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_EQ(d->ppDoc->Title(), QStringLiteral("Perry Rhodan Heftromane -Matrix-"));
  Settle();  // state 0: the dialog is back
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(d->isEnabled());
  EXPECT_EQ(Status(), kReady);
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
}

// A print's pages going out move the bar; a preview's do not.
TEST_F(PrintJobTest, TheBarShowsThePagesGoingOutAfterTheJob) {
  StartWith({{1, "A", "T", 1, "I", true, nullptr}, {999, "A", "T", 1, "I", true, nullptr}});
  frm_print* d = Open();
  TenBlocks(d);
  QProgressBar* bar = win()->pbar_load;
  // Both ways of output run through the same steps, so that the difference in the bar's movement
  // is the only one.
  struct Output {
    const char* name;
    std::function<void()> click;
  } outputs[] = {
      {"print", [&] {
         prints.queuePdf(env.temp.file(QStringLiteral("matrix.pdf")));
         d->btn_print_Click();
       }},
      {"preview", [&] { d->btn_preview_Click(); }},  // rendered as it opens, closed at once
  };
  for (const Output& o : outputs) {
    SCOPED_TRACE(o.name);
    // The bar's steps after the job has built the ten pages, while they go out.
    bool clicked = false, hiddenMeanwhile = false;
    QList<int> steps;
    // Keeps only the steps of the output itself: changes outside the click do not count, nor do
    // those while PrintBusy is set and the pages are still being built.
    const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
      if (!clicked || d->PrintBusy) return;
      steps << value;
      hiddenMeanwhile = hiddenMeanwhile || !bar->isVisible();
    });
    clicked = true;
    o.click();
    clicked = false;
    // The lambda refers to variables of this round of the loop, so it must not stay connected
    // beyond it.
    QObject::disconnect(watch);
    if (o.name == std::string("preview")) {
      // The preview shows its pages itself: the bar goes to rest as the
      // window opens and stays so under it.
      EXPECT_EQ(steps, QList<int>{0});
    } else {
      // The bar runs to 1000, so each of the ten pages is worth 100, after a start at 0.
      EXPECT_EQ(steps, (QList<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
      EXPECT_FALSE(hiddenMeanwhile);
    }
    Settle();  // and the full bar goes as after the job
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 1000);
  }
  EXPECT_EQ(prints.printed().size(), 1);
  EXPECT_EQ(modal.shownCount(), 1);
}

TEST_F(PrintJobTest, TheDialogFollowsTheComponentsStateReports) {
  StartWith(DefaultEntries());
  frm_print* d = Open();
  // State 3 is the only one that hides the dialog, and 0 the only one that enables it; the others
  // show it locked. Starting with 3 makes the following 0 prove that the dialog comes back.
  struct Case {
    int state;
    bool visible, enabled;
  } cases[] = {{3, false, false}, {0, true, true}, {1, true, false}, {2, true, false}, {4, true, false},
               {7, true, false}, {0, true, true}};
  for (const Case& c : cases) {
    d->ppDoc_StateChange(c.state);
    EXPECT_EQ(d->isVisible(), c.visible) << c.state;
    EXPECT_EQ(d->isEnabled(), c.enabled) << c.state;
  }
}

TEST_F(PrintJobTest, TheDrawingAreaKeepsTenMillimetresFromThePaperEdges) {
  StartWith(DefaultEntries());
  frm_print* d = Open();
  // A printer that prints up to the paper's edge.
  d->ppDoc->printer().setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  // Lengths are in tenths of a millimetre. A landscape page is 2970 by 2100, so 10 mm on each side
  // gives 100 to 2870 and 100 to 2000. A list page starts at 140 and ends at 2000 - 20 = 1980. The
  // centre remains that of the paper, 2970 / 2 = 1485, even where the left margin is wider.
  struct Case {
    int mode;
    bool landscape;
    QRect area;  // left, top, right, bottom
    int centre;
  } cases[] = {
      {frm_print::kMatrix, true, QRect(QPoint(100, 100), QPoint(2870, 2000)), 1485},
      {frm_print::kMatrix, false, QRect(QPoint(100, 100), QPoint(2000, 2870)), 1050},
      // List pages: 14 mm on the left, 2 mm less at the bottom for the footer.
      {frm_print::kList, true, QRect(QPoint(140, 100), QPoint(2870, 1980)), 1485},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    d->cmb_liste->setCurrentIndex(c.mode);
    d->chk_landscape->setChecked(c.landscape);
    // The page values belong to a job, so one has to run before they are read. Each case writes a
    // file of its own.
    PrintToPdf(d, QStringLiteral("rand%1.pdf").arg(++k));
    EXPECT_EQ(QRect(QPoint(d->PageLeft, d->PageTop), QPoint(d->PageRight, d->PageBottom)), c.area);
    EXPECT_EQ(d->PageCenterX, c.centre);
    EXPECT_EQ(d->ppDoc->PageWidth(), c.landscape ? 2970 : 2100);
  }
}

TEST_F(PrintJobTest, EscDuringAJobStopsItAndNothingIsShown) {
  StartWith({{1, "A", "T", 1, "I", true, nullptr}, {999, "A", "T", 1, "I", true, nullptr}});
  frm_print* d = Open();
  TenBlocks(d);
  // Esc while page 3 of 10 is due.
  DuringTheJob([d] { return d->ppDoc->PageCount() >= 3; }, [d] { KeyTo(d->cmb_liste, Qt::Key_Escape); });
  d->btn_preview_Click();
  ASSERT_TRUE(ran());
  // Exactly three: the job adds no further page once Esc has been handled.
  EXPECT_EQ(d->ppDoc->PageCount(), 3);
  EXPECT_EQ(modal.shownCount(), 0);
  EXPECT_EQ(Status(), kReady);
  EXPECT_FALSE(d->PrintBusy);
  // The flag stays set after the job has ended. The next click has to clear it, which the ten
  // pages of the second preview below confirm.
  EXPECT_TRUE(d->AbortPrint);
  EXPECT_EQ(d->ppDoc->Title(), QStringLiteral("Perry Rhodan Heftromane -Matrix-"));
  Settle();
  EXPECT_EQ(frm_print::instance(), d);  // Esc during a job does not close it

  // A new click starts a new job.
  int pages = 0;
  ExpectPreview(&pages);
  d->btn_preview_Click();
  EXPECT_EQ(pages, 10);
}

TEST_F(PrintJobTest, ClicksDuringAJobAreIgnored) {
  StartWith({{1, "A", "T", 1, "I", true, nullptr}, {999, "A", "T", 1, "I", true, nullptr}});
  frm_print* d = Open();
  TenBlocks(d);
  // Both buttons are clicked from inside the running job. A nested job would show up as a second
  // window, a cancelled print or a wrong page count.
  DuringTheJob([d] { return d->ppDoc->PageCount() >= 2; }, [d] {
    d->btn_preview->click();
    d->btn_print->click();
  });
  int pages = 0;
  ExpectPreview(&pages);
  d->btn_preview_Click();
  ASSERT_TRUE(ran());
  EXPECT_EQ(pages, 10);
  EXPECT_EQ(modal.shownCount(), 1);
  EXPECT_EQ(prints.cancelled(), 0);
}

TEST_F(PrintJobTest, ClosingTheDialogDuringAJobWaitsUntilTheJobHasEnded) {
  StartWith(NumberedEntries(1, 400));
  frm_velmora* main = win();
  struct Case {
    const char* how;
    std::function<void()> close;
    int mode;
  } cases[] = {
      {"filter on, matrix", [main] { main->mnu_filter_Click(); }, frm_print::kMatrix},
      {"filter on, list", [main] { main->mnu_filter_Click(); }, frm_print::kList},
      {"close box", [] { frm_print::instance()->close(); }, frm_print::kList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    QPointer<frm_print> d = Open();
    d->cmb_liste->setCurrentIndex(c.mode);
    d->cmb_to->setCurrentIndex(d->cmb_to->count() - 1);
    bool aliveAfterClose = false;
    // The condition asks for the pointer first, since the dialog may be gone by the time the timer
    // fires.
    DuringTheJob([d] { return d && d->PrintBusy; }, [&] {
      c.close();
      Settle();  // the deferred deletion would run here
      // Read while the job is still on the call stack. Had the dialog been deleted here, the job
      // would go on with a destroyed object.
      aliveAfterClose = d && d->PrintBusy;
    });
    d->btn_preview_Click();
    ASSERT_TRUE(ran());
    EXPECT_TRUE(aliveAfterClose);
    // Switching the filter on opens the filter dialog; no preview or printer choice follows.
    QStringList shown = modal.captions();
    shown.removeAll(QStringLiteral("Filter auswählen ..."));
    EXPECT_EQ(shown, QStringList());
    // The dialog is no longer registered as soon as the click returns; the object itself is only
    // required to be gone after Settle().
    EXPECT_EQ(frm_print::instance(), nullptr);
    Settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(Status(), kReady);
  }
}

TEST_F(PrintJobTest, QuittingDuringAJobStopsItBeforeTheDatabasesClose) {
  StartWith(NumberedEntries(1, 400));
  for (int mode : {frm_print::kList, frm_print::kMatrix}) {
    SCOPED_TRACE(mode);
    QPointer<frm_print> d = Open();
    d->cmb_liste->setCurrentIndex(mode);
    d->cmb_to->setCurrentIndex(d->cmb_to->count() - 1);
    // The main window is told to quit from within the job, so the click handler returns into a
    // program whose database is already closed.
    DuringTheJob([d] { return d && d->PrintBusy; }, [this] { win()->Form_QueryUnload(); });
    d->btn_print_Click();
    ASSERT_TRUE(ran());
    // The window object still exists, but the database is closed and no page went out.
    EXPECT_EQ(g_CollectionDb, nullptr);
    EXPECT_TRUE(prints.printed().isEmpty());
    Settle();
    EXPECT_TRUE(d.isNull());
    if (mode == frm_print::kList) {
      // Back to a running program for the second road.
      window->Form_QueryUnload();
      // The old window is destroyed before StartWith() sets up the next one, so the matrix round
      // begins with an open database again.
      window.reset();
      StartWith(NumberedEntries(1, 400));
    }
  }
}

TEST_F(PrintJobTest, APageSetUpThePrinterRefusesIsReportedAndNothingIsPrinted) {
  StartWith(DefaultEntries());
  frm_print* d = Open();
  // Room on an upright page, none on one lying on its side.
  d->ppDoc->printer().setPageMargins(QMarginsF(20, 140, 20, 140), QPageLayout::Millimeter);
  ASSERT_TRUE(d->chk_landscape->isChecked());
  d->btn_print_Click();
  d->btn_preview_Click();
  Settle();
  // One message for each click. The size is asserted first because the next lines index into the
  // list.
  ASSERT_EQ(env.boxes.shown().size(), 2u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Seiteneinrichtung"));
  EXPECT_EQ(env.boxes.shown()[0].text,
            QStringLiteral("Mit dieser Seiteneinrichtung kann nicht gedruckt werden:\r\n"
                           "Auf dem Papier bleibt kein druckbarer Bereich."));
  // The setup is refused before any printer choice or preview comes up.
  EXPECT_EQ(prints.cancelled(), 0);
  EXPECT_EQ(modal.shownCount(), 0);
  EXPECT_FALSE(d->PrintBusy);

  // Upright it prints.
  d->chk_landscape->setChecked(false);
  const QString pdf = PrintToPdf(d);
  EXPECT_EQ(prints.printed(), QStringList({pdf}));
  EXPECT_EQ(env.boxes.shown().size(), 2u);
}

TEST_F(PrintJobTest, ADatabaseFailureEndsTheJobWithAMessage) {
  StartWith(DefaultEntries());
  frm_print* d = Open();
  // Dropped only after the dialog has opened, so that the failure meets the job and not the
  // loading of the dialog.
  RunSql(QStringLiteral("DROP TABLE HEFTLIST;"));
  for (int mode : {frm_print::kMatrix, frm_print::kList}) {
    SCOPED_TRACE(mode);
    // Emptied in each round, so that the count of one below belongs to this mode alone.
    env.boxes.clear();
    d->cmb_liste->setCurrentIndex(mode);
    d->btn_print_Click();
    Settle();
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Hinweis auf ein DB Problem"));
    EXPECT_TRUE(env.boxes.shown()[0].text.startsWith(QStringLiteral("Der Ausdruck wurde abgebrochen:")));
    EXPECT_FALSE(d->PrintBusy);
    EXPECT_EQ(Status(), kReady);
  }
  EXPECT_EQ(prints.cancelled(), 0);
  // The lines are joined because contains() on a string list would look for a whole line, not for
  // a part of one.
  EXPECT_TRUE(env.logLines().join(QLatin1Char('\n')).contains(QStringLiteral("Fehler beim Erzeugen des Ausdrucks")));
}

// A job that breaks off is over: its message is read with the bar at rest.
TEST_F(PrintJobTest, DatabaseFailureShowsWithTheProgressBarAtRest) {
  StartWith(DefaultEntries());
  frm_print* d = Open();
  d->cmb_liste->setCurrentIndex(frm_print::kMatrix);
  WaitForProgressEnd();
  RunSql(QStringLiteral("DROP TABLE HEFTLIST;"));
  bool atRest = false;
  // Answers the message with OK and runs the check while the box is showing, which is the moment
  // that matters here.
  env.boxes.queue(platform::mb::kOk, [&] { atRest = ProgressBarAtRestOnScreen(); });
  d->btn_print_Click();
  Settle();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_TRUE(atRest);
  EXPECT_TRUE(ProgressBarAtRestOnScreen());
}

}  // namespace
