/*
 * Prepares a small collection for export tests, runs the export job on it and reads back what the
 * job wrote. SetUp stores the same five entries twice, as rows of HEFTLIST and as the cells a grid
 * would show, and adds details, artwork, status values and links for some of them. Export turns a
 * file name and the ticked formats into the job's input. The remaining helpers look at the out
 * folder in the temporary directory or fetch a golden file to compare with. Export dereferences
 * g_CollectionDb, so SetUp has to open the collection first.
 */
#include "export_jobfixture.h"

#include "core/exchangefile.h"
#include "core/globals.h"
#include "listgrids/gridlayout.h"
#include "platform/ansitextfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void ExportJobTest::SetUp() {
  env.openCollection();
  struct Entry {
    int nr;
    const char* autor;
    const char* titel;
    int auflage;
    const char* zyklus;  // nullptr: null
    bool gl;
    const char* bemerkung;  // nullptr: null
  };
  const Entry entries[] = {
      {3, "Ärger", "Erster", 3, "XXIII", true, nullptr},
      {7, "Mahr", "Mitte & <Ende>", 2, "II", true, "O'Neil \"Zitat\""},
      {12, "Zebra", "Der Titel", 0, nullptr, false, "Rand"},
      {20, "ärger", "Letzter", 1, "- - -", false, nullptr},
      {105, "Weiß", "Größe \u2192 Maß", 5, "XII", true, "€ 5"},
  };
  auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
  // Doubles single quotes, so O'Neil is stored with one quote and does not end the SQL literal
  // early. A nullptr becomes NULL without quotes.
  auto quote = [&](const char* s) { return s ? QStringLiteral("'%1'").arg(text(s).replace("'", "''")) : "NULL"; };
  for (const Entry& e : entries) {
    // The arg calls run one after another, so an entry's text must not hold a marker such as %1:
    // the next call would fill it in.
    RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (%1, %2, %3, %4, %5, %6, %7);")
               .arg(e.nr)
               .arg(quote(e.autor), quote(e.titel))
               .arg(e.auflage)
               .arg(quote(e.zyklus))
               .arg(e.gl ? -1 : 0)
               .arg(quote(e.bemerkung)));
    // zyklus goes on as the raw pointer, since ShownRow has to tell a null cycle from a text; a
    // null bemerkung simply becomes an empty cell.
    rows.push_back(ShownRow(e.nr, text(e.autor), text(e.titel), e.auflage, e.zyklus, e.gl, text(e.bemerkung)));
  }
  for (const char* row : {
           "(3, '1961-09-08', 'Der Anfang', 'Perry Rhodan', 'Reginald Bull', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
           "'Zeile eins' || char(13, 10) || 'Zeile zwei – Ende')",
           "(12, '1900-12-31', NULL, NULL, 'Gucky', NULL, NULL, NULL, NULL, NULL, NULL, 'Tolot', '<b>fett</b> & \"so\"')",
           "(105, '1975-03-01', 'Ω-Station', 'Atlan', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Maß')",
       })
    RunSql(QStringLiteral("INSERT INTO Details VALUES %1;").arg(QString::fromUtf8(row)));
  for (const char* row : {
           "(3, 'Johnny Bruck', 'Bruck', -1, 'Raumschiff & Co', 'Ingolf')",
           "(105, 'Alfred Kelsner', NULL, 0, NULL, 'Ingolf')",
       })
    RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES %1;").arg(QString::fromUtf8(row)));
  for (const char* row : {
           "(3, 1, '2024-05-17 um 14:03:09')", "(3, 2, '0000002')", "(3, 5, '0005.50')", "(3, 17, 'Hans Müller')",
           "(105, 19, 'gut \u2192 sehr gut')", "(105, 3, NULL)",
       })
    RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES %1;").arg(QString::fromUtf8(row)));
  for (const char* row : {
           "(3, 2, 105, 'Größe \"Maß\"', 'Perry Rhodan Taschenbücher')",
           "(3, 1, 7, 'Folge', 'Perry Rhodan Heftromane')",
       })
    RunSql(QStringLiteral("INSERT INTO Links VALUES %1;").arg(QString::fromUtf8(row)));
  QDir(env.temp.path()).mkpath(QStringLiteral("out"));
}

ExportChoices ExportJobTest::All() {
  ExportChoices c;
  c.text = c.html = c.details = true;
  return c;
}

// Gives the cells in grid column order. Entry 12 shows the special cases: edition 0 gives an empty
// cell, the null cycle kNoCycleShown, and GL false no check glyph.
ExportRow ExportJobTest::ShownRow(int nr, const QString& autor, const QString& titel, int auflage,
                                  const char* zyklus, bool gl, const QString& bemerkung) {
  ExportRow row;
  row.nr = nr;
  row.cells = {QString::number(nr),
               autor,
               titel,
               auflage != 0 ? QString::number(auflage) : QString(),
               zyklus ? QString::fromUtf8(zyklus) : kNoCycleShown,
               gl ? kCheckGlyph : QString(),
               bemerkung};
  return row;
}

ExportResult ExportJobTest::Export(const QString& chosen, const ExportChoices& choices) {
  return Export(chosen, choices, rows);
}

// A relative name lands in the out folder, an absolute path is used as it is. With several formats
// ticked, csv decides the extension before text, and html is what remains.
ExportResult ExportJobTest::Export(const QString& chosen, const ExportChoices& choices,
                                   const std::vector<ExportRow>& shown, const ExportFooter& footer,
                                   JobProgress& progress) {
  const QString path = QDir::isAbsolutePath(chosen) ? chosen : Out(chosen);
  const QFileInfo info(path);
  // The first ticked format gives the dialog's extension.
  const QString extension = choices.csv    ? QStringLiteral(".dat")
                            : choices.text ? QStringLiteral(".txt")
                                           : QStringLiteral(".html");
  // absolutePath ends without a slash, so one is added here.
  const QString folder = info.absolutePath() + QLatin1Char('/');
  ExportInput input;
  input.choices = choices;
  input.targets = ExportTargetsFor(choices, path, folder, NameLessExtension(info.fileName(), extension));
  input.rows = shown;
  input.footer = footer;
  return RunExportJob(*g_CollectionDb, input, progress);
}

QString ExportJobTest::Out(const QString& name) const { return env.temp.file(QStringLiteral("out/") + name); }

QStringList ExportJobTest::OutLines(const QString& name) const {
  // A file that can't be read gives no lines, just like an empty one; OutFiles tells the two
  // apart.
  return platform::ReadAnsiLines(Out(name)).value_or(QStringList());
}

// A missing file has size 0 here.
QString ExportJobTest::Size(const QString& name) const { return QString::number(QFileInfo(Out(name)).size()); }

QStringList ExportJobTest::OutFiles() const {
  QStringList names;
  const QString root = env.temp.file(QStringLiteral("out"));
  // Hidden files and folders are listed too, so anything left over by a job shows up. The iterator
  // promises no order, hence the sort.
  QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(root).relativeFilePath(it.next());
  names.sort();
  return names;
}

QByteArray ExportJobTest::Golden(const QString& name) {
  QFile file(QStringLiteral(VELMORA_EXPORT_GOLDEN_DIR "/") + name);
  // Reports the failure but goes on and returns no bytes, as an ASSERT can't be used in a function
  // that returns a value. Without the Text flag, line ends stay as they are stored.
  if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no golden file " << name.toStdString();
  return file.readAll();
}
