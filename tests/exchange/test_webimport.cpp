// The web import against a wiki and a picture server on 127.0.0.1: the two
// exchange files and their records, the pictures, the failures, Esc, and
// the file import reading what the web import wrote.

#include "core/status.h"
#include "details/pictures.h"
#include "keyinput.h"
#include "platform/events.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"
#include "web_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using WebRunTest = WebImportTest;

// Both outcomes are read from this one panel: "Fertig und Bereit." after a clean run, "Fertig mit
// Fehlern." after one that broke off.
QString StatusText() { return StatusTarget()->text(kPanelStatus); }

// A record line's values (the writer's form: "value"; each).
QStringList Values(const QString& line) {
  // Splitting at the full separator leaves an opening quote on the first piece and a closing quote
  // plus semicolon on the last, and the two edits below strip those. For example "1810";"A";
  // splits into "1810 and A"; before they become 1810 and A. A value holding the separator itself
  // would split in two, but the writer turns double quotes inside values into single ones.
  QStringList values = line.split(QStringLiteral("\";\""));
  if (!values.isEmpty()) {
    values.first().remove(0, 1);
    values.last().chop(2);
  }
  return values;
}

// Follows two issues all the way: served pages, the two exchange files, the saved pictures, then
// the tables and the grid after the file import. The issues differ on purpose, so that one run
// covers both picture sources and both a sparse and an overfull record.
TEST_F(WebRunTest, ARangeGivesTheTwoFilesThePicturesAndTheFileImportReadsThem) {
  // The entities must arrive decoded and the double quotes as single ones, since a double quote
  // would end the value in the record. Of the two authors, the hyphenated first name is shortened
  // to "A. Berg" while "Carl Dorn" stays whole.
  WebIssue first{.nr = 1810,
                 .title = QStringLiteral("Das &Auml;rgernis"),
                 .subtitle = QStringLiteral("Sie kamen \"von drau&szlig;en\""),
                 .authors = {QStringLiteral("Anna-Lena Berg"), QStringLiteral("Carl Dorn")},
                 .coverArtists = {QStringLiteral("Jörg Bild")},
                 .crossSection = std::pair(QStringLiteral("Kugelraumer"), QStringLiteral("Rita Riss"))};
  // Without illustrators or a cross-section, values 14 to 17 of the details record must stay empty
  // instead of shifting the later values forward.
  WebIssue second{.nr = 1811, .title = QStringLiteral("Zweiter"), .illustrators = std::nullopt,
                  .date = QStringLiteral("Freitag, 10. Juni 1966")};
  second.persons.clear();
  // Eleven persons for nine person columns: P1 to P9 are kept, and P10 must not spill into the
  // content value that follows them.
  for (int i = 0; i < 11; ++i) second.persons << QStringLiteral("P%1").arg(i + 1);
  ServeIssue(first);
  // With false the wiki offers no illustration for this issue, so the run has to turn to the
  // picture server.
  ServeIssue(second, false);
  // The picture server's series for 1811: two pictures, then its small answer for none.
  pictures.serve(QStringLiteral("/pics/2/1811illu1.gif"), GifBytes(3000), 200, "image/gif");
  pictures.serve(QStringLiteral("/pics/2/1811illu2.gif"), GifBytes(2500, 'h'), 200, "image/gif");
  // This answer has status 200 like the two before it, so only its 1000 bytes tell the run that
  // the series is over. The 2500 bytes of the second picture still count as a picture.
  pictures.serve(QStringLiteral("/pics/2/1811illu3.gif"), GifBytes(1000), 200, "image/gif");

  RunWeb(1810, 1811);
  EXPECT_EQ(importer->txt_fehler->text(), QStringLiteral("Es sind keine Fehler aufgetreten."));
  EXPECT_EQ(importer->txt_bericht->text(), QStringLiteral("Öffne Verbindung zum Web-Server ...\r\n"
                                                          "Übertrage und konvertiere Daten für #1810\r\n"
                                                          "Übertrage und konvertiere Daten für #1811\r\n"));
  EXPECT_EQ(StatusText(), QStringLiteral("Fertig und Bereit."));
  EXPECT_TRUE(importer->ImportIdle);
  EXPECT_TRUE(importer->btn_choose->isEnabled());
  EXPECT_TRUE(importer->btn_webupdate->isEnabled());
  // One cycle for both issues: the overview is read once.
  EXPECT_EQ(wiki.requestCount(QStringLiteral("/wiki/Zyklen")), 1);
  // One step for each issue of the range, so two here. The value is read before the wait below,
  // after which the bar is hidden.
  EXPECT_EQ(win()->pbar_load->value(), 2);
  WaitForProgressEnd();
  EXPECT_FALSE(win()->pbar_load->isVisible());

  const QStringList list = FileLines(ListFile(1810, 1811));
  // A header line and one record for each issue.
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0], QStringLiteral("[Perry Rhodan Heftromane]"));
  EXPECT_EQ(list[1], QStringLiteral("\"1810\";\"A. Berg / Carl Dorn\";\"Das Ärgernis\";\"1\";\"I\";\"Nein\";\"\";"));
  EXPECT_EQ(list[2], QStringLiteral("\"1811\";\"Anna Berg\";\"Zweiter\";\"1\";\"I\";\"Nein\";\"\";"));

  const QStringList details = FileLines(DetailsFileOf(ListFile(1810, 1811)));
  ASSERT_EQ(details.size(), 3);
  EXPECT_EQ(details[0], QStringLiteral("[Perry Rhodan Details]"));
  const QStringList d1 = Values(details[1]);
  // The layout the checks below rely on, counted from 0: number, date, subtitle, nine persons (3
  // to 11), content (12), cover artist, illustrator, cross-section flag, its title and its artist
  // (13 to 17), time stamp (18), then 18 empty values, 37 in all.
  ASSERT_EQ(d1.size(), 37);
  // The file keeps the month as a word, with the year first and a two-digit day. Only the file
  // import turns 1966-Juni-03 into the stored 1966-06-03, which is checked further down.
  EXPECT_EQ(d1.mid(0, 5), QStringList({"1810", "1966-Juni-03", "Sie kamen 'von draußen'", "Perry Rhodan",
                                       "Reginald Bull"}));
  // Two persons are named, so seven person columns and the content are left empty, eight values
  // together.
  EXPECT_EQ(d1.mid(5, 8), QStringList(8, QString()));
  EXPECT_EQ(d1.mid(13, 5), QStringList({"Jörg Bild", "Ina Zeich", "JA", "Kugelraumer", "Rita Riss"}));
  // The stamp is the time of the run, so only its form can be compared.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d um \\d\\d:\\d\\d:\\d\\d$")).match(d1[18]).hasMatch())
      << d1[18].toStdString();
  EXPECT_EQ(d1.mid(19), QStringList(18, QString()));
  const QStringList d2 = Values(details[2]);
  ASSERT_EQ(d2.size(), 37);
  EXPECT_EQ(d2[1], QStringLiteral("1966-Juni-10"));
  EXPECT_EQ(d2.mid(3, 9), QStringList({"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}));
  EXPECT_EQ(d2[12], QString());  // the content stays empty
  EXPECT_EQ(d2.mid(14, 4), QStringList(4, QString()));  // no illustrator, no cross-section

  // Covers from the wiki; 1810's illustration from the wiki, 1811's from the picture server.
  EXPECT_EQ(Picture(QStringLiteral("tibi"), QStringLiteral("1810tibi.jpg")), JpegBytes(5010));
  EXPECT_EQ(Picture(QStringLiteral("tibi"), QStringLiteral("1811tibi.jpg")), JpegBytes(5011));
  // The number in the file name tells the source: an illustration from the wiki gets 000, those of
  // the picture server count up from 001.
  EXPECT_EQ(Picture(QStringLiteral("illu"), QStringLiteral("1810illu000.jpg")), JpegBytes(4000, 'i'));
  EXPECT_EQ(Picture(QStringLiteral("illu"), QStringLiteral("1811illu001.gif")), GifBytes(3000));
  EXPECT_EQ(Picture(QStringLiteral("illu"), QStringLiteral("1811illu002.gif")), GifBytes(2500, 'h'));
  // The small answer that ended the series must not be saved as a third picture.
  EXPECT_TRUE(Picture(QStringLiteral("illu"), QStringLiteral("1811illu003.gif")).isEmpty());
  // The exact list also shows that nothing was asked for 1810, whose illustration the wiki had,
  // and that the run stopped after the small answer without trying a fourth.
  EXPECT_EQ(pictures.requests(), QStringList({"/pics/2/1811illu1.gif", "/pics/2/1811illu2.gif",
                                              "/pics/2/1811illu3.gif"}));

  // The file import of the same window reads the pair into the collection.
  importer->chk_mitDetails->setChecked(true);
  // Only the list file is queued; the details file is found from its name because the details box
  // is checked.
  files.queue(ListFile(1810, 1811));
  importer->btn_choose_Click();
  EXPECT_TRUE(importer->txt_fehler->text().endsWith(QStringLiteral("Es sind keine Fehler aufgetreten.")))
      << importer->txt_fehler->text().toStdString();
  EXPECT_EQ(StoredList("Autor", 1810), QStringLiteral("A. Berg / Carl Dorn"));
  EXPECT_EQ(StoredList("Titel", 1811), QStringLiteral("Zweiter"));
  EXPECT_EQ(StoredList("Zyklus", 1810), QStringLiteral("I"));
  EXPECT_EQ(StoredList("Auflage", 1810), QStringLiteral("1"));
  EXPECT_EQ(Stored(QStringLiteral("SELECT CAST(Ersterscheinung AS TEXT) FROM Details WHERE Nr=1810;")),
            QStringLiteral("1966-06-03"));
  EXPECT_EQ(Stored(QStringLiteral("SELECT Person9 FROM Details WHERE Nr=1811;")), QStringLiteral("P9"));
  EXPECT_EQ(Stored(QStringLiteral("SELECT RiZeZeichner FROM Gestaltung WHERE Nr=1810;")), QStringLiteral("Rita Riss"));
  // The "JA" of the record is stored as -1.
  EXPECT_EQ(Stored(QStringLiteral("SELECT CAST(RZ AS TEXT) FROM Gestaltung WHERE Nr=1810;")), QStringLiteral("-1"));
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Nr=1811 AND ENum=1 AND StatusWert LIKE '* um *';")),
            1);
  EXPECT_EQ(GridCell(1811, 2), QStringLiteral("Zweiter"));
}

TEST_F(WebRunTest, OneIssueWithoutCycleAndWithoutPictures) {
  ServeIssue(WebIssue{.nr = 1810, .cycle = QString()});
  RunWeb(1810, 1810, false, false);
  EXPECT_EQ(importer->txt_fehler->text(), QStringLiteral("Es sind keine Fehler aufgetreten."));
  // The path is written out here, so the naming of the files is tested apart from the helper the
  // other tests use.
  const QStringList list = FileLines(env.dataFolder() + QStringLiteral("/import/WebImport_#1810-1810.dat"));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(Values(list[1])[4], QString());
  EXPECT_EQ(FileLines(env.dataFolder() + QStringLiteral("/import/WebImport_#1810-1810_Details.dat")).size(), 2);
  // An empty cycle name is no lookup; no picture was asked for.
  EXPECT_EQ(wiki.requests(), QStringList{QStringLiteral("/wiki/Quelle:PR1810")});
  EXPECT_TRUE(pictures.requests().isEmpty());
}

// The first name is the beginning of the second, so a search for a part of the name could give
// issue 1810 the number XII instead of XIII. The requests add up to two: 1810 and 1811 each bring
// a new name, 1812 repeats the one before it.
TEST_F(WebRunTest, CyclesAreLookedUpByTheirWholeName) {
  ServeIssue(WebIssue{.nr = 1810, .cycle = QStringLiteral("Die Meister")});
  ServeIssue(WebIssue{.nr = 1811, .cycle = QStringLiteral("Die Meister der Insel")});
  ServeIssue(WebIssue{.nr = 1812, .cycle = QStringLiteral("Die Meister der Insel")});
  RunWeb(1810, 1812, false, false);
  const QStringList list = FileLines(ListFile(1810, 1812));
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(Values(list[1])[4], QStringLiteral("XIII"));
  EXPECT_EQ(Values(list[2])[4], QStringLiteral("XII"));
  EXPECT_EQ(Values(list[3])[4], QStringLiteral("XII"));
  // A new name fetches the overview again, the same name does not.
  EXPECT_EQ(wiki.requestCount(QStringLiteral("/wiki/Zyklen")), 2);
}

// A CR inside a value would end the record's line for every reader: it is
// written as a blank.
TEST_F(WebRunTest, ALineBreakInAValueStaysInItsRecord) {
  // Each CR and each LF becomes one blank, so the lone CR gives one and the CRLF pair gives two,
  // as the expected title shows.
  ServeIssue(WebIssue{.nr = 1810, .title = QStringLiteral("Erste\rZweite\r\nDritte")});
  RunWeb(1810, 1810, false, false);
  const QStringList list = FileLines(ListFile(1810, 1810));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(Values(list[1])[2], QStringLiteral("Erste Zweite  Dritte"));
}

TEST_F(WebRunTest, APicturePathIsResolvedAgainstTheWiki) {
  ServeIssue(WebIssue{.nr = 1810});
  // Appended to the address, "@..." would have named another host.
  wiki.serve(QStringLiteral("/wiki/Datei:PR1810.jpg"), PicturePage(QStringLiteral("@other.example/PR1810.jpg")));
  // The path has to end up below the wiki's own root. The unusual length of 3333 bytes shows that
  // this very answer was saved as the cover.
  wiki.serve(QStringLiteral("/@other.example/PR1810.jpg"), JpegBytes(3333));
  // The picture server's host is the other one allowed.
  wiki.serve(QStringLiteral("/wiki/Datei:PR1810Illu.jpg"),
             PicturePage(pictures.address() + QStringLiteral("/bilder/1810.GIF")));
  // The link is a full address on the picture server and ends in capitals. The file is saved with
  // a lower-case ending, and with number 000 because a wiki page led to it.
  pictures.serve(QStringLiteral("/bilder/1810.GIF"), GifBytes(2222));
  RunWeb(1810, 1810);
  EXPECT_EQ(importer->txt_fehler->text(), QStringLiteral("Es sind keine Fehler aufgetreten."));
  EXPECT_EQ(Picture(QStringLiteral("tibi"), QStringLiteral("1810tibi.jpg")), JpegBytes(3333));
  EXPECT_EQ(Picture(QStringLiteral("illu"), QStringLiteral("1810illu000.gif")), GifBytes(2222));
}

// Each failure ends the run with the issue and the step; what was written
// before it stays and can be imported.
TEST_F(WebRunTest, AFailureNamesTheIssueAndTheStepAndKeepsWhatWasWritten) {
  const QString page = QStringLiteral("/wiki/Quelle:PR1812");
  const QString coverPage = QStringLiteral("/wiki/Datei:PR1812.jpg");
  const QString cover = QStringLiteral("/bilder/PR1812.jpg");
  // Each case spoils one thing about issue 1812 after all three issues were served intact. The
  // step is the text expected in brackets in the message. coverWritten is true where the failure
  // comes later than the cover, as with the date and the fallback illustration.
  const struct {
    const char* name;
    std::function<void()> serve;
    const char* step;
    bool coverWritten = false;  // before the failing step
    std::function<void()> afterSecondIssue = nullptr;
  } cases[] = {
      {"a page one byte short", [&] { wiki.serve(page, SourcePage(WebIssue{.nr = 1812, .size = 20479}).left(20479)); },
       "URL öffnen"},
      {"a server that does not answer", [&] { wiki.silent(page); }, "URL öffnen"},
      {"a redirect", [&] { wiki.redirect(page, wiki.address() + QStringLiteral("/wiki/Quelle:PR1810")); },
       "URL öffnen"},
      {"a body above the limit",
       [&] {
         // The page is 30001 bytes, one more than the limit set here. The loop writes the settings
         // anew for each case, so the limit does not reach the next one.
         WriteSettings(wiki.address(), pictures.address(), QStringLiteral("MaxBodyBytes=30000\n"));
         ServeIssue(WebIssue{.nr = 1812, .size = 30001});
       },
       "URL öffnen"},
      {"a cycle not on the overview", [&] { ServeIssue(WebIssue{.nr = 1812, .cycle = QStringLiteral("Unbekannt")}); },
       "Zyklus"},
      {"no title marker",
       [&] { wiki.serve(page, SourcePage(WebIssue{.nr = 1812}).replace("<td>Titel:", "<td>Tibel:")); }, "Titel"},
      {"a title that is no UTF-8",
       [&] { wiki.serve(page, SourcePage(WebIssue{.nr = 1812}).replace("Der Titel", "Der \xC4rger")); }, "Titel"},
      {"a page cut off in the authors",
       [&] {
         // The page is cut 20 bytes from the start of the author marker and filled up with blanks
         // to 20480 bytes. Without the filling it would already fail for its length, at "URL
         // öffnen", and never get to the authors.
         QByteArray p = SourcePage(WebIssue{.nr = 1812, .size = 0});
         wiki.serve(page, p.left(p.indexOf("<td>Autor:") + 20).leftJustified(20480, ' '));
       },
       "Autor:"},
      {"a date of three words", [&] { ServeIssue(WebIssue{.nr = 1812, .date = QStringLiteral("3. Juni 1966")}); },
       "Erscheinungsdatum", true},
      {"a cover page without its picture link",
       [&] { wiki.serve(coverPage, "<html><body>Keine Datei</body></html>", 404); }, "TiBi R/W"},
      // The same server under another name: only the two hosts set are asked.
      {"a cover on another host",
       [&] {
         wiki.serve(coverPage, PicturePage(QStringLiteral("http://localhost:%1/bilder/PR1812.jpg").arg(wiki.serverPort())));
       },
       "TiBi R/W"},
      {"a cover that is no picture kept",
       [&] {
         // The bytes behind the link are a JPEG, so it is the .png ending alone that is refused.
         wiki.serve(coverPage, PicturePage(QStringLiteral("/bilder/PR1812.png")));
         wiki.serve(QStringLiteral("/bilder/PR1812.png"), JpegBytes(3000));
       },
       "TiBi R/W"},
      {"a cover whose bytes are no JPEG", [&] { wiki.serve(cover, "<html>Fehler</html>", 200); }, "TiBi R/W"},
      {"a missing picture folder", [] {}, "TiBi R/W", false,
       [&] { QDir(env.dataFolder() + QStringLiteral("/tibis/Perry Rhodan (Heftromane)")).removeRecursively(); }},
      {"a fallback picture that is no GIF",
       [&] {
         // Without an illustration on the wiki the run asks the picture server, which here sends
         // JPEG bytes under a .gif name. The cover was saved before that.
         ServeIssue(WebIssue{.nr = 1812}, false);
         pictures.serve(QStringLiteral("/pics/2/1812illu1.gif"), JpegBytes(3000));
       },
       "Illu R/W", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From here to the removal of the cover, the traces of the case before are undone: its limit,
    // its removed folder, its changed pages and its saved cover. Without this a case could fail
    // for the reason of an earlier one.
    WriteSettings(wiki.address(), pictures.address());
    QDir().mkpath(env.dataFolder() + QStringLiteral("/tibis/Perry Rhodan (Heftromane)"));
    for (int nr : {1810, 1811, 1812}) ServeIssue(WebIssue{.nr = nr});
    c.serve();
    // A cover left by an earlier case would make the check on coverWritten below look at the wrong
    // run.
    QFile::remove(env.dataFolder() + QStringLiteral("/tibis/Perry Rhodan (Heftromane)/1812tibi.jpg"));
    platform::ProcessEventsTestHook events([&](int call) {
      // The second call comes after issue 1811, so its pictures are already saved and the missing
      // folder is first met by 1812. Most cases leave the function empty, and calling an empty
      // std::function throws.
      if (call == 2 && c.afterSecondIssue) c.afterSecondIssue();
    });
    RunWeb(1810, 1812);
    EXPECT_EQ(importer->txt_fehler->text(),
              QStringLiteral("Probleme beim Netz-Import für #1812 (") + QString::fromUtf8(c.step) + QStringLiteral(")!"));
    EXPECT_EQ(StatusText(), QStringLiteral("Fertig mit Fehlern."));
    EXPECT_TRUE(importer->ImportIdle);
    EXPECT_TRUE(importer->btn_choose->isEnabled());
    // The header and the records of 1810 and 1811. The failed issue leaves no record in either
    // file, even where its cover was already saved.
    EXPECT_EQ(FileLines(ListFile(1810, 1812)).size(), 3);
    EXPECT_EQ(FileLines(DetailsFileOf(ListFile(1810, 1812))).size(), 3);
    EXPECT_EQ(Picture(QStringLiteral("tibi"), QStringLiteral("1812tibi.jpg")).isEmpty(), !c.coverWritten);
    EXPECT_TRUE(env.logLines().join(QLatin1Char('\n')).contains(QStringLiteral("Web-Import #1812 (")));
  }
  // The files of the failed run are read like any other.
  files.queue(ListFile(1810, 1812));
  importer->btn_choose_Click();
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr BETWEEN 1810 AND 1812;")), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Details WHERE Nr BETWEEN 1810 AND 1812;")), 2);
}

