// The export window: as it opens from the main window, the choice of the
// format and the save dialog, cancelling, the export folder, keys, and what
// the window and the main window show while and after an export runs.

#include "core/status.h"
#include "core/sysmenu.h"
#include "export_fixture.h"
#include "keyinput.h"
#include "listgrids/listgrids.h"
#include "platform/ansitextfile.h"
#include "platform/events.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

namespace {

// Drives the window through the real menu command. The command is modal, so the queued work has
// run to its end when InWindow() returns, and variables it captured by reference can be checked
// afterwards.
class ExportWindowTest : public ExportTest {
 protected:
  // Opens the window through the main window's command; work runs inside it.
  void InWindow(const std::function<void(frm_export*)>& work) {
    const int before = modal.shownCount();
    modal.queue([work](QDialog* d) { work(static_cast<frm_export*>(d)); });
    win()->mnu_export_Click();
    // Without this check a window that never opened would go unnoticed: the expectations inside
    // work would simply not run.
    ASSERT_EQ(modal.shownCount(), before + 1);
  }
  // sendEvent() delivers the key before it returns, so a test can look at the window's state on
  // the next line. The event may therefore live on the stack.
  static void Esc(QWidget* w) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
  }
  QString Status() const { return win()->sbar_stat->text(kPanelStatus); }
};

TEST_F(ExportWindowTest, WindowAsItOpens) {
  InWindow([&](frm_export* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Einträge exportieren"));
    EXPECT_EQ(w->frm_detail->title(), QStringLiteral("Datenumfang"));
    EXPECT_EQ(w->frm_format->title(), QStringLiteral("Format"));
    EXPECT_EQ(w->frm_result->title(), QStringLiteral("Export Ergebnis"));
    const struct {
      QCheckBox* box;
      const char* caption;
      bool ticked;
    } boxes[] = {
        {w->chk_details, "mit Detailinfo", false},
        {w->chk_gelesen, "mit Spalte GE (gelesen)", true},
        {w->chk_zyklus, "leere(r) Zyklus/Auflage als '-'", true},
        {w->chk_csv, "CSV (Ex/Import Liste)", true},
        {w->chk_text, "TEXT (ASCII Liste)", false},
        {w->chk_html, "HTML (I-Web Liste)", false},
    };
    for (const auto& b : boxes) {
      EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
      EXPECT_EQ(b.box->isChecked(), b.ticked) << b.caption;
    }
    EXPECT_EQ(w->chk_details->parentWidget(), w->frm_detail);
    EXPECT_EQ(w->chk_html->parentWidget(), w->frm_format);
    EXPECT_EQ(w->btn_choose->text(), QStringLiteral("&Datei auswählen ..."));
    EXPECT_EQ(w->btn_expdir->text(), QStringLiteral("&Verzeichnis Öffnen"));
    EXPECT_EQ(w->btn_ok->text(), QStringLiteral("&Schließen"));
    EXPECT_TRUE(w->btn_choose->isDefault());
    EXPECT_EQ(w->focusWidget(), w->btn_choose);
    EXPECT_TRUE(w->txt_result->text().isEmpty());
    EXPECT_EQ(w->txt_result->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(w->ExportFolder, env.dataFolder() + QStringLiteral("/export"));
    // Nineteen captions have the indexes 0 to 18. One from the middle and the last one are
    // checked, so a caption lost or moved in between shows.
    ASSERT_EQ(w->StatusCaptions.size(), 19);
    EXPECT_EQ(w->StatusCaptions[4], QStringLiteral("Kaufpreis [EUR]"));
    EXPECT_EQ(w->StatusCaptions[18], QStringLiteral("Kritik"));
    // Unlike the other dialogs it keeps its Size command.
    EXPECT_TRUE(HasSizeMenuItem(w));
    // The hint combines the minimize and the maximize bit, so either of them alone would fail
    // here.
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinMaxButtonsHint);
    w->btn_ok->click();
  });
  EXPECT_EQ(modal.captions().last(), QStringLiteral("Einträge exportieren"));

  // The toolbar's button takes the same road.
  modal.queue([](QDialog* d) { d->close(); });
  ToolbarButton(QStringLiteral("export"))->trigger();
  // One caption comes from InWindow() above, the second from the toolbar.
  EXPECT_EQ(modal.captions().size(), 2);
  EXPECT_EQ(modal.captions().last(), QStringLiteral("Einträge exportieren"));
}

