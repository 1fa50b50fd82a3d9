#include "import_fixture.h"

#include "platform/ansitextfile.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QComboBox>

void ImportTest::SetUp() { StartWith(DefaultEntries()); }

void ImportTest::TearDown() {
  importer.reset();
  MainWindowTest::TearDown();
}

QString ImportTest::WriteLines(const QString& name, const QString& header, const QStringList& lines) const {
  QByteArray bytes = platform::ToAnsi(header) + "\r\n";
  for (const QString& line : lines) bytes += platform::ToAnsi(line) + "\r\n";
  return env.temp.write(QStringLiteral("in/") + name, bytes);
}

QString ImportTest::WriteFile(const QString& name, ExchangeKind kind, const QList<QStringList>& records) const {
  QStringList lines;
  for (const QStringList& r : records) lines << ExchangeRecordLine(r);
  return WriteLines(name, ExchangeHeader(kind), lines);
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

namespace {
// The lines after the count line, the empty line and the header.
QStringList RecordLines(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  return lines.size() > 3 ? lines.mid(3) : QStringList();
}
}  // namespace

QStringList ImportTest::ReportLines() const { return RecordLines(Report()); }
QStringList ImportTest::ErrorLines() const { return RecordLines(Errors()); }

QString ImportTest::Stored(const QString& sql) {
  auto rs = g_CollectionDb->openRecordset(sql);
  if (rs->eof()) return QStringLiteral("<none>");
  const QVariant v = rs->value(0);
  return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

QString ImportTest::StoredList(const char* column, int nr) {
  return Stored(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM HEFTLIST WHERE Nr=%2;").arg(QLatin1String(column)).arg(nr));
}

int ImportTest::Count(const QString& sql) { return QueryInt(sql); }

QString ImportTest::GridCell(int nr, int c) const {
  for (int r = 1; r < list()->rows(); ++r)
    if (list()->textMatrix(r, 0) == QString::number(nr)) return list()->textMatrix(r, c);
  return QStringLiteral("<none>");
}

QStringList ListRecord(int nr, const QString& autor, const QString& titel, const QString& auflage,
                       const QString& zyklus, const QString& gl, const QString& bem) {
  return {QString::number(nr), autor, titel, auflage, zyklus, gl, bem};
}
