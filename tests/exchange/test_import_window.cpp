// The import window: as it opens from the main window, the open dialog and
// the import folder, the frame caption by what was read, the cycle window,
// a list file with its details file, keys, and the commands that wait
// while an import runs.

#include "core/sqlexec.h"
#include "core/sysmenu.h"
#include "cycles/frm_zyklus.h"
#include "import_fixture.h"
#include "keyinput.h"
#include "platform/events.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>

namespace {

// Heads the list's half in both the report and the error box when a details file is read along.
// Its absence shows that a file was read alone.
const QString kDataSeparator = QStringLiteral("------------------------- Daten -------------------------");
// Heads the second half of both boxes, which belongs to the details file.
const QString kDetailsSeparator = QStringLiteral("------------------------ Details ------------------------");

// Offers two roads to the import: InWindow() goes through the menu command and a real modal
// window, while the fixture's Import() serves the tests that look at results. Import files are
// written below "in" in the temporary folder.
class ImportWindowTest : public ImportTest {
 protected:
  // Opens the window through the main window's command; work runs inside it.
  void InWindow(const std::function<void(frm_import*)>& work) {
    const int before = modal.shownCount();
    modal.queue([work](QDialog* d) { work(static_cast<frm_import*>(d)); });
    win()->mnu_import_Click();
    // Fails when the command opened no window, as the expectations inside work would then have
    // been skipped without a sign.
    ASSERT_EQ(modal.shownCount(), before + 1);
  }
  // Writes a list file with the entries 30 and 7 and, if asked, a details file for entry 30 beside
  // it. In insert-only mode 30 goes in and 7 is refused, so one pair gives both a report and an
  // error. Just the list's path is returned, because the import has to find the details file by
  // its name.
  QString ListPair(const QString& name, bool withDetails) {
    const QString list = WriteFile(name + ".dat", ExchangeKind::List, {ListRecord(30, "A", "T"), ListRecord(7, "B", "U")});
    if (withDetails) {
      QStringList details{"30", "1961-09-08", "Untertitel"};
      // Fills the record up to 18 values, the last 15 of them empty.
      for (int i = 0; i < 15; ++i) details << QString();
      WriteFile(name + "_Details.dat", ExchangeKind::Details, {details});
    }
    return list;
  }
  // Delivered at once, before the next line of the test. For a key in the middle of an import the
  // event is posted instead, see EscClosesOnlyWhileNoImportRuns.
  static void Esc(QWidget* w) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
  }
};

TEST_F(ImportWindowTest, WindowAsItOpens) {
  bool silent = false;
  InWindow([&](frm_import* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Daten Import"));
    EXPECT_EQ(w->frm_options->title(), QStringLiteral("Einstellungen für die Heftromane Liste"));
    EXPECT_TRUE(w->chk_mitDetails->isChecked());
    EXPECT_EQ(w->chk_mitDetails->text(), QStringLiteral("mit Detailinfo (falls vorhanden)"));
    EXPECT_EQ(w->lbl_einstellungen->text(), QStringLiteral("Eintrage überschreiben:"));
    ASSERT_EQ(w->cmb_whatlist->count(), 3);
    EXPECT_EQ(w->cmb_whatlist->itemText(0), QStringLiteral("Nein, keine (INS)"));
    EXPECT_EQ(w->cmb_whatlist->itemText(1), QStringLiteral("Alle Spalten (UPD)"));
    EXPECT_EQ(w->cmb_whatlist->itemText(2), QStringLiteral("Nur Importierte (UPD)"));
    EXPECT_EQ(w->cmb_whatlist->currentIndex(), 0);
    EXPECT_EQ(w->frm_bericht->title(), QStringLiteral("Bericht"));
    EXPECT_EQ(w->frm_fehler->title(), QStringLiteral("Fehlerliste"));
    EXPECT_TRUE(w->txt_bericht->text().isEmpty());
    EXPECT_TRUE(w->btn_choose->isDefault());
    EXPECT_EQ(w->focusWidget(), w->btn_choose);
    EXPECT_TRUE(w->btn_webupdate->isEnabled());
    EXPECT_EQ(w->ImportFolder, env.dataFolder() + QStringLiteral("/import"));
    EXPECT_FALSE(HasSizeMenuItem(w));
    EXPECT_EQ(w->txt_bericht->font().family(), QStringLiteral("Liberation Mono"));
    // Taken while the window is open, because that is the time for which the silent mode is
    // expected.
    silent = ExecSqlIsSilent();
    w->btn_verlassen->click();
  });
  EXPECT_TRUE(silent);
  // Opening and closing the window must leave the list as the current grid.
  EXPECT_EQ(g_CurrentGrid, list());

  // The web import is offered for the series' novels only.
  g_ListKind = QStringLiteral("Taschenbücher");
  frm_import other(win());
  other.Form_Load();
  EXPECT_FALSE(other.btn_webupdate->isEnabled());
  EXPECT_EQ(other.frm_options->title(), QStringLiteral("Einstellungen für die Taschenbücher Liste"));
}

