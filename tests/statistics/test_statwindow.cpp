// The statistics window: its start, stepping through the kinds, the
// selectors, Esc, the value lists and a failing statistic.

#include "core/globals.h"
#include "core/status.h"
#include "core/sysmenu.h"
#include "platform/statusbar.h"
#include "keyinput.h"
#include "stat_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

namespace {

QString StatusText(frm_velmora* w) { return w->sbar_stat->text(kPanelStatus); }

TEST_F(StatTest, StartShowsTheTotals) {
  Open(SixEntries());
  EXPECT_EQ(stat->windowTitle(), QStringLiteral("Statistik"));
  EXPECT_FALSE(HasSizeMenuItem(stat.get()));
  QStringList items;
  for (int i = 0; i < stat->cmb_stat->count(); ++i) items << stat->cmb_stat->itemText(i);
  EXPECT_EQ(items, QStringList({"Gesamt", "Zyklen", "Autoren", "Autor/Zyklen", "Zyklus/Autoren", "Report", "Preis/Wert",
                                "Verleihwesen"}));
  EXPECT_EQ(stat->cmb_stat->currentIndex(), frm_stat::kTotals);
  EXPECT_TRUE(Report().startsWith(QStringLiteral("Anzahl der Heftromane in Liste:    6 \r\n")));
  // The report separates its lines with CR LF, while the text box returns plain line feeds. The
  // replacement works in place, hence on a copy.
  EXPECT_EQ(stat->txt_box1->toPlainText(), QString(Report()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The author selector shows, greyed; the other two are hidden.
  EXPECT_TRUE(stat->cmb_autoren->isVisibleTo(stat.get()));
  EXPECT_FALSE(stat->cmb_autoren->isEnabled());
  EXPECT_FALSE(stat->frm_4what->isEnabled());
  // isVisibleTo asks whether a control would show along with the window, so the check does not
  // depend on the window being on the screen.
  EXPECT_FALSE(stat->cmb_zyklen->isVisibleTo(stat.get()));
  EXPECT_FALSE(stat->cmb_preiswert->isVisibleTo(stat.get()));
  // The buttons carry the names of the neighbouring kinds. "Gesamt" is the first of the eight, so
  // the previous one wraps round to the last, "Verleihwesen".
  EXPECT_EQ(stat->btn_next->text(), QStringLiteral("Zyklen"));
  EXPECT_EQ(stat->btn_prev->text(), QStringLiteral("Verleihwesen"));
  EXPECT_EQ(stat->cmb_autoren->currentText(), QStringLiteral("Kurt Mahr"));
  EXPECT_EQ(stat->cmb_preiswert->currentText(), QStringLiteral("Preise Verlauf"));
  EXPECT_EQ(StatusText(win()), QStringLiteral("Fertig und Bereit."));
  // The ready text is already in the status bar at this point, but the progress bar is read only
  // after its end has been waited for.
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
  EXPECT_EQ(win()->pbar_load->value(), 0);
  // The chart's fixed look.
  EXPECT_FALSE(chart()->showLegend());
  EXPECT_FALSE(chart()->titleVisible());
  EXPECT_FALSE(chart()->axisTitleVisible(platform::Chart::kAxisX));
  EXPECT_FALSE(chart()->axisTitleVisible(platform::Chart::kAxisY));
  EXPECT_FALSE(chart()->categoryAxis().labelsAuto);
  EXPECT_EQ(chart()->categoryAxis().horzAlignment, platform::Chart::kAlignCenter);
  EXPECT_EQ(chart()->plotBackdrop().fillColor, QColor(240, 240, 0));
  EXPECT_EQ(chart()->plotBackdrop().frameStyle, platform::Chart::kFrameDoubleLine);
  EXPECT_EQ(chart()->plotWall().fillColor, QColor(208, 208, 208));
  EXPECT_EQ(chart()->legendBackdrop().fillColor, QColor(160, 160, 160));
  EXPECT_EQ(chart()->legendBackdrop().frameStyle, platform::Chart::kFrameThickInner);
}

// Calls the click handler for a full round of eight steps. After each one the chosen kind, both
// button texts, the report and the status text must agree, so a button whose text lags behind the
// selector is noticed at that step.
TEST_F(StatTest, StepsThroughTheKindsWithWrapAround) {
  Open(SixEntries());
  struct Step {
    const char* chosen;
    const char* next;
    const char* prev;
    const char* reportStart;
  };
  // Next from "Gesamt" through all eight and back to "Gesamt".
  const Step steps[] = {
      {"Zyklen", "Autoren", "Gesamt", "Anzahl der Heftromane in Liste:    6\r\n- davon Zyklus"},
      {"Autoren", "Autor/Zyklen", "Zyklen", "Anzahl der Heftromane in Liste        :"},
      {"Autor/Zyklen", "Zyklus/Autoren", "Autoren", "Heftromane von Kurt Mahr"},
      {"Zyklus/Autoren", "Report", "Autor/Zyklen", "Heftromane im Zyklus I"},
      {"Report", "Preis/Wert", "Zyklus/Autoren", "Anzahl der Heftromane in Liste:    6 [ 75,0%]\r\nFehlende"},
      {"Preis/Wert", "Verleihwesen", "Report", "Anzahl der Heftromane mit Preisinfo: Keine"},
      {"Verleihwesen", "Gesamt", "Preis/Wert", "Anzahl der verliehenen Heftromane"},
      {"Gesamt", "Zyklen", "Verleihwesen", "Anzahl der Heftromane in Liste:    6 \r\nHeftromane fehlend"},
  };
  for (const Step& s : steps) {
    stat->btn_next_Click();
    EXPECT_EQ(stat->cmb_stat->currentText(), QString::fromUtf8(s.chosen));
    EXPECT_EQ(stat->btn_next->text(), QString::fromUtf8(s.next));
    EXPECT_EQ(stat->btn_prev->text(), QString::fromUtf8(s.prev));
    // The starts are long enough to tell similar reports apart. "Zyklen" and "Gesamt" both begin
    // with the count 6, and only the blank before the line end and the following line differ. In
    // "Report" the share is 6 entries out of the numbers 1 to 8, which is 75,0%.
    EXPECT_TRUE(Report().startsWith(QString::fromUtf8(s.reportStart))) << s.chosen << ": " << Report().toStdString();
    EXPECT_EQ(StatusText(win()), QStringLiteral("Fertig und Bereit."));
  }
  // Previous from "Gesamt" wraps to "Verleihwesen", then back one.
  stat->btn_prev_Click();
  EXPECT_EQ(stat->cmb_stat->currentText(), QStringLiteral("Verleihwesen"));
  EXPECT_EQ(stat->btn_next->text(), QStringLiteral("Gesamt"));
  EXPECT_EQ(stat->btn_prev->text(), QStringLiteral("Preis/Wert"));
  stat->btn_prev_Click();
  EXPECT_EQ(stat->cmb_stat->currentText(), QStringLiteral("Preis/Wert"));
  // The buttons are the window's and click like any button.
  stat->btn_next->click();
  // This goes through the button's own signal instead of calling the handler, so it also covers
  // the connection between the two.
  EXPECT_EQ(stat->cmb_stat->currentText(), QStringLiteral("Verleihwesen"));
}

TEST_F(StatTest, EachKindShowsItsSelector) {
  Open(SixEntries());
  struct Case {
    frm_stat::Kind kind;
    bool enabled, author, cycle, priceValue;
  };
  // kPriceValue is missing because its selector is not decided by the kind alone: it is enabled
  // only when the stored amounts allow more than one view.
  const Case cases[] = {
      {frm_stat::kTotals, false, true, false, false},       {frm_stat::kCycles, false, true, false, false},
      {frm_stat::kAuthors, false, true, false, false},      {frm_stat::kAuthorByCycle, true, true, false, false},
      {frm_stat::kCycleByAuthor, true, false, true, false}, {frm_stat::kReport, false, true, false, false},
      {frm_stat::kLending, false, true, false, false},
  };
  for (const Case& c : cases) {
    Choose(c.kind);
    EXPECT_EQ(stat->frm_4what->isEnabled(), c.enabled) << c.kind;
    // Being enabled and being shown are separate. For kCycleByAuthor the author selector is
    // expected to be enabled although it is hidden behind the cycle selector, and for the kinds
    // without a choice it is shown but greyed.
    EXPECT_EQ(stat->cmb_autoren->isEnabled(), c.enabled) << c.kind;
    EXPECT_EQ(stat->cmb_autoren->isVisibleTo(stat.get()), c.author) << c.kind;
    EXPECT_EQ(stat->cmb_zyklen->isVisibleTo(stat.get()), c.cycle) << c.kind;
    EXPECT_EQ(stat->cmb_preiswert->isVisibleTo(stat.get()), c.priceValue) << c.kind;
  }
}

TEST_F(StatTest, ViewSelectorRedrawsOnlyThePriceChart) {
  Open(SixEntries(), {"INSERT INTO Status VALUES (1, 5, '0012.50');", "INSERT INTO Status VALUES (2, 5, '0003.00');",
                      "INSERT INTO Status VALUES (1, 6, '0020.00');", "INSERT INTO Status VALUES (3, 6, '0010.00');"});
  // Another kind: changing the view changes nothing.
  const std::vector<double> totals = ChartRow(1);
  // The selector can be moved while "Gesamt" is shown. The choice must not touch that chart, but
  // it is kept for the next time the prices are chosen.
  stat->SelectItem(stat->cmb_preiswert, frm_stat::kValuesView);
  EXPECT_EQ(ChartRow(1), totals);
  EXPECT_EQ(chart()->chartType(), platform::Chart::kBar2d);

  Choose(frm_stat::kPriceValue);
  // Two prices and two values are stored, enough for either view, so the selector is on.
  ASSERT_TRUE(stat->cmb_preiswert->isEnabled());
  EXPECT_EQ(ChartRow(1), std::vector<double>({20, 10}));  // the values, as selected
  const QString report = Report();
  stat->SelectItem(stat->cmb_preiswert, frm_stat::kPricesView);
  // The prices of numbers 1 and 2. The values before them belonged to numbers 1 and 3, so the two
  // views plot different entries and not just different amounts.
  EXPECT_EQ(ChartRow(1), std::vector<double>({12.5, 3}));
  EXPECT_EQ(Report(), report);
  EXPECT_EQ(StatusText(win()), QStringLiteral("Fertig und Bereit."));
}

TEST_F(StatTest, EscClosesTheWindowFromAnyControl) {
  Open(SixEntries());
  stat->show();
  // The key is sent straight to each control, whichever has the focus, and last to the window
  // itself. The text box, the selector and the button would each treat a key in their own way, so
  // the window has to see Esc before or after every one of them.
  for (QWidget* control : std::initializer_list<QWidget*>{stat->txt_box1, stat->cmb_stat, stat->btn_next, stat.get()}) {
    // The previous pass has hidden the window. Closing does not destroy it, as the fixture owns
    // it, so it can be shown again.
    stat->show();
    ASSERT_TRUE(stat->isVisible());
    // A new event for every pass, because delivery changes its accepted state. sendEvent delivers
    // at once and does not take ownership, so an event on the stack is enough.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(control, &esc);
    EXPECT_FALSE(stat->isVisible()) << control->metaObject()->className();
  }
  // Other keys reach their control.
  stat->show();
  stat->cmb_stat->setFocus();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // The down key must get past the window's handling of Esc without closing it.
  QApplication::sendEvent(stat->cmb_stat, &down);
  EXPECT_TRUE(stat->isVisible());
}

TEST_F(StatTest, EscWithAnOpenListClosesOnlyTheList) {
  Open(SixEntries());
  stat->show();
  // The author selector is enabled for this kind, so its list can be opened in the loop as well as
  // that of the kinds.
  Choose(frm_stat::kAuthorByCycle);
  QApplication::processEvents();
  for (QComboBox* combo : {stat->cmb_stat, stat->cmb_autoren}) {
    const int kind = stat->cmb_stat->currentIndex();
    EXPECT_TRUE(EscClosesOnlyTheList(combo)) << combo->currentText().toStdString();
    // Esc must leave the open list without choosing from it, so the kind is the same as before.
    EXPECT_EQ(stat->cmb_stat->currentIndex(), kind);
  }
  // With no list open, Esc closes the window again.
  KeyToWindow(stat.get(), Qt::Key_Escape);
  EXPECT_FALSE(stat->isVisible());
}

TEST_F(StatTest, UserChoiceOfAKindRunsIt) {
  Open(SixEntries());
  // What the user picks from the list arrives as the combo's activation.
  stat->cmb_stat->setCurrentIndex(frm_stat::kCycles);
  // QComboBox does not send activated when the index is set by code, so the test sends it by hand.
  // Setting the index alone would not stand for a user's choice.
  emit stat->cmb_stat->activated(frm_stat::kCycles);
  EXPECT_TRUE(Report().contains(QStringLiteral("- davon Zyklus II")));
  EXPECT_EQ(stat->btn_next->text(), QStringLiteral("Autoren"));
}

TEST_F(StatTest, SelectorsHoldTheValueLists) {
  Open({
      {1, nullptr, "T", 0, "X", false, nullptr},
      {2, "Anna Berg", "T", 1, "IV", false, nullptr},
      {3, "anna berg ", "T", 2, "IX", false, nullptr},
      {4, "A. Berg/C. Dorn", "T", 2, "V", false, nullptr},
      {5, "Berg/Dorn", "T", 1, "- - -", false, nullptr},
      {6, "X", "T", 0, nullptr, false, nullptr},
  });
  // The authors of the list, the null author first as the empty name; the
  // last one chosen.
  QStringList authors;
  for (int i = 0; i < stat->cmb_autoren->count(); ++i) authors << stat->cmb_autoren->itemText(i);
  // Six entries give five names: "Anna Berg" and "anna berg " count as one, whatever the case or
  // the trailing blank. "A. Berg/C. Dorn" and "Berg/Dorn" stay apart as different texts.
  EXPECT_EQ(authors, QStringList({"", "A. Berg/C. Dorn", "Anna Berg", "Berg/Dorn", "X"}));
  // Only the first authorCount names of the list are compared with the selector.
  EXPECT_EQ(authors, stat->m_Lists.authors.mid(0, stat->m_Lists.authorCount));
  EXPECT_EQ(stat->cmb_autoren->currentIndex(), 4);
  // The cycles by their numbers, the codes without one after them; the first one chosen.
  QStringList cycles;
  for (int i = 0; i < stat->cmb_zyklen->count(); ++i) cycles << stat->cmb_zyklen->itemText(i);
  // The order follows the value of the Roman numerals, 4, 5, 9, 10; sorted as text, IX would come
  // before V. The entry stored without a cycle appears as "? ? ?".
  EXPECT_EQ(cycles, QStringList({"IV", "V", "IX", "X", "- - -", "? ? ?"}));
  EXPECT_EQ(stat->cmb_zyklen->currentIndex(), 0);
  // The entries use the three editions 0, 1 and 2, and edition 0 counts as one of them.
  EXPECT_EQ(stat->m_Lists.editionCount, 3);
}

TEST_F(StatTest, FailingStatisticIsReportedAndTheWindowStaysUsable) {
  Open(SixEntries());
  // The table is dropped under the open window, so the next statistic that reads it fails in the
  // middle of a run.
  RunSql(QStringLiteral("DROP TABLE Status;"));
  Choose(frm_stat::kPriceValue);
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Fehler in der Statistik"));
  EXPECT_TRUE(env.boxes.shown()[0].text.startsWith(QStringLiteral("Die Statistik konnte nicht vollständig erstellt")));
  // The chart of the run that failed is the placeholder, not what the kind before it had drawn.
  EXPECT_EQ(chart()->label(1), QStringLiteral("Zu wenig Daten für ein sinnvolles Diagramm vorhanden"));
  EXPECT_EQ(StatusText(win()), QStringLiteral("Fertig und Bereit."));
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
  bool logged = false;
  // The error may stand anywhere in the log, so all lines are searched for it.
  for (const QString& line : env.logLines()) logged = logged || line.startsWith(QStringLiteral("[Fehler 3078]"));
  EXPECT_TRUE(logged) << env.logLines().join(QStringLiteral("\n")).toStdString();
  // The cycles are counted without the Status table, so this run succeeds and the number of
  // messages stays at one.
  Choose(frm_stat::kCycles);
  EXPECT_TRUE(Report().contains(QStringLiteral("- davon Zyklus I")));
  EXPECT_EQ(env.boxes.shown().size(), 1u);
}

// A run that breaks off is over: its failure is read with the bar at rest.
TEST_F(StatTest, FailureShowsWithTheProgressBarAtRest) {
  Open(SixEntries());
  // The run made by opening the window has to finish its progress first, so that the bar seen
  // later belongs to the failing run alone.
  WaitForProgressEnd();
  RunSql(QStringLiteral("DROP TABLE Status;"));
  bool atRest = false;
  // The callback runs while the message is up. atRest starts as false, so the test also fails if
  // the callback is never reached.
  env.boxes.queue(platform::mb::kOk, [&] { atRest = ProgressBarAtRestOnScreen(); });
  Choose(frm_stat::kLending);
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Fehler in der Statistik"));
  EXPECT_TRUE(atRest);
  // The bar must be at rest after the message has closed too: nothing may start it again.
  EXPECT_TRUE(ProgressBarAtRestOnScreen());
}

}  // namespace
