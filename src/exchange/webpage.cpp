// Reading the wiki's pages: cells of the info box, decoding, link texts,
// authors, dates, persons, the cycle number and the picture path.

#include "exchange/webpage.h"

#include "core/numbertext.h"

#include <QStringDecoder>

#include <climits>

namespace {

// Values are cut out of the wiki's pages by plain text search, without building a tree of the
// HTML. WebPageText turns the fetched bytes into a page, CutWebCell takes one cell after another
// from it while the caller's position moves forward, and DecodeHtmlText makes a cut readable. The
// link, person and date functions work on such a decoded cell, whereas the cycle number and
// picture path are searched in the raw page. Nothing is kept between calls; a failed step shows in
// an empty optional or in the cell's outcome.
constexpr int kAuthorWidth = 25;  // HEFTLIST.Autor
constexpr int kMaxPersons = 9;

// An apostrophe, although the page may write a double quote: DecodeHtmlText has turned double
// quotes into apostrophes by then. On an undecoded cell, links written with double quotes would be
// missed.
const QString kLinkStart = QStringLiteral("'>");
const QString kLinkEnd = QStringLiteral("</a>");

// The texts of the links of a decoded cell, each from after "'>" up to the
// next "</a>"; at most limit of them. Nothing when one has no end.
std::optional<QStringList> LinkTexts(const QString& cell, int limit) {
  QStringList texts;
  qsizetype pos = 0;
  // The limit is tested before the next search, so an unclosed link after the last wanted one does
  // no harm. A cell without links gives an empty list, not a failure.
  while (texts.size() < limit) {
    const qsizetype start = FindNoCase(cell, kLinkStart, pos);
    if (start < 0) break;
    const qsizetype begin = start + kLinkStart.size();
    const qsizetype end = FindNoCase(cell, kLinkEnd, begin);
    if (end < 0) return std::nullopt;
    texts << cell.mid(begin, end - begin);
    pos = end;
  }
  return texts;
}

// Blanks only: a carriage return stays, as the wiki's text has it.
QString TrimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return text.mid(first, last - first);
}

}  // namespace

QString WebPageText(const QByteArray& body) { return QString::fromLatin1(body); }

qsizetype FindNoCase(const QString& text, const QString& what, qsizetype from) {
  // QString::indexOf would count a negative start from the end of the text, so it is refused here.
  if (from < 0 || from > text.size()) return -1;
  return text.indexOf(what, from, Qt::CaseInsensitive);
}

// For "<b>Nr</b><td>12</td>" with marker "Nr", opening "<td>" and closing "</td>", the marker is
// at 3, the value "12" begins at 13, and *pos becomes 15. That is the start of the closing text,
// which the next search can therefore still find.
WebCell CutWebCell(const QString& page, qsizetype* pos, const QString& marker, const QString& opening,
                   const QString& closing) {
  WebCell cell;
  const qsizetype at = FindNoCase(page, marker, *pos);
  if (at < 0) return cell;
  qsizetype begin = at + marker.size();
  if (!opening.isEmpty()) {
    const qsizetype open = FindNoCase(page, opening, begin);
    if (open < 0) {
      cell.outcome = WebCell::NoOpening;
      return cell;
    }
    begin = open + opening.size();
  }
  const qsizetype end = FindNoCase(page, closing, begin);
  if (end < 0) {
    cell.outcome = WebCell::NoClosing;
    return cell;
  }
  cell.outcome = WebCell::Cut;
  cell.value = page.mid(begin, end - begin);
  cell.begin = begin;
  *pos = end;
  return cell;
}

std::optional<QString> DecodeHtmlText(const QString& cut) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Latin-1 gives back the page's original bytes. The conversion runs on assignment to the
  // QString, so hasError has an answer only afterwards; Stateless makes a sequence broken off at
  // the end an error too.
  QString text = utf8.decode(cut.toLatin1());
  if (utf8.hasError()) return std::nullopt;
  // In this order, the entity names with their exact letter case.
  static const struct {
    const char16_t* entity;
    const char16_t* replacement;
  } kReplacements[] = {
      {u"&auml;", u"ä"},  {u"&nbsp;", u"-"},  {u"&#160;", u" "},  {u"\u2013", u"-"},
      {u"&uuml;", u"ü"},  {u"&ouml;", u"ö"},  {u"&szlig;", u"ß"}, {u"&Auml;", u"Ä"},
      {u"&Uuml;", u"Ü"},  {u"&Ouml;", u"Ö"},  {u"&eacute;", u"é"}, {u"\"", u"'"},
      {u"\n", u" "},
  };
  for (const auto& r : kReplacements)
    text.replace(QString::fromUtf16(r.entity), QString::fromUtf16(r.replacement), Qt::CaseSensitive);
  // Trimming comes last because line feeds and "&#160;" have only now become blanks.
  return TrimBlanks(text);
}

