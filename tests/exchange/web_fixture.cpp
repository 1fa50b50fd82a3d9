/*
 * Builds the wiki pages and picture bytes that the web import tests feed to the importer, and
 * drives a whole import against local test servers. SetUp points the settings at those servers and
 * serves the cycle overview; a test then serves its issues and only afterwards calls RunWeb, which
 * fetches them during the call. What the run left on disk is read back through the file helpers at
 * the end. Page texts are inserted unescaped, so an entity in a test's data reaches the page as an
 * entity.
 */
#include "web_fixture.h"

#include "core/globals.h"
#include "platform/ansitextfile.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

namespace {
// The separator is added only once the cell has content, so one name stands alone and an empty
// list gives an empty cell. Spaces become underscores in the address only; title and link text
// keep the name as given.
QByteArray Links(const QStringList& names) {
  QByteArray cell;
  for (const QString& name : names) {
    if (!cell.isEmpty()) cell += " / ";
    cell += "<a href=\"/wiki/" + name.toUtf8().replace(' ', '_') + "\" title=\"" + name.toUtf8() + "\">" +
            name.toUtf8() + "</a>";
  }
  return cell;
}

// The label follows "<td>" without a gap, because cells are found by markers such as "<td>Titel:".
QByteArray Row(const char* label, const QByteArray& cell) {
  return QByteArray("<tr><td>") + label + "</td><td>" + cell + "</td></tr>\n";
}
}  // namespace

QByteArray SourcePage(const WebIssue& w) {
  QByteArray page = "<html><head><title>Quelle:PR" + QByteArray::number(w.nr) +
                    "</title></head><body>\n<table class=\"infobox\">\n";
  page += Row("Zyklus:", "<a href=\"/wiki/Zyklus\" title=\"" + w.cycle.toUtf8() + "\">" + w.cycle.toUtf8() + "</a>");
  page += Row("Titel:", "<b>" + w.title.toUtf8() + "</b>");
  page += Row("Untertitel:", w.subtitle.toUtf8());
  page += Row("Autor:", Links(w.authors));
  page += Row("Titelbildzeichner:", Links(w.coverArtists));
  // An unset list leaves the row out altogether, while a set but empty list gives a row with an
  // empty cell; tests can tell the two apart.
  if (w.illustrators) page += Row("Innenillustrator:", Links(*w.illustrators));
  page += Row("Erstmals erschienen:", w.date.toUtf8());
  page += Row("Hauptpersonen:", Links(w.persons));
  if (w.crossSection)
    page += Row("Risszeichnung:", Links({w.crossSection->first}) + " von " + Links({w.crossSection->second}));
  page += "</table>\n";
  const QByteArray end = "</body></html>\n";
  const QByteArray open = "<!-- ", close = " -->";
  // A comment pads the page to exactly w.size bytes. With 1500 bytes so far and a size of 20000,
  // the end takes 15 and the comment marks 9, leaving 18476 for the filling. A page already too
  // long for that is left as it is, never cut.
  const qsizetype room = w.size - page.size() - end.size() - open.size() - close.size();
  if (room > 0) page += open + QByteArray(room, 'x') + close;
  return page + end;
}

// All entries share one address, so a cycle can be told only by the quoted name in its title; its
// number is the link text before the dot.
QByteArray CycleOverview(const QList<std::pair<QString, int>>& cycles) {
  QByteArray page = "<html><body><ul>\n";
  for (const auto& [name, number] : cycles)
    page += "<li><a href=\"/wiki/Portal:X\" title=\"Portal &quot;" + name.toUtf8() + "&quot;\">" +
            QByteArray::number(number) + ".</a> " + name.toUtf8() + "</li>\n";
  return page + "</ul></body></html>\n";
}

// The picture's path stands in the link, while the image source is a mere "x" that leads nowhere
// useful.
QByteArray PicturePage(const QString& path) {
  return "<html><body><div class=\"fullImageLink\" id=\"file\"><a href=\"" + path.toUtf8() +
         "\"><img src=\"x\"></a></div></body></html>";
}

// The signature is followed by filling up to the given size; a size below the signature's four
// bytes does not shorten it.
QByteArray JpegBytes(int size, char fill) { return QByteArray("\xFF\xD8\xFF\xE0").leftJustified(size, fill); }
QByteArray GifBytes(int size, char fill) { return QByteArray("GIF89a").leftJustified(size, fill); }

void WebImportTest::SetUp() {
  ImportTest::SetUp();
  WriteSettings(wiki.address(), pictures.address());
  ServeOverview();
}

