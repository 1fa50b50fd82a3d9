/*
 * Puts a started program on five entries, three of them with Details rows, and drives its export
 * window without showing it. SetUp fills the tables and makes the folder "out"; Export loads a
 * window, ticks its boxes, queues the file choice and clicks. Result then reads the window held in
 * exporter, so it needs an Export before it, while OutFiles lists what landed on disk.
 */
#include "export_fixture.h"

#include "platform/textbox.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>

void ExportTest::SetUp() {
  StartWith({
      {3, "Ärger", "Erster", 3, "XXIII", true, nullptr},
      {7, "Mahr", "Mitte & <Ende>", 2, "II", true, "O'Neil \"Zitat\""},
      {12, "Zebra", "Der Titel", 0, nullptr, false, "Rand"},
      {20, "ärger", "Letzter", 1, "- - -", false, nullptr},
      {105, "Weiß", "Größe \u2192 Maß", 5, "XII", true, "€ 5"},
  });
  // Only 3, 12 and 105 get a Details row, so a full export counts 5/3. The last value of 3 has a
  // line break inside, that of 12 markup characters and quotes.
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
  // Link 2 goes in before link 1, so the order of insertion differs from that of the second
  // column.
  for (const char* row : {
           "(3, 2, 105, 'Größe \"Maß\"', 'Perry Rhodan Taschenbücher')",
           "(3, 1, 7, 'Folge', 'Perry Rhodan Heftromane')",
       })
    RunSql(QStringLiteral("INSERT INTO Links VALUES %1;").arg(QString::fromUtf8(row)));
  QDir(env.temp.path()).mkpath(QStringLiteral("out"));
}

void ExportTest::TearDown() {
  // The export window was built on the main window, so it goes first.
  exporter.reset();
  MainWindowTest::TearDown();
}

void ExportTest::Reload() {
  exporter.reset();
  window->Form_QueryUnload();
  window.reset();
  RunStartupUntilSplash(QString());
  RunStartupAfterSplash();
  window = std::make_unique<frm_velmora>();
  window->Form_Load();
}

ExportTest::Options ExportTest::All() {
  Options o;
  o.text = o.html = o.details = true;
  return o;
}

frm_export* ExportTest::Export(const QString& path, const Options& options) {
  exporter = std::make_unique<frm_export>(win());
  exporter->Form_Load();
  exporter->chk_csv->setChecked(options.csv);
  exporter->chk_text->setChecked(options.text);
  exporter->chk_html->setChecked(options.html);
  exporter->chk_details->setChecked(options.details);
  exporter->chk_gelesen->setChecked(options.read);
  exporter->chk_zyklus->setChecked(options.dashes);
  // The path has to be queued before the click, which opens the dialog that takes it.
  files.queue(QDir::isAbsolutePath(path) ? path : Out(path));
  exporter->btn_choose_Click();
  return exporter.get();
}

QString ExportTest::Result() const { return exporter->txt_result->text(); }

QString ExportTest::Out(const QString& name) const { return env.temp.file(QStringLiteral("out/") + name); }

QStringList ExportTest::OutFiles() const {
  QStringList names;
  const QString root = env.temp.file(QStringLiteral("out"));
  // Folders are listed too, so a detail folder without pages still shows up.
  QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) names << QDir(root).relativeFilePath(it.next());
  // QDirIterator promises no order.
  names.sort();
  return names;
}

QByteArray Golden(const QString& name) {
  QFile file(QStringLiteral(VELMORA_GOLDEN_DIR "/") + name);
  // ADD_FAILURE marks the test as failed but lets it run on; the unopened file then reads as empty
  // bytes.
  if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no golden file " << name.toStdString();
  return file.readAll();
}