std::optional<QString> ExtractLinkTexts(const QString& cell) {
  if (FindNoCase(cell, kLinkStart) < 0) {
    const qsizetype td = FindNoCase(cell, QStringLiteral("<td>"));
    return td < 0 ? cell : cell.mid(td + 4);
  }
  const std::optional<QStringList> texts = LinkTexts(cell, INT_MAX);
  if (!texts) return std::nullopt;
  return texts->join(QStringLiteral(" / "));
}

// "Anton Beispiel / Berta Muster" has 29 characters; the first pass gives "A. Beispiel / Berta
// Muster" with 26, the second "A. Beispiel / B. Muster" with 23. When every name is shortened, the
// result may still exceed the width.
QString ShortenAuthors(const QString& authors) {
  QString text = authors;
  if (text.size() <= kAuthorWidth) return text;
  qsizetype start = 0;
  for (;;) {
    const qsizetype blank = text.indexOf(u' ', start);
    if (blank < 0) break;
    text = text.left(start + 1) + QStringLiteral(". ") + text.mid(blank + 1);
    const qsizetype separator = FindNoCase(text, QStringLiteral(" / "), start + 1);
    if (separator < 0 || text.size() <= kAuthorWidth) break;
    start = separator + 3;
  }
  return text;
}

std::optional<QString> RebuildWebDate(const QString& cell) {
  QStringList words;
  qsizetype pos = 0;
  while (words.size() < 3) {
    const qsizetype blank = cell.indexOf(u' ', pos);
    if (blank < 0) break;
    words << cell.mid(pos, blank - pos);
    pos = blank + 1;
  }
  if (words.size() < 3) return std::nullopt;
  // The fourth word is the whole rest, further blanks included.
  words << cell.mid(pos);
  QString day = words[1];
  day.remove(u'.');
  if (day.size() == 1) day.prepend(u'0');
  return words[3] + u'-' + words[2] + u'-' + day;
}

std::optional<QStringList> WebPersonNames(const QString& cell) { return LinkTexts(cell, kMaxPersons); }

// The name is compared as it stands, so its umlauts must have the same form as in the undecoded
// overview.
std::optional<int> CycleNumberOnOverview(const QString& overview, const QString& cycleName) {
  // The closing quote after the name: a cycle whose name begins with
  // another's is not that one.
  const QString title = QStringLiteral("title=\"Portal &quot;") + cycleName + QStringLiteral("&quot;");
  const qsizetype at = FindNoCase(overview, title);
  if (at < 0) return std::nullopt;
  const qsizetype open = FindNoCase(overview, QStringLiteral("\">"), at + title.size());
  if (open < 0) return std::nullopt;
  const qsizetype begin = open + 2;
  // The full stop belongs to the closing text, so "7.</a>" leaves just "7" to parse.
  const qsizetype end = FindNoCase(overview, QStringLiteral(".</a>"), begin);
  if (end < 0) return std::nullopt;
  int number = 0;
  if (!ParseWholeNumber(overview.mid(begin, end - begin), &number) || number < 0) return std::nullopt;
  return number;
}

std::optional<QString> PicturePathOnPage(const QString& page) {
  const qsizetype at = FindNoCase(page, QStringLiteral("fullImageLink"));
  if (at < 0) return std::nullopt;
  const QString href = QStringLiteral("<a href=\"");
  const qsizetype open = FindNoCase(page, href, at);
  if (open < 0) return std::nullopt;
  const qsizetype begin = open + href.size();
  const qsizetype end = FindNoCase(page, QStringLiteral("\">"), begin);
  if (end < 0) return std::nullopt;
  return page.mid(begin, end - begin);
}

QString PictureBytesExtension(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xD8\xFF")) return QStringLiteral(".jpg");
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return QStringLiteral(".gif");
  // "BM", then the file's size and two reserved words, then the offset of
  // the pixels: a header of 14 bytes at least.
  if (bytes.size() >= 26 && bytes.startsWith("BM")) return QStringLiteral(".bmp");
  return {};
}
