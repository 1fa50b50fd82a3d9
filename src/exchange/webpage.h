#pragma once

// What the web import reads out of the wiki's pages: the cells of a source
// page's info box, the texts inside them, the cycle number on the cycle
// overview and the picture path on a picture page. A page is held as it
// came, one character for each byte, and searched undecoded; every search
// ignores letter case. A value is decoded (UTF-8 and a few entities) only
// where the import asks for it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The page as fetched: one character for each byte.
QString WebPageText(const QByteArray& body);

// The position of what in text from from on, letter case ignored; -1 when
// it is not there.
qsizetype FindNoCase(const QString& text, const QString& what, qsizetype from = 0);

// One cell of the info box. The marker is searched from *pos; the value
// begins after it and, with an opening text, after the first opening text
// that follows; it ends before the first closing text after its beginning,
// where *pos then stands. A cut that fails leaves *pos as it was.
struct WebCell {
  enum Outcome { Cut, NoMarker, NoOpening, NoClosing };
  Outcome outcome = NoMarker;
  QString value;
  qsizetype begin = -1;  // where the value begins in the page
};
WebCell CutWebCell(const QString& page, qsizetype* pos, const QString& marker, const QString& opening,
                   const QString& closing);

// The value as UTF-8 with the wiki's entities for umlauts, ß, é and blanks
// replaced, double quotes as apostrophes, line feeds as blanks and blanks
// around it removed. Nothing when the bytes are no UTF-8.
std::optional<QString> DecodeHtmlText(const QString& cut);

// The link texts of a decoded cell joined by " / "; without links the text
// after the cell's first "<td>" (or the whole text). Nothing when a link
// has no end.
std::optional<QString> ExtractLinkTexts(const QString& cell);

// Authors longer than the list's 25 characters: first names shrunk to their
// initial, one author after the other, until the text fits.
QString ShortenAuthors(const QString& authors);

// "Freitag, 3. Juni 1966" gives "1966-Juni-03"; nothing for a text of
// fewer than four words.
std::optional<QString> RebuildWebDate(const QString& cell);

// The link texts of the decoded persons cell in page order, at most nine.
// Nothing when a link has no end.
std::optional<QStringList> WebPersonNames(const QString& cell);

// The number of the named cycle on the cycle overview: the link text before
// ".</a>" of the portal link whose title names exactly this cycle. Nothing
// when the overview has no such link or its text is no number.
std::optional<int> CycleNumberOnOverview(const QString& overview, const QString& cycleName);

// The picture path on a picture page: the link after "fullImageLink".
// Nothing when the page has none.
std::optional<QString> PicturePathOnPage(const QString& page);

// The extension a picture's bytes have (".jpg", ".gif", ".bmp"); empty
// for bytes that are none of these.
QString PictureBytesExtension(const QByteArray& bytes);
