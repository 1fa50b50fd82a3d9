// What the export window must not do: pair the wrong files for a name in
// another letter case, trust a grid text as a number, keep quiet about a
// file it could not write. And the pair it writes reads back through the
// import window into an empty collection as it was.

#include "exchange/frm_import.h"
#include "export_fixture.h"
#include "platform/ansitextfile.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

using ExportIntegrityTest = ExportTest;

// The chosen name loses its extension only where it has it, in any letter
// case; the file of the first ticked format is the one chosen.
TEST_F(ExportIntegrityTest, BaseNameLosesOnlyTheExtensionItHas) {
  Options csvTextDetails;
  csvTextDetails.text = csvTextDetails.details = true;
  Options textDetails;
  textDetails.csv = false;
  textDetails.text = textDetails.details = true;
  Options html;
  html.csv = false;
  html.html = true;
  Options csvHtml;
  csvHtml.html = true;
  const struct {
    const char* dir;
    const char* chosen;
    Options options;
    QStringList files;
  } cases[] = {
      {"a", "liste.DAT", csvTextDetails, {"liste.DAT", "liste.txt", "liste_Details.dat", "liste_Details.txt"}},
      {"b", "LISTE.TXT", textDetails, {"LISTE.TXT", "LISTE_Details.txt"}},
      // The dialog gives a bare name the default extension.
      {"c", "Liste", html, {"Liste.html"}},
      {"d", "Liste.csv", csvHtml, {"Liste.csv", "Liste.csv.html"}},
      {"e", "Liste.v2.html", html, {"Liste.v2.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    QDir(Out(QString())).mkdir(QString::fromLatin1(c.dir));
    Export(QString::fromLatin1(c.dir) + '/' + QString::fromLatin1(c.chosen), c.options);
    QStringList expected;
    for (const QString& f : c.files) expected << QString::fromLatin1(c.dir) + '/' + f;
    QStringList got = OutFiles().filter(QRegularExpression(QStringLiteral("^%1/").arg(QLatin1String(c.dir))));
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurden 5/"))) << Result().toStdString();
  }
  // The pair the import reads: the list chosen in another case, its details beside it.
  EXPECT_EQ(DetailsFileOf(Out("a/liste.DAT")), Out("a/liste_Details.dat"));
}

TEST_F(ExportIntegrityTest, RowWithoutANumberIsSkipped) {
  list()->setTextMatrix(2, 0, QStringLiteral("x"));     // entry 7
  list()->setTextMatrix(3, 0, QStringLiteral(" 012 "));  // entry 12, with blanks
  Export(QStringLiteral("Liste.dat"), All());
  const QStringList records = platform::ReadAnsiLines(Out("Liste.dat")).value().mid(1);
  ASSERT_EQ(records.size(), 4);
  EXPECT_TRUE(records[1].startsWith(QStringLiteral("\"012\";\"Zebra\";")));
  EXPECT_TRUE(QFile::exists(Out("Liste_Details/12.html")));
  EXPECT_EQ(QDir(Out("Liste_Details")).entryList(QDir::Files),
            (QStringList{"105.html", "12.html", "3.html"}));
  const QString html = platform::FromAnsi(OutBytes("Liste.html"));
  EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"Liste_Details/12.html\">Anzeigen</a>")));
  EXPECT_FALSE(html.contains(QStringLiteral(">x<")));
  EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurden 4/3 Einträge exportiert.")));
}

// Files that cannot be written are named as such, by the result box and by
// a message; under the user's names there is a whole file or the old one.
TEST_F(ExportIntegrityTest, WriteFailuresAreReportedAndLeaveNothingHalfWritten) {
  const QString longName = QString(300, 'x') + QStringLiteral(".dat");
  for (const QString& chosen : {QStringLiteral("fehlt/Liste.dat"), longName}) {
    SCOPED_TRACE(chosen.left(20).toStdString());
    env.boxes.clear();
    Export(chosen, All());
    const QString base = Out(chosen).chopped(4);
    const QStringList failed = {base + ".dat", base + "_Details.dat", base + ".txt", base + ".html",
                                base + "_Details.txt"};
    QString report = QStringLiteral("Der Export ist unvollständig: nicht alle Dateien konnten geschrieben werden.\r\n"
                                    "Nicht geschrieben:\r\n");
    QStringList message;
    for (const QString& f : failed) {
      report += ' ' + f + "\r\n";
      message << '\'' + f + '\'';
    }
    report += ' ' + base + "_Details/ (3 von 3 Detailseiten)\r\n";
    message << '\'' + base + "_Details/' (3 von 3 Detailseiten)";
    EXPECT_EQ(Result(), report);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Export Ergebnis"));
    EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkOnly | platform::mb::kCritical);
    EXPECT_EQ(env.boxes.shown()[0].text,
              QStringLiteral("Folgende Dateien konnten nicht geschrieben werden:\r\r") + message.join('\r'));
    EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
    EXPECT_FALSE(exporter->ExportRunning);
    EXPECT_TRUE(exporter->isEnabled());
  }
}