TEST_F(ExportWindowTest, NoFormatTickedAsksForOne) {
  InWindow([&](frm_export* w) {
    // CSV is the one format ticked on opening, so taking it off leaves none.
    w->chk_csv->setChecked(false);
    w->btn_choose->click();
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Bitte Export-Format auswählen.\r\n\r\n(CSV | TEXT | HTML)"));
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Fehlendes Export-Format"));
    EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkOnly | platform::mb::kCritical);
    // The focus lands on the first format box, where the user can make up for the missing choice.
    EXPECT_EQ(w->focusWidget(), w->chk_csv);
    w->close();
  });
  // The format is checked before the save dialog, so no dialog may have been shown.
  EXPECT_TRUE(files.shown().empty());
  EXPECT_TRUE(OutFiles().isEmpty());
}

// The first ticked format names the dialog's files; cancelling exports nothing.
TEST_F(ExportWindowTest, FirstTickedFormatSetsTheDialogAndCancelExportsNothing) {
  // From row to row the leading format drops out and the next one takes over: with CSV off and
  // TEXT and HTML on, the dialog asks for *.txt.
  const struct {
    bool csv, text, html;
    const char* filter;
    const char* extension;
  } cases[] = {
      {true, true, true, "Velmora-Exportdatei (*.dat)|*.dat", ".dat"},
      {false, true, true, "Velmora-Exportdatei (*.txt)|*.txt", ".txt"},
      {false, false, true, "Velmora-Exportdatei (*.html)|*.html", ".html"},
  };
  // A marker text: if it is still there at the end, none of the cancelled rounds has touched the
  // status bar.
  SetStatus(kPanelStatus, QStringLiteral("vorher"));
  InWindow([&](frm_export* w) {
    for (const auto& c : cases) {
      w->chk_csv->setChecked(c.csv);
      w->chk_text->setChecked(c.text);
      w->chk_html->setChecked(c.html);
      // The focus is moved away first, since click() does not move it. The check for btn_choose
      // below then proves that the window puts it back.
      w->chk_details->setFocus();
      // Each click uses up one queued answer, so the cancel is queued anew in every round.
      files.queueCancel();
      w->btn_choose->click();
      const platform::ShownFileDialog& shown = files.shown().back();
      EXPECT_TRUE(shown.save);
      EXPECT_EQ(shown.filter, QString::fromLatin1(c.filter));
      EXPECT_EQ(shown.defaultExt, QString::fromLatin1(c.extension));
      EXPECT_EQ(shown.title, QStringLiteral("Bitte Export Datei angeben ..."));
      EXPECT_EQ(shown.initDir, env.dataFolder() + QStringLiteral("/export"));
      // The flags are compared as a whole, so an additional flag fails just as a missing one does.
      EXPECT_EQ(w->cdl_export.flags(), platform::fd::kOverwritePrompt | platform::fd::kHideReadOnly |
                                           platform::fd::kNoChangeDir);
      EXPECT_EQ(w->txt_result->text(), QStringLiteral("Keine Export Datei ausgewählt."));
      EXPECT_EQ(w->focusWidget(), w->btn_choose);
    }
    w->close();
  });
  // One dialog for each of the three rows.
  EXPECT_EQ(files.shown().size(), 3u);
  EXPECT_EQ(Status(), QStringLiteral("vorher"));
  EXPECT_TRUE(QDir(env.dataFolder() + QStringLiteral("/export")).isEmpty());
}

TEST_F(ExportWindowTest, ExportFolderFollowsTheChosenFile) {
  InWindow([&](frm_export* w) {
    // Clicked before a file is chosen and again at the end. The list of opened folders below must
    // hold the default folder first and the chosen one second.
    w->btn_expdir->click();
    files.queue(Out(QStringLiteral("Liste.dat")));
    w->btn_choose->click();
    // After a choice the folder ends in a slash, unlike the default folder, which has none.
    // ExportPath() below has to give a correct path from it.
    EXPECT_EQ(w->ExportFolder, env.temp.file(QStringLiteral("out")) + QLatin1Char('/'));
    EXPECT_EQ(w->ExportBaseName, QStringLiteral("Liste"));
    EXPECT_EQ(w->DetailFolderName, QStringLiteral("Liste_Details/"));
    EXPECT_EQ(w->ExportPath(QStringLiteral(".txt")), Out(QStringLiteral("Liste.txt")));
    // Cancelling keeps the folder of the earlier choice, and the dialog already starts there.
    files.queueCancel();
    w->btn_choose->click();
    EXPECT_EQ(files.shown().back().initDir, env.temp.file(QStringLiteral("out")) + QLatin1Char('/'));
    w->btn_expdir->click();
    w->close();
  });
  EXPECT_EQ(shell.opened(), (QStringList{env.dataFolder() + QStringLiteral("/export"),
                                         env.temp.file(QStringLiteral("out")) + QLatin1Char('/')}));
  // A new opening starts again from the defaults and the export folder.
  InWindow([&](frm_export* w) {
    EXPECT_EQ(w->ExportFolder, env.dataFolder() + QStringLiteral("/export"));
    EXPECT_TRUE(w->chk_csv->isChecked());
    EXPECT_FALSE(w->chk_details->isChecked());
    w->close();
  });
}

