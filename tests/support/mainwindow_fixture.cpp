/*
 * Brings the program up on a known list and drives its main window. StartWith fills the
 * collection, runs both halves of the startup and loads the window; the other helpers work on that
 * window and so need StartWith first. TearDown unloads the window while the fixture's hooks still
 * exist.
 */
#include "mainwindow_fixture.h"

#include "core/frm_splash.h"
#include "core/sqlexec.h"
#include "filter/frm_filter.h"
#include "keyinput.h"
#include "listgrids/listgrids.h"
#include "platform/textbox.h"

#include <QComboBox>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

void MainWindowTest::StartWith(const std::vector<TestEntry>& entries, bool splash) {
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  {
    // Fill the collection before the start opens it.
    auto db = platform::Database::open(g_DataFolder + QStringLiteral("/DBs/Velmora.mdb"));
    // Texts go into the statement as literals, so an apostrophe as in "O'Neil" must pass through
    // SqlQuote or it would end the literal early.
    auto quote = [](const char* s) {
      return s ? QStringLiteral("'%1'").arg(SqlQuote(QString::fromUtf8(s))) : QStringLiteral("NULL");
    };
    // Emptied first, so that the list holds just the given entries and their numbers meet no
    // existing ones.
    db->execute(QStringLiteral("DELETE FROM HEFTLIST;"));
    for (const TestEntry& e : entries)
      db->execute(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, %2, %3, %4, %5, %6, %7);")
                      .arg(e.nr)
                      .arg(quote(e.autor), quote(e.titel))
                      .arg(e.auflage)
                      .arg(quote(e.zyklus))
                      .arg(e.gl ? -1 : 0)
                      .arg(quote(e.bemerkung)));
  }
  RunStartupUntilSplash(QString());
  if (splash) frm_Splash::ShowAtStart();
  RunStartupAfterSplash();
  window = std::make_unique<frm_velmora>();
  window->Form_Load();
}

void MainWindowTest::TearDown() {
  // The window is null when a test never called StartWith.
  if (window) window->Form_QueryUnload();
  window.reset();
}

QStringList MainWindowTest::Column(int c) const {
  QStringList texts;
  // Row 0 is the fixed header, so the data starts at row 1.
  for (int r = 1; r < list()->rows(); ++r) texts << list()->textMatrix(r, c);
  return texts;
}

void MainWindowTest::FilterNumbersAbove(int nr) {
  // Queued before the click below, because that click is what opens the dialog.
  modal.queue([nr](QDialog* d) {
    auto* f = static_cast<frm_filter*>(d);
    f->cmb_choose[0]->setCurrentIndex(0);  // Nr
    f->cmb_ver[0]->setCurrentIndex(3);     // GRÖßER
    TypeInto(f->txt_1[0], QString::number(nr));
    f->btn_ausf->click();
  });
  window->mnu_filter_Click();
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(IsFilterGrid(g_CurrentGrid));
}

bool MainWindowTest::ProgressBarAtRestOnScreen() const {
  const QProgressBar* bar = window->pbar_load;
  const QRect place(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
  // The screen holds what was last painted; grab() paints the window anew.
  const QImage screen = window->screen()
                            ->grabWindow(window->winId(), place.x(), place.y(), place.width(), place.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  const QImage atRest = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
  return !bar->isVisible() && bar->value() == 0 && screen == atRest;
}

std::vector<TestEntry> DefaultEntries() {
  // The numbers are out of order, and two authors differ only in the case of an umlaut, which
  // SQLite's built-in NOCASE does not fold.
  return {
      {12, "Zebra", "Der Titel", 0, nullptr, false, "Rand"},
      {3, "Ärger", "Erster", 3, "XXIII", true, nullptr},
      {20, "ärger", "Letzter", 1, "- - -", false, nullptr},
      {7, "Mahr", "Mitte", 2, "II", true, "O'Neil"},
  };
}