// A picture that does not fit on the disk any more: the picture there keeps
// its bytes, no temporary file stays, and the run names the issue and step.
// A small picture waits whole in the write buffer until the file is closed.
TEST_F(WebRunTest, AFullDiskKeepsTheOldPictureAndNamesTheIssueAndStep) {
  // All pictures served are larger than the 4096 bytes allowed below. The small ones fail only
  // when the file is closed, the large one already while it is being written, and both ways must
  // end the same.
  const struct {
    const char* name;
    const char* kind;
    const char* file;
    QByteArray bytes;  // served for the picture
    const char* step;
  } cases[] = {
      {"a small cover", "tibi", "1810tibi.jpg", JpegBytes(5000), "TiBi R/W"},
      {"a large cover", "tibi", "1810tibi.jpg", JpegBytes(60000), "TiBi R/W"},
      {"an illustration", "illu", "1810illu000.jpg", JpegBytes(5000, 'i'), "Illu R/W"},
  };
  // Length and filling differ from every picture served, so a partly replaced file could not pass
  // for the old one.
  const QByteArray old = JpegBytes(3000, 'a');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString kind = QString::fromUtf8(c.kind);
    const bool cover = kind == kPictureCover;
    ServeIssue(WebIssue{.nr = 1810});
    wiki.serve(cover ? QStringLiteral("/bilder/PR1810.jpg") : QStringLiteral("/bilder/PR1810Illu.jpg"), c.bytes, 200,
               "image/jpeg");
    const QString folder = env.dataFolder() + QLatin1Char('/') + kind + QStringLiteral("s/Perry Rhodan (Heftromane)");
    // The folder is emptied so that the listing after the run can be compared with exactly one
    // file name.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile picture(folder + QLatin1Char('/') + QString::fromUtf8(c.file));
    // The old picture has to be written and closed before the limit takes effect.
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly) && picture.write(old) == old.size());
    picture.close();
    {
      // Room for the two exchange files' first lines, none for the picture.
      const FileSizeLimit full(4096);
      ASSERT_TRUE(full.active());
      // Only the kind of picture under test is fetched, so the failure cannot come from the other
      // kind.
      RunWeb(1810, 1810, cover, !cover);
    }
    EXPECT_EQ(importer->txt_fehler->text(),
              QStringLiteral("Probleme beim Netz-Import für #1810 (") + QString::fromUtf8(c.step) + QStringLiteral(")!"));
    EXPECT_EQ(StatusText(), QStringLiteral("Fertig mit Fehlern."));
    EXPECT_EQ(Picture(kind, QString::fromUtf8(c.file)), old);
    // Hidden files are listed too, so a temporary file with a hidden name would also be found.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(c.file)});
    // The record is written only after the pictures, so a failed picture leaves just the header.
    EXPECT_EQ(FileLines(ListFile(1810, 1810)), QStringList{QStringLiteral("[Perry Rhodan Heftromane]")});
  }
}