TEST_F(ExportWindowTest, EscClosesOnlyWhileNoExportRuns) {
  // These are filled while the window is open and checked after it has closed. The three flags
  // start as false, so a hook that never ran fails the test.
  bool openDuringRun = false;
  bool disabledDuringRun = false;
  int maximum = 0;
  bool stillOpen = false;
  InWindow([&](frm_export* w) {
    w->chk_details->setChecked(true);
    // The hook gets control while the export processes its events, which is the one chance to act
    // on the window in the middle of a run.
    platform::ProcessEventsTestHook events([&](int call) {
      // The hook stays in place for the rest of this block, so it acts on the first call and lets
      // later ones pass.
      if (call != 1) return;
      // Three ways out are tried in turn: the key, the close button and close() itself. None of
      // them may end the window while ExportRunning is set.
      Esc(w->btn_choose);
      w->btn_ok->click();
      w->close();
      openDuringRun = w->isVisible() && w->ExportRunning;
      // In Qt a disabled window disables its children too, so the button reports itself disabled
      // along with the window.
      disabledDuringRun = !w->isEnabled() && !w->btn_choose->isEnabled();
      maximum = win()->pbar_load->maximum();
    });
    files.queue(Out(QStringLiteral("Liste.dat")));
    w->btn_choose->click();
    stillOpen = w->isVisible();
    EXPECT_FALSE(w->ExportRunning);
    EXPECT_TRUE(w->isEnabled());
    // After a run the focus goes to the close button, not back to the choice of a file.
    EXPECT_EQ(w->focusWidget(), w->btn_ok);
    EXPECT_TRUE(w->txt_result->text().startsWith(QStringLiteral("Es wurden 5/3 Einträge exportiert.")));
    // Typing into the result changes nothing.
    const QString before = w->txt_result->text();
    // Pending events are handled first, so that the text on display has settled before it is
    // remembered. The same is done after the typing, in case a change is undone with a delay.
    QCoreApplication::processEvents();
    const QString shown = w->txt_result->toPlainText();
    TypeInto(w->txt_result, QStringLiteral("xy"));
    KeyTo(w->txt_result, Qt::Key_Backspace, QStringLiteral("\b"));
    QCoreApplication::processEvents();
    // The text the box holds and the text it displays are compared separately, as one could change
    // without the other.
    EXPECT_EQ(w->txt_result->text(), before);
    EXPECT_EQ(w->txt_result->toPlainText(), shown);
    // The same key as during the run, now with no export going on, closes the window.
    Esc(w->txt_result);
    EXPECT_FALSE(w->isVisible());
  });
  EXPECT_TRUE(openDuringRun);
  EXPECT_TRUE(disabledDuringRun);
  EXPECT_TRUE(stillOpen);
  // Five entries with the list and its details make a maximum of 10, two steps for each entry.
  EXPECT_EQ(maximum, 2 * 5);
  EXPECT_EQ(Status(), QStringLiteral("Fertig und Bereit."));
  // The progress bar goes away some time after the export, so its end is awaited before it is
  // checked.
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
  EXPECT_EQ(win()->pbar_load->value(), 0);
}

