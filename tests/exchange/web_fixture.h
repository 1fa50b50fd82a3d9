#pragma once

#include "exchange/frm_webimport.h"
#include "httpserver.h"
#include "import_fixture.h"

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <utility>

// One issue's source page on the wiki as the web import reads it: the rows
// of the info box in the order they are cut, padded to a page's size.
struct WebIssue {
  int nr = 1810;
  QString cycle = QStringLiteral("Die Dritte Macht");
  QString title = QStringLiteral("Der Titel");
  QString subtitle = QStringLiteral("Ein Untertitel");
  QStringList authors{QStringLiteral("Anna Berg")};
  QStringList coverArtists{QStringLiteral("Tim Bild")};
  std::optional<QStringList> illustrators = QStringList{QStringLiteral("Ina Zeich")};
  QString date = QStringLiteral("Freitag, 3. Juni 1966");
  QStringList persons{QStringLiteral("Perry Rhodan"), QStringLiteral("Reginald Bull")};
  std::optional<std::pair<QString, QString>> crossSection = std::nullopt;  // object, artist
  int size = 20480;  // bytes, when the rows take less
};
QByteArray SourcePage(const WebIssue& issue);

// The cycle overview: each cycle's portal link with its number.
QByteArray CycleOverview(const QList<std::pair<QString, int>>& cycles);
// A picture page linking to path.
QByteArray PicturePage(const QString& path);
// Bytes that begin like a JPEG or a GIF, of the given size.
QByteArray JpegBytes(int size, char fill = 'j');
QByteArray GifBytes(int size, char fill = 'g');

// The import window on the default list, with a wiki and a picture server
// on 127.0.0.1 and their addresses set in Velmora.ini.
class WebImportTest : public ImportTest {
 protected:
  void SetUp() override;

  // Writes the web settings (the addresses of the two servers unless
  // given, a short time-out so a silent server ends the fetch soon).
  void WriteSettings(const QString& wiki, const QString& pictures, const QString& extra = QString()) const;
  // Serves issue's source page and its two picture pages: the cover on
  // the wiki, the illustration on the wiki or (wikiIllustration false)
  // none, so the picture server's series is asked for.
  void ServeIssue(const WebIssue& issue, bool wikiIllustration = true);
  void ServeOverview();

  // Loads a new import window, confirms the range in its range dialog as
  // the user would and lets the run go.
  frm_import* RunWeb(int start, int end, bool covers = true, bool illustrations = true);

  QString ListFile(int start, int end) const;
  // The lines of a written exchange file; empty when it is missing.
  QStringList FileLines(const QString& path) const;
  // The picture file of an entry below the list folder of kind, or "" when missing.
  QByteArray Picture(const QString& kind, const QString& name) const;

  TestHttpServer wiki;
  TestHttpServer pictures;
};