// ---------------------------------------------------------------------------
// The round trip.

// Every value of the tables, by entry: what a round trip must give back.
QStringList Rows(const char* table, const char* order) {
  QStringList rows;
  auto rs = g_CollectionDb->openRecordset(
      QStringLiteral("SELECT * FROM %1 ORDER BY %2;").arg(QLatin1String(table), QLatin1String(order)));
  for (; !rs->eof(); rs->moveNext()) {
    QStringList values;
    for (int i = 0; i < rs->fieldCount(); ++i) values << rs->value(i).toString();
    rows << values.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList Collection() {
  QStringList all;
  for (const auto& [table, order] : std::vector<std::pair<const char*, const char*>>{
           {"HEFTLIST", "Nr"}, {"Details", "Nr"}, {"Gestaltung", "Nr"}, {"Status", "Nr, ENum"}, {"Links", "Nr, ENum"}})
    for (const QString& row : Rows(table, order)) all << QLatin1String(table) + QStringLiteral(": ") + row;
  return all;
}

TEST_F(ExportIntegrityTest, ExportedPairImportsBackIntoAnEmptyCollection) {
  for (const char* table : {"HEFTLIST", "Details", "Gestaltung", "Status", "Links"})
    RunSql(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
  for (const char* row : {
           "(1, 'Äußerer Ödön', 'Größenwahn über Straße', 1, 'I', -1, 'Grüße aus Köln')",
           "(2, 'Weiß', 'Fußnote', 0, '- - -', 0, 'ß')",
           "(3, 'Müller-Lüdenscheidt', 'Ärger im Ölmeer', 5, 'XXXIII', -1, 'Über \"Zitate\" & <Spitzen>')",
           "(40, 'Strauß', 'Süß', 2, 'II', 0, 'Öde')",
       })
    RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES %1;").arg(QString::fromUtf8(row)));
  for (const char* row : {
           "(1, '1961-09-08', 'Großes Öl', 'Äne', 'Bäte', 'Cöle', 'Düse', 'Ölf', 'Füß', 'Gäb', 'Höß', 'Ißel', "
           "'Schöne Grüße … über Äcker')",
           "(3, '1900-12-31', 'Übel', 'Ärmel', '', '', '', '', '', '', '', '', 'Maß & Mühe')",
       })
    RunSql(QStringLiteral("INSERT INTO Details VALUES %1;").arg(QString::fromUtf8(row)));
  RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES (1, 'Jöhnny', 'Brück', -1, 'Raumschiff Größe', 'Ingölf');"));
  RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES (3, 'Kälsner', 'Ärt', 0, 'Sonde', 'Weiß');"));
  for (int nr : {1, 3})
    for (int k = 1; k <= 19; ++k)
      RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (%1, %2, '%3');")
                 .arg(nr)
                 .arg(k)
                 .arg(k % 4 == 0 ? QString() : QStringLiteral("Wert %1 für ß/Ä").arg(k)));
  RunSql(QStringLiteral("INSERT INTO Links VALUES (1, 1, 3, 'Rückblick ß', 'Perry Rhodan Heftromane');"));
  RunSql(QStringLiteral("INSERT INTO Links VALUES (1, 2, 40, 'Fortsetzung Ö', 'Perry Rhodan Taschenbücher');"));
  Reload();
  const QStringList before = Collection();
  ASSERT_EQ(before.size(), 4 + 2 + 2 + 38 + 2);

  Options o;
  o.details = true;
  // A list file not named ".dat" has its details file beside it under its whole name.
  for (const char* name : {"Rund.dat", "Kreis.csv"}) {
    SCOPED_TRACE(name);
    const QString chosen = Out(QString::fromLatin1(name));
    Export(chosen, o);
    for (const char* table : {"HEFTLIST", "Details", "Gestaltung", "Status", "Links"})
      RunSql(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
    Reload();

    frm_import importer(win());
    importer.Form_Load();
    importer.cmb_whatlist->setCurrentIndex(frm_import::kInsertOnly);
    importer.chk_mitDetails->setChecked(true);
    files.queue(chosen);
    importer.btn_choose_Click();
    EXPECT_EQ(importer.txt_fehler->text().count(QStringLiteral("Es sind keine Fehler aufgetreten.")), 2)
        << importer.txt_fehler->text().toStdString();
    EXPECT_EQ(Collection(), before);
    EXPECT_EQ(Column(0), (QStringList{"1", "2", "3", "40"}));
  }
}

}  // namespace