TEST_F(ImportWindowTest, CancellingTheDialogImportsNothing) {
  InWindow([&](frm_import* w) {
    // Moves the focus off the button, so that finding it there after the cancel means the window
    // has set it.
    w->chk_mitDetails->setFocus();
    files.queueCancel();
    w->btn_choose->click();
    EXPECT_EQ(w->txt_fehler->text(), QStringLiteral("Keine Fehler."));
    EXPECT_EQ(w->txt_bericht->text(), QStringLiteral("Keine Import Datei ausgewählt."));
    EXPECT_EQ(w->focusWidget(), w->btn_choose);
    // Nothing was read, so the caption names no kind of data.
    EXPECT_EQ(w->frm_bericht->title(), QStringLiteral("Bericht"));
    ASSERT_EQ(files.shown().size(), 1u);
    EXPECT_EQ(files.shown()[0].title, QStringLiteral("Bitte Import Datei auswählen ..."));
    EXPECT_EQ(files.shown()[0].filter, QStringLiteral("Velmora-Importdatei (*.dat)|*.dat"));
    EXPECT_EQ(files.shown()[0].initDir, env.dataFolder() + QStringLiteral("/import"));
    w->close();
  });
}

TEST_F(ImportWindowTest, ImportFolderFollowsTheChoice) {
  const QString path = ListPair(QStringLiteral("Liste"), false);
  const QString folder = env.temp.file(QStringLiteral("in"));
  InWindow([&](frm_import* w) {
    // The list file has no details file here, so the box is taken off to keep a missing file out
    // of the test.
    w->chk_mitDetails->setChecked(false);
    files.queue(path);
    w->btn_choose->click();
    EXPECT_EQ(w->ImportFolder, folder);
    // The cancelled dialog serves to show where it starts: in the folder of the file chosen
    // before.
    files.queueCancel();
    w->btn_choose->click();
    EXPECT_EQ(files.shown().back().initDir, folder);
    w->btn_impdir->click();
    w->close();
  });
  EXPECT_EQ(shell.opened(), QStringList{folder});
  // A new opening starts in the data folder's import folder again.
  InWindow([&](frm_import* w) {
    EXPECT_EQ(w->ImportFolder, env.dataFolder() + QStringLiteral("/import"));
    w->close();
  });
}