// A null address leaves its key out, while an empty one writes the key without a value. Each call
// replaces the whole file, so nothing from an earlier call survives. The extra lines land in the
// [Web] section, after the timeout, which is short so that pages that never answer do not hold up
// the tests.
void WebImportTest::WriteSettings(const QString& wikiAddress, const QString& picturesAddress,
                                  const QString& extra) const {
  QByteArray ini = "[Web]\n";
  if (!wikiAddress.isNull()) ini += "WikiAddress=" + wikiAddress.toUtf8() + "\n";
  if (!picturesAddress.isNull()) ini += "PictureServerAddress=" + picturesAddress.toUtf8() + "\n";
  ini += "TimeoutMs=300\n" + extra.toUtf8();
  QFile file(g_DataFolder + QStringLiteral("/Velmora.ini"));
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(ini);
}

void WebImportTest::ServeOverview() {
  wiki.serve(QStringLiteral("/wiki/Zyklen"),
             CycleOverview({{QStringLiteral("Die Dritte Macht"), 1}, {QStringLiteral("Die Meister der Insel"), 12},
                            {QStringLiteral("Die Meister"), 13}}));
}

// A picture takes two requests: the "Datei" page names the path, and the path delivers the bytes.
// Both are served by the wiki here, not by the picture server.
void WebImportTest::ServeIssue(const WebIssue& issue, bool wikiIllustration) {
  const QString nr = QString::number(issue.nr);
  wiki.serve(QStringLiteral("/wiki/Quelle:PR") + nr, SourcePage(issue));
  wiki.serve(QStringLiteral("/wiki/Datei:PR") + nr + QStringLiteral(".jpg"),
             PicturePage(QStringLiteral("/bilder/PR") + nr + QStringLiteral(".jpg")));
  // The size depends on the number, 5010 bytes for issue 1810 and 5011 for 1811, so mixed-up
  // covers of neighbouring issues show.
  wiki.serve(QStringLiteral("/bilder/PR") + nr + QStringLiteral(".jpg"), JpegBytes(5000 + issue.nr % 100), 200,
             "image/jpeg");
  if (wikiIllustration) {
    wiki.serve(QStringLiteral("/wiki/Datei:PR") + nr + QStringLiteral("Illu.jpg"),
               PicturePage(QStringLiteral("/bilder/PR") + nr + QStringLiteral("Illu.jpg")));
    wiki.serve(QStringLiteral("/bilder/PR") + nr + QStringLiteral("Illu.jpg"), JpegBytes(4000, 'i'), 200,
               "image/jpeg");
  } else {
    wiki.serve(QStringLiteral("/wiki/Datei:PR") + nr + QStringLiteral("Illu.jpg"),
               "<html><body>Keine Datei mit diesem Namen.</body></html>", 404);
  }
}

// The dialog's answers have to be queued before the click, because the click opens the dialog and
// returns only after it has closed. The cast relies on the range dialog being the next one shown.
// The fixture keeps the importer, so the returned pointer is valid only until the next run
// replaces it.
frm_import* WebImportTest::RunWeb(int start, int end, bool covers, bool illustrations) {
  importer = std::make_unique<frm_import>(win());
  importer->Form_Load();
  modal.queue([=](QDialog* d) {
    auto* range = static_cast<frm_webimport*>(d);
    range->txt_start->setText(QString::number(start));
    range->txt_end->setText(QString::number(end));
    range->chk_tibi->setChecked(covers);
    range->chk_illu->setChecked(illustrations);
    range->btn_webimport->click();
  });
  importer->btn_webupdate_Click();
  return importer.get();
}

QString WebImportTest::ListFile(int start, int end) const {
  return env.dataFolder() + QStringLiteral("/import/WebImport_#%1-%2.dat").arg(start).arg(end);
}

// A missing file gives no lines. Splitting "a\r\nb\r\n" yields "a", "b" and an empty rest; just
// that one rest is removed, so a blank line at the end of the file still counts.
QStringList WebImportTest::FileLines(const QString& path) const {
  if (!QFile::exists(path)) return {};
  const QByteArray bytes = ReadBytes(path);
  EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
  QStringList lines = platform::FromAnsi(bytes).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The folder name is the kind with an "s" added, so callers pass the kind without it. A missing
// picture and an empty file both come back as an empty array.
QByteArray WebImportTest::Picture(const QString& kind, const QString& name) const {
  const QString path = env.dataFolder() + QLatin1Char('/') + kind + QStringLiteral("s/Perry Rhodan (Heftromane)/") + name;
  return QFile::exists(path) ? ReadBytes(path) : QByteArray();
}