// Inside the window the export's own text stands; once the window has
// closed, the text the list shown calls for.
TEST_F(ExportWindowTest, ClosedWindowLeavesTheReadyTextOfTheListShown) {
  // The unfiltered case has to come first: the loop sets the filter for the second one and does
  // not take it off.
  const struct {
    bool filter;
    const char* after;
  } cases[] = {{false, "Fertig und Bereit."}, {true, "Fertig und Bereit [Filter ist AKTIV]."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    if (c.filter) FilterNumbersAbove(5);
    QString inside;
    InWindow([&](frm_export* w) {
      files.queue(Out(QStringLiteral("Liste.dat")));
      w->btn_choose->click();
      // Read before close(), because closing is what puts the list's own text in place. With the
      // filter on, the two texts differ.
      inside = Status();
      w->close();
    });
    EXPECT_EQ(inside, QStringLiteral("Fertig und Bereit."));
    EXPECT_EQ(Status(), QString::fromUtf8(c.after));
  }
}

// Each box reaches the export, and the result box shows its report: every
// format with details, and text and HTML without the read column and the
// dashes, as the golden files hold them.
TEST_F(ExportWindowTest, TickedBoxesMakeTheGoldenFiles) {
  // The opposite of All() where it matters: no CSV, no details, no read column, no dashes.
  Options plain;
  plain.csv = false;
  plain.text = plain.html = true;
  plain.read = plain.dashes = false;
  const struct {
    Options options;
    const char* chosen;
    QStringList files;
    // The sizes follow another order than the names: the text details are named before the HTML
    // file but their size comes last. Changing a golden file means changing its size here.
    QString sizes;
  } cases[] = {
      {All(),
       "Liste.dat",
       {"Liste.dat", "Liste_Details.dat", "Liste.txt", "Liste_Details.txt", "Liste.html", "Liste_Details/3.html",
        "Liste_Details/12.html", "Liste_Details/105.html"},
       " 281 Bytes (CSV)\r\n 716 Bytes (CSV Details)\r\n 1004 Bytes (Text)\r\n 3232 Bytes (Html)\r\n 2044 Bytes "
       "(Text Details)"},
      {plain, "Ohne.txt", {"Ohne.txt", "Ohne.html"}, " 964 Bytes (Text)\r\n 2447 Bytes (Html)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    Export(QString::fromLatin1(c.chosen), c.options);
    // Compared byte by byte, so encoding and line ends count as well as the text.
    for (const QString& name : c.files) EXPECT_EQ(OutBytes(name), Golden(name)) << name.toStdString();
    QString names;
    // The result names the files of the formats, not the detail pages.
    for (const QString& name : c.files)
      if (!name.contains('/')) names += ' ' + Out(name) + "\r\n";
    // arg() is applied to the literal before the names are added, so a percent sign in a path
    // cannot be taken for a placeholder.
    EXPECT_EQ(Result(), QStringLiteral("Es wurden 5/%1 Einträge exportiert.\r\nVerwendete Dateinamen:\r\n")
                                .arg(c.options.details ? 3 : 0) +
                            names + "Erzeugte Dateigrößen:\r\n" + c.sizes);
    EXPECT_EQ(exporter->ExportDetailCount, c.options.details ? 3 : 0);
  }
  // The read column and the dashes each by their own box.
  Options readNoDashes = plain;
  // The dashes stay off while the read column comes back, which shows that the two boxes do not
  // depend on each other.
  readNoDashes.read = true;
  Export(QStringLiteral("Lesen.txt"), readNoDashes);
  const QStringList lines = platform::ReadAnsiLines(Out("Lesen.txt")).value_or(QStringList());
  ASSERT_EQ(lines.size(), 2 + 5 + 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ZYKLUS GL   BEMERKUNG")));
  // Index 5 is the fourth row, after two heading lines: entry 20. Its number is right-aligned in
  // four places, the author fills 26, the title 50, and the empty cycle is nine blanks instead of
  // "- - -".
  EXPECT_EQ(lines[5], QStringLiteral("  20 ") + QStringLiteral("ärger").leftJustified(26) +
                          QStringLiteral("Letzter").leftJustified(50) + " 1 " + QString(9, ' ') + " Nein ");
  EXPECT_TRUE(env.boxes.shown().empty());
}

// An export without details after one with them counts none.
TEST_F(ExportWindowTest, EachExportCountsItsOwnDetails) {
  // Both exports run in one opening of the window, since a count carried over could only show
  // there: 3 first, then 0.
  InWindow([&](frm_export* w) {
    w->chk_details->setChecked(true);
    files.queue(Out(QStringLiteral("Mit.dat")));
    w->btn_choose->click();
    EXPECT_EQ(w->ExportDetailCount, 3);
    w->chk_details->setChecked(false);
    files.queue(Out(QStringLiteral("Ohne.dat")));
    w->btn_choose->click();
    // With a single file written, the heading above the names is in the singular.
    EXPECT_TRUE(w->txt_result->text().startsWith(QStringLiteral("Es wurden 5/0 Einträge exportiert.\r\n"
                                                                "Verwendeter Dateiname:\r\n")));
    w->close();
  });
}

}  // namespace