// The frame names what was read and the boxes show the job's report; only
// a list file takes the list grid out of use while it runs. A refused
// file, and cycles without their database, leave the caption as it was.
TEST_F(ImportWindowTest, FrameNamesWhatWasRead) {
  // Three values are enough for a details record: the case below expects this short one to be
  // imported.
  const QStringList details{"30", "1961-09-08", "U"};
  // Kept in a variable because the same file is imported again at the end, without the database.
  const QString cycles = WriteFile("Z.dat", ExchangeKind::Cycles, {{"III", "100", "149", "1", "2", "Drei", ""}});
  const QString one = QStringLiteral("Es wurde 1 Datensatz in die Datenbank importiert.");
  const struct {
    const char* name;
    QString path;
    const char* caption;
    QString report;  // its start
    bool gridInUse;  // while the records are read
  } cases[] = {
      {"a list file", WriteFile("L.dat", ExchangeKind::List, {ListRecord(30, "A", "T")}),
       "Bericht über Perry Rhodan Heftromane Import", one, false},
      {"a details file", WriteFile("D.dat", ExchangeKind::Details, {details}),
       "Bericht über Perry Rhodan Detaildaten Import", one, true},
      {"a cycle file", cycles, "Bericht über Perry Rhodan Zyklen Import", one, true},
      {"a refused file", env.temp.write(QStringLiteral("in/K.dat"), "kein Kopf\r\n"), "Bericht",
       QStringLiteral("Keine Import Datei ausgewählt."), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both start as true and hold what the last processing of events saw. If a refused file never
    // gets that far, true stands, which is what its row expects.
    bool enabled = true, redraw = true;
    platform::ProcessEventsTestHook events([&](int) {
      enabled = list()->enabled();
      redraw = list()->redraw();
    });
    Import(c.path, frm_import::kInsertOnly);
    EXPECT_EQ(importer->frm_bericht->title(), QString::fromUtf8(c.caption));
    EXPECT_TRUE(Report().startsWith(c.report)) << Report().toStdString();
    EXPECT_EQ(enabled, c.gridInUse);
    EXPECT_EQ(redraw, c.gridInUse);
    // Whatever was read, the grid must be usable again afterwards.
    EXPECT_TRUE(list()->enabled());
  }
  // Dropping the cycle database comes after the loop, because the cycle file in the table needs
  // it. The file itself is valid, so the failure here is due to the database alone.
  g_CycleDb.reset();
  Import(cycles, frm_import::kInsertOnly);
  EXPECT_EQ(Report(), QStringLiteral("Es wurden keine Zyklus Daten importiert."));
  EXPECT_EQ(Errors(), QStringLiteral("Die Zyklen Datenbank konnte nicht geöffnet werden."));
  EXPECT_EQ(importer->frm_bericht->title(), QStringLiteral("Bericht"));
}

TEST_F(ImportWindowTest, OpenCycleWindowClosesBeforeTheImport) {
  win()->mnu_zyklus_Click();
  // Makes sure the window was there, as the check for its absence after the import would otherwise
  // prove nothing.
  ASSERT_TRUE(frm_zyklus::Instance());
  Import(WriteFile("Z.dat", ExchangeKind::Cycles, {{"III", "100", "149", "1", "2", "Drei", ""}}), frm_import::kInsertOnly);
  EXPECT_FALSE(frm_zyklus::Instance());
  // A list import leaves it alone.
  win()->mnu_zyklus_Click();
  Import(WriteFile("L.dat", ExchangeKind::List, {ListRecord(30, "A", "T")}), frm_import::kInsertOnly);
  EXPECT_TRUE(frm_zyklus::Instance());
}

TEST_F(ImportWindowTest, ListFileWithItsDetailsFile) {
  Import(ListPair(QStringLiteral("X"), true), frm_import::kInsertOnly, true);
  EXPECT_EQ(importer->frm_bericht->title(), QStringLiteral("Bericht über Perry Rhodan Heftromane + Details Import"));
  // Split into lines so that the separator and the count can be checked at their exact places.
  const QStringList report = Report().split(QStringLiteral("\r\n"));
  EXPECT_EQ(report[0], kDataSeparator);
  EXPECT_EQ(report[1], QStringLiteral("Es wurde 1 Datensatz in die Datenbank importiert."));
  // The details half follows after one empty line and has its own count and table. Its record
  // number starts again at 1.
  EXPECT_TRUE(Report().contains(QStringLiteral("\r\n\r\n") + kDetailsSeparator +
                                QStringLiteral("\r\nEs wurde 1 Datensatz in die Datenbank importiert.\r\n\r\n"
                                               "DaZe Nr    Ersterscheinung Untertitel\r\n"
                                               "1    30    1961-09-08      Untertitel")))
      << Report().toStdString();
  // The error in the data half is entry 7. It must not spill over into the details half, which
  // ends without errors.
  EXPECT_TRUE(Errors().startsWith(kDataSeparator + QStringLiteral("\r\n1 Datensatz konnte nicht importiert werden.")));
  EXPECT_TRUE(Errors().endsWith(kDetailsSeparator + QStringLiteral("\r\nEs sind keine Fehler aufgetreten.")));
  EXPECT_EQ(Stored(QStringLiteral("SELECT Untertitel FROM Details WHERE Nr=30;")), QStringLiteral("Untertitel"));
}

TEST_F(ImportWindowTest, MissingDetailsFileIsReportedInItsHalf) {
  const QString path = ListPair(QStringLiteral("Y"), false);
  // The details are asked for although ListPair() wrote none.
  Import(path, frm_import::kInsertOnly, true);
  // Just the second half says that nothing was chosen, and the error box names the path that was
  // tried, built from the list's name: Y.dat gives Y_Details.dat.
  EXPECT_TRUE(Report().endsWith(kDetailsSeparator + QStringLiteral("\r\nKeine Import Datei ausgewählt.")));
  EXPECT_TRUE(Errors().endsWith(kDetailsSeparator + QStringLiteral("\r\n") + env.temp.file(QStringLiteral("in/Y_Details.dat")) +
                                QStringLiteral(" ist keine gültige Importdatei.")));
}

// A list file not named ".dat": its details file by the rule of ".dat" names
// (the last four characters replaced) when there is one, else the one the
// export writes beside it (the whole name followed by "_Details.dat").
TEST_F(ImportWindowTest, DetailsFileOfAListFileNotNamedDat) {
  // The subtitle tells the candidates apart: the one stored for entry 30 afterwards shows which
  // file was read.
  auto details = [this](const char* name, const char* subtitle) {
    QStringList values{"30", "1961-09-08", QString::fromUtf8(subtitle)};
    for (int i = 0; i < 15; ++i) values << QString();
    return WriteFile(QString::fromUtf8(name), ExchangeKind::Details, {values});
  };
  const QString list = WriteFile("Liste.csv", ExchangeKind::List, {ListRecord(30, "A", "T")});
  const QString exported = details("Liste.csv_Details.dat", "Exportiert");
  // Overwriting is needed since entry 30 is imported twice: with insert-only the second round
  // would be refused and the old subtitle would stay.
  Import(list, frm_import::kUpdateAll, true);
  EXPECT_EQ(importer->frm_bericht->title(), QStringLiteral("Bericht über Perry Rhodan Heftromane + Details Import"));
  // After a pair the dialog object holds the path of the details file, the last one read.
  EXPECT_EQ(importer->cdl_import.fileName(), exported);
  EXPECT_EQ(Stored(QStringLiteral("SELECT Untertitel FROM Details WHERE Nr=30;")), QStringLiteral("Exportiert"));

  // Now both candidates exist. "Liste.csv" without its last four characters gives
  // "Liste_Details.dat", and that name wins over "Liste.csv_Details.dat".
  const QString byRule = details("Liste_Details.dat", "Nach Regel");
  Import(list, frm_import::kUpdateAll, true);
  EXPECT_EQ(importer->cdl_import.fileName(), byRule);
  EXPECT_EQ(Stored(QStringLiteral("SELECT Untertitel FROM Details WHERE Nr=30;")), QStringLiteral("Nach Regel"));
}

TEST_F(ImportWindowTest, OnlyAListFileBringsItsDetailsFileAlong) {
  const struct {
    const char* name;
    ExchangeKind kind;
    bool ticked;
  } cases[] = {
      {"a cycle file", ExchangeKind::Cycles, true},
      {"a details file", ExchangeKind::Details, true},
      {"a list file, box not ticked", ExchangeKind::List, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A record that suits the kind of the file, so that the main file itself is no reason for the
    // details file to be left out.
    const QStringList record = c.kind == ExchangeKind::List ? ListRecord(40, "A", "T")
                               : c.kind == ExchangeKind::Cycles
                                   ? QStringList{"XX", "1", "2", "3", "4", "N", ""}
                                   : QStringList{"40", "1961-09-08", "U"};
    const QString path = WriteFile("Z.dat", c.kind, {record});
    // A details file that would be read if the rule were otherwise.
    WriteFile("Z_Details.dat", ExchangeKind::Details, {{"41", "1961-09-08", "U"}});
    Import(path, frm_import::kUpdateAll, c.ticked);
    EXPECT_FALSE(Report().contains(kDataSeparator));
    // Entry 41 occurs in the file beside it and not in the main file, so a count of 0 means the
    // details file was not read.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Details WHERE Nr=41;")), 0);
  }
  // A refused file after a list import in the same opening.
  Import(ListPair(QStringLiteral("L"), true), frm_import::kInsertOnly, true);
  // The next file goes to the same importer through btn_choose_Click() instead of Import(), so
  // that anything remembered from the list import before would take effect.
  files.queue(env.temp.write(QStringLiteral("in/K.dat"), "kein Kopf\r\n"));
  // This details file has a proper heading, so it could be read if the refused main file did not
  // stop the import.
  env.temp.write(QStringLiteral("in/K_Details.dat"), "[Perry Rhodan Details]\r\n\"41\";\"\";\"U\";\r\n");
  importer->btn_choose_Click();
  EXPECT_EQ(Report(), QStringLiteral("Keine Import Datei ausgewählt."));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Details WHERE Nr=41;")), 0);
}

TEST_F(ImportWindowTest, EscClosesOnlyWhileNoImportRuns) {
  bool stillOpen = false, closed = false;
  const QString path = ListPair(QStringLiteral("E"), true);
  InWindow([&](frm_import* w) {
    // Esc during the list file ends it there; its details file is read all the same.
    platform::ProcessEventsTestHook events([&](int call) {
      // Posted rather than sent, so the key arrives through the event queue while the import is
      // running. Qt takes over the event and deletes it, which is why it is created with new.
      if (call == 1) QCoreApplication::postEvent(w->txt_fehler, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    files.queue(path);
    w->btn_choose->click();
    stillOpen = w->isVisible();
    // The details half was still read after the list half had been ended.
    EXPECT_TRUE(w->txt_bericht->text().contains(QStringLiteral("1    30    1961-09-08")));
    // Entry 7 is the second record of the list. Had the import gone on to it, its refusal would be
    // in the error box.
    EXPECT_FALSE(w->txt_fehler->text().contains(QStringLiteral("DB-InsUpd 2    7")));
    // Idle, Esc closes the window.
    Esc(w->txt_bericht);
    closed = !w->isVisible();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(closed);
}

// While an import runs the other commands wait: no second import starts,
// the window does not close, and the mode stays as it was.
TEST_F(ImportWindowTest, CommandsWaitWhileAnImportRuns) {
  const QString path = ListPair(QStringLiteral("R"), false);
  // The defaults are the opposite of what is expected below, so the test fails if the hook never
  // runs.
  struct Seen {
    bool chooseEnabled = true, closeEnabled = true, modeEnabled = true, visibleAfterClose = false;
    int dialogs = 0;
  } seen;
  InWindow([&](frm_import* w) {
    w->chk_mitDetails->setChecked(false);
    platform::ProcessEventsTestHook events([&](int call) {
      // Acts once. Later calls must not overwrite what the first one saw.
      if (call != 1) return;
      seen.chooseEnabled = w->btn_choose->isEnabled();
      seen.closeEnabled = w->btn_verlassen->isEnabled();
      seen.modeEnabled = w->cmb_whatlist->isEnabled();
      // The handlers are called directly because click() does nothing on a disabled button. This
      // way their own check for a running import is put to the test.
      w->btn_choose_Click();
      w->btn_verlassen_Click();
      w->close();
      // In Qt, Esc in a dialog ends in reject(), so this road has to be barred as well as close().
      w->reject();
      seen.visibleAfterClose = w->isVisible();
      // One dialog, the one that started this import: a second choice would have added another.
      seen.dialogs = int(files.shown().size());
    });
    files.queue(path);
    w->btn_choose->click();
    // With the import over, the commands are available again and the window has stayed open.
    EXPECT_TRUE(w->btn_choose->isEnabled());
    EXPECT_TRUE(w->cmb_whatlist->isEnabled());
    EXPECT_TRUE(w->isVisible());
    w->close();
  });
  EXPECT_FALSE(seen.chooseEnabled);
  EXPECT_FALSE(seen.closeEnabled);
  EXPECT_FALSE(seen.modeEnabled);
  EXPECT_TRUE(seen.visibleAfterClose);
  EXPECT_EQ(seen.dialogs, 1);
}

TEST_F(ImportWindowTest, EnterChoosesAFileAndTypingChangesNoReport) {
  InWindow([&](frm_import* w) {
    // Enter on the check box reaches the default button and so opens the dialog, which needs an
    // answer ready.
    files.queueCancel();
    KeyTo(w->chk_mitDetails, Qt::Key_Return);
    EXPECT_EQ(files.shown().size(), 1u);
    TypeInto(w->txt_bericht, QStringLiteral("xy\b"));
    KeyTo(w->txt_bericht, Qt::Key_Delete);
    // First the text the box holds, then, after pending events, the text it displays.
    EXPECT_EQ(w->txt_bericht->text(), QStringLiteral("Keine Import Datei ausgewählt."));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->txt_bericht->toPlainText(), QStringLiteral("Keine Import Datei ausgewählt."));
    w->close();
  });
}

TEST_F(ImportWindowTest, EscWithAnOpenListClosesOnlyTheList) {
  bool closed = false;
  InWindow([&](frm_import* w) {
    // With the list dropped down the key belongs to the list, so the window has to survive it and
    // the mode must not change.
    EXPECT_TRUE(EscClosesOnlyTheList(w->cmb_whatlist));
    EXPECT_EQ(w->cmb_whatlist->currentIndex(), 0);
    // The second Esc finds no open list and closes the window.
    KeyToWindow(w, Qt::Key_Escape);
    closed = !w->isVisible();
  });
  EXPECT_TRUE(closed);
}

}  // namespace