TEST_F(WebRunTest, APageOfExactlyTheShortestSizePasses) {
  ServeIssue(WebIssue{.nr = 1810});
  // Guards the premise of the test: if the fixture's page changed its length, the run could pass
  // without touching the boundary. The failure cases cover the other side with 20479 bytes.
  ASSERT_EQ(SourcePage(WebIssue{.nr = 1810}).size(), 20480);
  RunWeb(1810, 1810, false, false);
  EXPECT_EQ(importer->txt_fehler->text(), QStringLiteral("Es sind keine Fehler aufgetreten."));
}

// Esc during the run stops it after the issue in hand; meanwhile the other
// commands and closing wait.
TEST_F(WebRunTest, EscStopsAfterTheIssueInHand) {
  for (int nr : {1810, 1811, 1812}) ServeIssue(WebIssue{.nr = nr});
  // The flags start at the values the checks at the end refuse, so the test also fails if the hook
  // never ran.
  struct Seen {
    bool choose = true, close = true, web = true, visibleAfterClose = false, idle = true;
    int shown = 0;
  } seen;
  bool stillOpen = false;
  // The handlers are nested because the windows are: this one drives the import window while the
  // menu command holds it open, and the one queued inside it fills in the range dialog that the
  // button opens. The inner one must be queued before the click, which returns only when the run
  // is over.
  modal.queue([&](QDialog* d) {
    auto* w = static_cast<frm_import*>(d);
    platform::ProcessEventsTestHook events([&](int call) {
      // The first call comes after issue 1810, while 1811 and 1812 are still to do.
      if (call != 1) return;
      seen.choose = w->btn_choose->isEnabled();
      seen.close = w->btn_verlassen->isEnabled();
      seen.web = w->btn_webupdate->isEnabled();
      seen.idle = w->ImportIdle;
      const int before = modal.shownCount();
      // Called directly, since a click on a disabled button does nothing. The command itself must
      // refuse to start a second run, which the unchanged count of shown windows proves.
      w->btn_webupdate_Click();
      w->close();
      seen.visibleAfterClose = w->isVisible();
      seen.shown = modal.shownCount() - before;
      // Posted instead of sent, so the key arrives through the event queue as a real one would. Qt
      // takes ownership of the event, hence the plain new.
      QCoreApplication::postEvent(w->txt_bericht, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    modal.queue([](QDialog* r) {
      auto* range = static_cast<frm_webimport*>(r);
      range->txt_start->setText(QStringLiteral("1810"));
      range->txt_end->setText(QStringLiteral("1812"));
      range->btn_webimport->click();
    });
    w->btn_webupdate->click();
    // Read before the close below, so it tells whether the window outlived both the close tried
    // during the run and the Esc that ended it.
    stillOpen = w->isVisible();
    EXPECT_TRUE(w->txt_bericht->text().endsWith(QStringLiteral("Abgebrochen nach #1810\r\n")));
    EXPECT_EQ(w->txt_fehler->text(), QStringLiteral("Es sind keine Fehler aufgetreten."));
    w->close();
  });
  // The whole run happens inside this call; the values gathered by the handlers are checked after
  // it returns.
  win()->mnu_import_Click();
  EXPECT_FALSE(seen.choose);
  EXPECT_FALSE(seen.close);
  EXPECT_FALSE(seen.web);
  EXPECT_FALSE(seen.idle);
  EXPECT_TRUE(seen.visibleAfterClose);
  EXPECT_EQ(seen.shown, 0);
  EXPECT_TRUE(stillOpen);
  // The files hold the issue in hand and the report says where it stopped.
  EXPECT_EQ(FileLines(ListFile(1810, 1812)).size(), 2);
  EXPECT_EQ(FileLines(DetailsFileOf(ListFile(1810, 1812))).size(), 2);
  // The stop comes before the next issue is asked for, not just before its record is written.
  EXPECT_EQ(wiki.requestCount(QStringLiteral("/wiki/Quelle:PR1811")), 0);
}

TEST_F(WebRunTest, WithoutItsAddressesTheButtonSaysHowToSetThem) {
  // Neither address set, a wiki address without its scheme, and a picture address of a form that
  // is refused. In the last two the other address is valid, and the \r right after the name makes
  // sure that only the faulty one is listed.
  const struct {
    const char* wiki;
    const char* pictures;
    const char* named;
  } cases[] = {
      {nullptr, nullptr, "WikiAddress, PictureServerAddress"},
      {"wiki.example.org", "http://127.0.0.1:1", "Adresse: WikiAddress\r"},
      {"http://127.0.0.1:1", "https://bilder.example.org/pics", "Adresse: PictureServerAddress\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    WriteSettings(c.wiki ? QString::fromLatin1(c.wiki) : QString(),
                  c.pictures ? QString::fromLatin1(c.pictures) : QString());
    // Cleared for each case, so the single box counted below belongs to this one.
    env.boxes.clear();
    importer = std::make_unique<frm_import>(win());
    importer->Form_Load();
    const int before = modal.shownCount();
    importer->btn_webupdate_Click();
    // The message comes in place of the range dialog, not after it.
    EXPECT_EQ(modal.shownCount(), before);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    const QString text = env.boxes.shown()[0].text;
    EXPECT_TRUE(text.contains(QLatin1String(c.named))) << text.toStdString();
    EXPECT_TRUE(text.contains(env.dataFolder() + QStringLiteral("/Velmora.ini")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Web]\rWikiAddress=")));
    EXPECT_TRUE(text.contains(QStringLiteral("\rPictureServerAddress=")));
  }
  EXPECT_TRUE(wiki.requests().isEmpty());
}

TEST_F(WebRunTest, ARangeEndingBeforeItStartsFetchesNothing) {
  importer = std::make_unique<frm_import>(win());
  importer->Form_Load();
  frm_webimport range(&importer->txt_bericht_Tag, importer.get());
  range.txt_start->setText(QStringLiteral("1800"));
  range.txt_end->setText(QStringLiteral("1795"));
  // The range is handed over directly, without the dialog being shown. An empty range is no error:
  // both files are still created, each with its header and no record.
  importer->WebImportRange(range);
  EXPECT_EQ(FileLines(ListFile(1800, 1795)), QStringList{QStringLiteral("[Perry Rhodan Heftromane]")});
  EXPECT_EQ(FileLines(DetailsFileOf(ListFile(1800, 1795))), QStringList{QStringLiteral("[Perry Rhodan Details]")});
  EXPECT_EQ(importer->txt_fehler->text(), QStringLiteral("Es sind keine Fehler aufgetreten."));
  EXPECT_TRUE(wiki.requests().isEmpty());
}

}  // namespace
