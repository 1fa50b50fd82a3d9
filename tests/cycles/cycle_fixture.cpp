/*
 * Fills the cycle table with computed rows, opens the cycle window and its editor, and turns grid
 * and table rows into single strings that tests can compare. StartWithCycles comes first, then
 * Open; Row and InEditor need the open window, while StoredCycles reads the database alone.
 */
#include "cycle_fixture.h"

#include "core/roman.h"
#include "core/sqlexec.h"
#include "platform/flexgrid.h"

void CycleTest::StartWithCycles(int count, std::vector<TestEntry> entries) {
  StartWith(entries);
  g_CycleDb->execute(QStringLiteral("DELETE FROM ZyklusListe;"));
  for (int i = 1; i <= count; ++i) {
    g_CycleDb->execute(QStringLiteral("INSERT INTO ZyklusListe VALUES ('%1', %2, %3, %4, %5, 'Zyklus %6', %7);")
                           .arg(NumberToRoman(i))
                           .arg((i - 1) * 50)
                           .arg(i * 50 - 1)
                           .arg(3550 + i)
                           .arg(3551 + i)
                           .arg(i)
                           .arg(i % 2 == 0 ? QStringLiteral("'Groß'") : QStringLiteral("NULL")));
  }
}

// Returns null when the window did not open, as happens without its table.
frm_zyklus* CycleTest::Open() {
  win()->mnu_zyklus_Click();
  return frm_zyklus::Instance();
}

QString CycleTest::Row(int r) const {
  QStringList cells;
  for (int c = 0; c < 8; ++c) cells << grid()->textMatrix(r, c);
  return cells.join(QLatin1Char('|'));
}

QStringList CycleTest::StoredCycles() {
  QStringList rows;
  auto rs = g_CycleDb->openRecordset(QStringLiteral("SELECT * FROM ZyklusListe ORDER BY NrVon;"));
  for (; !rs->eof(); rs->moveNext()) {
    QStringList cells;
    for (int c = 0; c < 7; ++c) cells << (rs->isNull(c) ? QStringLiteral("<null>") : rs->value(c).toString());
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The work is queued before the click, because the modal dialog holds the click handler until it
// closes. The count then proves that exactly one dialog was shown.
void CycleTest::InEditor(bool insert, const std::function<void(frm_editzyk*)>& work) {
  const int before = modal.shownCount();
  modal.queue([work](QDialog* d) { work(static_cast<frm_editzyk*>(d)); });
  if (insert)
    frm_zyklus::Instance()->zmnu_insert_Click();
  else
    frm_zyklus::Instance()->zmnu_edit_Click();
  ASSERT_EQ(modal.shownCount(), before + 1);
}
