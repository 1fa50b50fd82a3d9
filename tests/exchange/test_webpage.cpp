// Reading the wiki's pages: cutting cells, decoding values, link texts,
// authors, dates, persons, the cycle number and the picture path.

#include "exchange/webpage.h"

#include <gtest/gtest.h>

namespace {

// A page as it arrives: UTF-8 bytes, one character each.
QString Page(const char* utf8) { return WebPageText(QByteArray(utf8)); }

// The position is both input and output: each cut searches from it and moves it, so repeated cuts
// walk down the page. The first call matches "<TD>" and "<B>" despite their capitals and takes
// "Eins"; the second, with the same arguments, goes on from there and takes "Zwei".
TEST(WebPageTest, CellsAreCutFromThePositionOnIgnoringCase) {
  const QString page = Page("<TD>Titel:</td><td><B>Eins</b></td> <td>Titel:</td><td><b>Zwei</b>");
  qsizetype pos = 0;
  WebCell cell = CutWebCell(page, &pos, QStringLiteral("<td>Titel:"), QStringLiteral("<b>"), QStringLiteral("</b>"));
  EXPECT_EQ(cell.outcome, WebCell::Cut);
  EXPECT_EQ(cell.value, QStringLiteral("Eins"));
  // The position rests on the closing mark itself, not behind it, so the next cut can still see
  // that mark.
  EXPECT_EQ(page.mid(pos, 4), QStringLiteral("</b>"));
  cell = CutWebCell(page, &pos, QStringLiteral("<td>Titel:"), QStringLiteral("<b>"), QStringLiteral("</b>"));
  EXPECT_EQ(cell.value, QStringLiteral("Zwei"));
  // A failed cut leaves the position where it was.
  const qsizetype before = pos;
  EXPECT_EQ(CutWebCell(page, &pos, QStringLiteral("<td>Autor:"), {}, QStringLiteral("</td>")).outcome, WebCell::NoMarker);
  // The position still stands on the "</b>" after "Zwei", the last text of the page. The marker is
  // therefore found there, and only the missing "<i>" makes the cut fail.
  EXPECT_EQ(CutWebCell(page, &pos, QStringLiteral("</b>"), QStringLiteral("<i>"), QStringLiteral("</i>")).outcome,
            WebCell::NoOpening);
  qsizetype start = 0;
  // With an empty opening the value begins right after the marker, so the only thing left to miss
  // is the closing mark.
  EXPECT_EQ(CutWebCell(page, &start, QStringLiteral("<td>Titel:"), {}, QStringLiteral("</tr>")).outcome,
            WebCell::NoClosing);
  EXPECT_EQ(pos, before);
  EXPECT_EQ(start, 0);
}

// Page() keeps one character per byte, so a raw "Ä" arrives as two characters and is joined only
// in decoding. The cases also pin the less obvious rules: "&nbsp;" becomes a hyphen but "&#160;" a
// space, double quotes become single ones, entity names are case-sensitive, "&amp;" stays as it
// is, and a line feed becomes a space while a carriage return stays.
TEST(WebPageTest, DecodingTakesUtf8AndTheWikisEntities) {
  const struct {
    const char* cut;
    const char* decoded;
  } cases[] = {
      {"&Auml;rger", "Ärger"},       {"&auml;", "ä"},
      {"A&nbsp;B", "A-B"},           {"A&#160;B", "A B"},
      {"Sag \"Ja\"", "Sag 'Ja'"},    {"  blank  ", "blank"},
      {"\xC3\x84rger", "Ärger"},     {"Gro&szlig;e &Ouml;de &Uuml;ber &ouml;&uuml;&eacute;", "Große Öde Über öüé"},
      {"A \xE2\x80\x93 B", "A - B"}, {"&AUML;&amp;", "&AUML;&amp;"},
      {"eins\nzwei\n", "eins zwei"}, {"eins\r\nzwei", "eins\r zwei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    const std::optional<QString> decoded = DecodeHtmlText(Page(c.cut));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, QString::fromUtf8(c.decoded));
  }
  // Bytes that are no UTF-8 are no text of the wiki.
  EXPECT_FALSE(DecodeHtmlText(Page("\xE4rger")).has_value());
  // 0xC3 announces a second byte that never comes, so a value cut in the middle of a character
  // gives no result rather than a damaged one.
  EXPECT_FALSE(DecodeHtmlText(Page("cut off \xC3")).has_value());
}

// Link texts are joined with " / ". Without a link the text behind the cell's opening tag is
// taken, or the whole input if there is no cell. A link that never closes gives no result.
TEST(WebPageTest, LinkTextsAndPersons) {
  EXPECT_EQ(ExtractLinkTexts(QStringLiteral("</td><td><a title='A'>A</a> und <a title='B'>B</a>")),
            QStringLiteral("A / B"));
  EXPECT_EQ(ExtractLinkTexts(QStringLiteral("</td><td>Ohne Link")), QStringLiteral("Ohne Link"));
  EXPECT_EQ(ExtractLinkTexts(QStringLiteral("Ohne Zelle")), QStringLiteral("Ohne Zelle"));
  EXPECT_FALSE(ExtractLinkTexts(QStringLiteral("<a title='A'>A ohne Ende")).has_value());

  QString eleven;
  // Both %1 in the pattern are filled by the one arg() call, so title and text of each link agree.
  for (int i = 1; i <= 11; ++i) eleven += QStringLiteral("<a title='P%1'>P%1</a>, ").arg(i);
  // Eleven links go in and nine names come out: P10 and P11 are dropped without the call failing.
  const std::optional<QStringList> nine = WebPersonNames(eleven);
  ASSERT_TRUE(nine.has_value());
  EXPECT_EQ(nine->size(), 9);
  EXPECT_EQ(nine->first(), QStringLiteral("P1"));
  EXPECT_EQ(nine->last(), QStringLiteral("P9"));
  EXPECT_EQ(WebPersonNames(QStringLiteral("<a t='x'>A</a><a t='y'>B</a><a t='z'>C</a>")),
            QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  // No links is an empty list, not a missing result; an empty optional would not compare equal
  // here.
  EXPECT_EQ(WebPersonNames(QStringLiteral("keine")), QStringList());
}

// The limit lies between the first two cases: 26 characters are shortened, 25 are left alone.
// First names shrink to an initial from the left until the text fits, so "Carl Dorn" stays whole
// once "A. Berg" has brought the first case down to 19. The third case is still 28 long after two
// names, so the last shrinks too. A name without a space has no first name to shorten and stays
// too long.
TEST(WebPageTest, AuthorsAreShortenedToFitTheList) {
  const struct {
    const char* authors;
    const char* shortened;
  } cases[] = {
      {"Anna-Lena Berg / Carl Dorn", "A. Berg / Carl Dorn"},
      {"Anna-Lena Berg / Carl Dor", "Anna-Lena Berg / Carl Dor"},
      {"Anna-Lena Berg / Carl-Otto Dorn / Eva Fink", "A. Berg / C. Dorn / E. Fink"},
      {"Einwortohneleerzeichenxxxxxxx", "Einwortohneleerzeichenxxxxxxx"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenAuthors(QString::fromUtf8(c.authors)), QString::fromUtf8(c.shortened));
}

// The text is split at spaces: the first word is dropped, the day loses its dot and is padded to
// two digits, and the month stays a name.
TEST(WebPageTest, DatesAreRebuiltFromFourWords) {
  EXPECT_EQ(RebuildWebDate(QStringLiteral("Freitag, 3. Juni 1966")), QStringLiteral("1966-Juni-03"));
  // The tag sticks to the dropped first word and so does no harm, while everything after the month
  // counts as the year, including "(Nachdruck)".
  EXPECT_EQ(RebuildWebDate(QStringLiteral("<td>Dienstag, 14. März 1967 (Nachdruck)")),
            QStringLiteral("1967 (Nachdruck)-März-14"));
  EXPECT_FALSE(RebuildWebDate(QStringLiteral("3. Juni 1966")).has_value());
  EXPECT_FALSE(RebuildWebDate(QString()).has_value());
}

// The longer name stands first on the page, so a search by prefix alone would answer 12 for "Die
// Meister". The closing "&quot;" has to follow the name directly.
TEST(WebPageTest, TheCycleIsFoundByItsWholeName) {
  const QString overview = Page(
      "<a href=\"/wiki/P\" title=\"Portal &quot;Die Meister der Insel&quot;\">12.</a>\n"
      "<a href=\"/wiki/P\" title=\"Portal &quot;Die Meister&quot;\">13.</a>\n"
      "<a href=\"/wiki/P\" title=\"Portal &quot;Ohne Nummer&quot;\">zwei.</a>\n");
  EXPECT_EQ(CycleNumberOnOverview(overview, QStringLiteral("Die Meister der Insel")), 12);
  // A cycle whose name begins another's is not that one.
  EXPECT_EQ(CycleNumberOnOverview(overview, QStringLiteral("Die Meister")), 13);
  EXPECT_FALSE(CycleNumberOnOverview(overview, QStringLiteral("Die")).has_value());
  // The cycle is listed, but its link text "zwei." holds no digits, so there is no number to
  // return.
  EXPECT_FALSE(CycleNumberOnOverview(overview, QStringLiteral("Ohne Nummer")).has_value());
}

// The path counts only inside the "fullImageLink" element; the same link elsewhere on a page is
// ignored. The file type comes from the leading bytes, not from a name, so an error page delivered
// in place of a picture gets an empty extension.
TEST(WebPageTest, PicturePathsAndPictureBytes) {
  EXPECT_EQ(PicturePathOnPage(Page("<div class=\"fullImageLink\"><a href=\"/b/PR1810.jpg\"><img></a>")),
            QStringLiteral("/b/PR1810.jpg"));
  EXPECT_FALSE(PicturePathOnPage(Page("<a href=\"/b/PR1810.jpg\">")).has_value());
  EXPECT_EQ(PictureBytesExtension(QByteArray("\xFF\xD8\xFF\xE0xxxx")), QStringLiteral(".jpg"));
  EXPECT_EQ(PictureBytesExtension("GIF87a....."), QStringLiteral(".gif"));
  EXPECT_EQ(PictureBytesExtension("GIF89a....."), QStringLiteral(".gif"));
  // "BM" alone is too weak a sign: padded to 54 bytes it is taken for a bitmap, as two bare bytes
  // it is not.
  EXPECT_EQ(PictureBytesExtension(QByteArray("BM").leftJustified(54, '\0')), QStringLiteral(".bmp"));
  EXPECT_EQ(PictureBytesExtension("BM"), QString());
  EXPECT_EQ(PictureBytesExtension("<html>Nicht gefunden</html>"), QString());
}

}  // namespace
