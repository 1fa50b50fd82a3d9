// The cycle export writes what the cycle window's grid shows into the
// series' cycle file, reports the file's length, and the import window
// reads the file back.

#include "core/exchangefile.h"
#include "cycle_fixture.h"
#include "exchange/frm_import.h"
#include "platform/filedialog.h"
#include "platform/flexgrid.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>

namespace {

using namespace platform::mb;

class CycleExportTest : public CycleTest {
 protected:
  QString ExportFile() const { return env.dataFolder() + QStringLiteral("/export/Perry Rhodan-Zyklus.dat"); }
  // The export's result message.
  const platform::ShownMsgBox& Result() const { return env.boxes.shown().back(); }
};

TEST_F(CycleExportTest, WritesTheGridTrimmedAndReportsTheLength) {
  StartWithCycles(2);
  frm_zyklus* w = Open();
  grid()->setTextMatrix(1, 6, QStringLiteral("  Die Dritte Macht "));
  grid()->setTextMatrix(2, 6, QStringLiteral("Zitat \"x\";\"y\" Ende;"));
  grid()->setTextMatrix(2, 7, QStringLiteral("zwei\r\nZeilen"));
  w->zmnu_export->trigger();
  const QByteArray expected = "[Perry Rhodan Zyklen]\r\n"
                              "\"I\";\"0\";\"49\";\"3551\";\"3552\";\"Die Dritte Macht\";\"\";\r\n"
                              "\"II\";\"50\";\"99\";\"3552\";\"3553\";\"Zitat \"x\";\"y\" Ende;\";\"zwei  Zeilen\";\r\n";
  EXPECT_EQ(ReadBytes(ExportFile()), expected);
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(Result().title, QStringLiteral("Export Ergebnis"));
  EXPECT_EQ(Result().style, kOkOnly | kInformation);
  EXPECT_EQ(Result().text, QStringLiteral("Insgesamt 2 Einträge wurden in die Datei\r'") + ExportFile() +
                               QStringLiteral("'\rgesichert (%1 Bytes Dateilänge).").arg(expected.size()));

  // Again, with a row the editor added: the file is replaced.
  InEditor(true, [](frm_editzyk* e) {
    e->txt_bez->setText(QStringLiteral("   "));
    e->btn_ok->click();
  });
  env.boxes.clear();
  w->ExportCycles();
  const QByteArray again = ReadBytes(ExportFile());
  EXPECT_TRUE(again.startsWith(expected));
  EXPECT_TRUE(again.endsWith("\"III\";\"100\";\"149\";\"3553\";\"3553\";\"*** Keine ***\";\"zwei  Zeilen\";\r\n"));
  EXPECT_TRUE(Result().text.endsWith(QStringLiteral("gesichert (%1 Bytes Dateilänge).").arg(again.size())));
}

TEST_F(CycleExportTest, OneAndNoCycle) {
  StartWithCycles(1);
  frm_zyklus* w = Open();
  w->ExportCycles();
  EXPECT_TRUE(Result().text.startsWith(QStringLiteral("Ein Eintrag wurde in die Datei\r'")));
  frm_zyklus::UnloadWindow();

  g_CycleDb->execute(QStringLiteral("DELETE FROM ZyklusListe;"));
  w = Open();
  env.boxes.clear();
  w->ExportCycles();
  EXPECT_EQ(ReadBytes(ExportFile()), QByteArray("[Perry Rhodan Zyklen]\r\n"));
  EXPECT_TRUE(Result().text.startsWith(QStringLiteral("Insgesamt 0 Einträge wurden in die Datei\r'")));
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());
}

// The result is read with the progress bar at rest, and it stays so.
TEST_F(CycleExportTest, ResultShowsWithTheProgressBarAtRest) {
  StartWithCycles(3);
  frm_zyklus* w = Open();
  WaitForProgressEnd();
  bool atRest = false;
  env.boxes.queue(kOk, [&] { atRest = ProgressBarAtRestOnScreen(); });
  w->ExportCycles();
  EXPECT_TRUE(atRest);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ProgressBarAtRestOnScreen());
}

// A file that cannot be written is reported as such, never as saved.
TEST_F(CycleExportTest, FailedWriteIsReported) {
  StartWithCycles(2);
  frm_zyklus* w = Open();
  ASSERT_TRUE(QDir(env.dataFolder()).rmdir(QStringLiteral("export")));
  w->ExportCycles();
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(Result().style, kOkOnly | kCritical);
  EXPECT_EQ(Result().text, QStringLiteral("Die Zyklen konnten nicht in die Datei\r'") + env.dataFolder() +
                               QStringLiteral("/Export/Perry Rhodan-Zyklus.dat'\rgeschrieben werden."));
  EXPECT_FALSE(QFile::exists(env.dataFolder() + QStringLiteral("/Export/Perry Rhodan-Zyklus.dat")));
}

// The series name comes from the opened file: it names the file inside the
// export folder, as it names the cycle database inside "DBs".
TEST_F(CycleExportTest, TheSeriesNameNamesAFileInTheExportFolderOnly) {
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  {
    auto db = platform::Database::open(g_DataFolder + QStringLiteral("/DBs/Velmora.mdb"));
    db->execute(QStringLiteral("UPDATE KONFIGURATION SET SeriesName='../../fremd/Perry Rhodan';"));
  }
  const QString dbs = env.dataFolder() + QStringLiteral("/DBs/");
  ASSERT_TRUE(QFile::copy(dbs + QStringLiteral("Perry Rhodan Zyklus.mdb"),
                          dbs + QStringLiteral(".._.._fremd_Perry Rhodan Zyklus.mdb")));
  // Where the name would lead from the export folder.
  const QString outside = env.dataFolder() + QStringLiteral("/../fremd");
  ASSERT_TRUE(QDir().mkpath(outside));
  StartWithCycles(1);
  frm_zyklus* w = Open();
  ASSERT_TRUE(w);
  w->ExportCycles();

  const QString inside = env.dataFolder() + QStringLiteral("/export/.._.._fremd_Perry Rhodan-Zyklus.dat");
  EXPECT_TRUE(ReadBytes(inside).startsWith("[../../fremd/Perry Rhodan Zyklen]\r\n\"I\";"));
  EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList());
  EXPECT_EQ(Result().text, QStringLiteral("Ein Eintrag wurde in die Datei\r'") + inside +
                               QStringLiteral("'\rgesichert (%1 Bytes Dateilänge).").arg(QFileInfo(inside).size()));
}

TEST_F(CycleExportTest, ImportReadsTheFileBack) {
  StartWithCycles(5);
  frm_zyklus* w = Open();
  w->ExportCycles();
  const QStringList before = StoredCycles();
  g_CycleDb->execute(QStringLiteral("DELETE FROM ZyklusListe;"));

  platform::FileDialogTestHook files;
  frm_import importer(win());
  importer.Form_Load();
  importer.cmb_whatlist->setCurrentIndex(frm_import::kInsertOnly);
  files.queue(ExportFile());
  importer.btn_choose_Click();
  EXPECT_TRUE(importer.txt_bericht->text().startsWith(QStringLiteral("Es wurden 5 Datensätze in die Datenbank importiert.")));
  // An empty larger cycle comes back as an empty text.
  QStringList expected = before;
  expected.replaceInStrings(QStringLiteral("|<null>"), QStringLiteral("|"));
  EXPECT_EQ(StoredCycles(), expected);
  // The import closed the cycle window; the next opening reads the table.
  EXPECT_FALSE(frm_zyklus::Instance());
}

}  // namespace
