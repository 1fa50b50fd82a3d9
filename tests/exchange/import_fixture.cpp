/*
 * Runs imports in a started program: Import loads a fresh window, sets its mode and details box,
 * queues the path and clicks, and Report and Errors then read that same window. Stored and
 * GridCell look up what the database holds and what the grid shows.
 */
#include "import_fixture.h"

#include "platform/textbox.h"

#include <QCheckBox>
#include <QComboBox>

void ImportTest::SetUp() { StartWith(DefaultEntries()); }

void ImportTest::TearDown() {
  importer.reset();
  MainWindowTest::TearDown();
}

frm_import* ImportTest::Import(const QString& path, int mode, bool details) {
  importer = std::make_unique<frm_import>(win());
  importer->Form_Load();
  importer->cmb_whatlist->setCurrentIndex(mode);
  importer->chk_mitDetails->setChecked(details);
  files.queue(path);
  importer->btn_choose_Click();
  return importer.get();
}

QString ImportTest::Report() const { return importer->txt_bericht->text(); }
QString ImportTest::Errors() const { return importer->txt_fehler->text(); }

QStringList ImportTest::ReportLines() const { return ImportRecordLines(Report()); }
QStringList ImportTest::ErrorLines() const { return ImportRecordLines(Errors()); }

QString ImportTest::Stored(const QString& sql) {
  auto rs = g_CollectionDb->openRecordset(sql);
  if (rs->eof()) return QStringLiteral("<none>");
  const QVariant v = rs->value(0);
  return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

QString ImportTest::StoredList(const char* column, int nr) {
  // CAST turns numbers into text but keeps NULL as NULL, so Stored can still answer "<null>".
  return Stored(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM HEFTLIST WHERE Nr=%2;").arg(QLatin1String(column)).arg(nr));
}

int ImportTest::Count(const QString& sql) { return QueryInt(sql); }

QString ImportTest::GridCell(int nr, int c) const {
  // Row 0 holds the headings. The row is found by its number's text, so the sort order does not
  // matter.
  for (int r = 1; r < list()->rows(); ++r)
    if (list()->textMatrix(r, 0) == QString::number(nr)) return list()->textMatrix(r, c);
  return QStringLiteral("<none>");
}
