/*
 * Draws on a print document, writes it as a PDF and reads the words, pages, title and pixels back
 * from that file. Positions are in tenths of a millimetre from the corner of the paper, so what
 * was drawn and what is read back compare directly. Printing and preview run through test hooks
 * that stand in for the user's choices, message boxes and dialogs. State reports arrive through
 * the event loop, so a test has to let events run before it checks them.
 */
#include "pdftext.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/printpreview.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace {

using platform::PrintPreview;

// A fresh document on the PDF output, A4 portrait, 10 mm printable margins.
class PrintPreviewTest : public ::testing::Test {
 protected:
  // Orientation 1 is portrait and 2 is landscape. The margins are set explicitly because the
  // expected printable areas are worked out from them.
  PrintPreviewTest() {
    doc.Reset();
    doc.setOrientation(1);
    doc.printer().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  }
  // A failed write is recorded but does not end the test, so the path comes back either way. Calls
  // without a name write over the same doc.pdf.
  QString Print(const QString& name = QStringLiteral("doc.pdf")) {
    const QString path = temp.file(name);
    EXPECT_TRUE(doc.WritePdf(path));
    return path;
  }
  // The words of the printed document that read text.
  std::vector<PdfWord> WordsOf(const QString& text) {
    std::vector<PdfWord> found;
    for (const PdfWord& w : PdfWords(Print())) if (w.text == text) found.push_back(w);
    return found;
  }
  // The reports of the component, in the order they arrived.
  QList<int> CollectStates() {
    // Reports still waiting in the event loop are delivered here; without this the list could lack
    // the latest ones.
    QCoreApplication::processEvents();
    return states;
  }

  TempFolder temp;
  PrintPreview doc;
  QList<int> states;
  // The list only grows during a test, so a later check sees the earlier reports too: the preview
  // test reads 3 first and then 3, 0.
  void SetUp() override {
    QObject::connect(&doc, &PrintPreview::StateChange, [this](int s) { states << s; });
  }
};

TEST_F(PrintPreviewTest, PaperAndPrintableAreaInTenthsOfAMillimetre) {
  EXPECT_EQ(doc.PageWidth(), 2100);
  EXPECT_EQ(doc.PageHeight(), 2970);
  int l = 0, t = 0, r = 0, b = 0;
  doc.PrintableArea(l, t, r, b);
  // Building both rectangles from corner points keeps the four edges as they are: 2100 - 100 =
  // 2000 on the right and 2970 - 100 = 2870 at the bottom.
  EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(QPoint(100, 100), QPoint(2000, 2870)));

  // Turning the page swaps width and height while the 10 mm margins stay, so the right edge
  // becomes 2970 - 100 and the bottom 2100 - 100.
  EXPECT_TRUE(doc.setOrientation(2));
  EXPECT_EQ(doc.Orientation(), 2);
  EXPECT_EQ(doc.PageWidth(), 2970);
  EXPECT_EQ(doc.PageHeight(), 2100);
  doc.PrintableArea(l, t, r, b);
  EXPECT_EQ(r, 2870);
  EXPECT_EQ(b, 2000);
  EXPECT_TRUE(doc.PageSetupProblem().isEmpty());
}

TEST_F(PrintPreviewTest, APageSetUpWithoutPrintableRoomIsNamed) {
  // Room in portrait, none once the page lies on its side.
  doc.printer().setPageMargins(QMarginsF(20, 140, 20, 140), QPageLayout::Millimeter);
  // Upright, the margins take 280 of 297 mm in height, which leaves 17 mm.
  EXPECT_TRUE(doc.PageSetupProblem().isEmpty());
  doc.setOrientation(2);
  // On its side the paper is only 210 mm high, less than the 280 mm the top and bottom margins
  // need together.
  EXPECT_EQ(doc.PageSetupProblem(), QStringLiteral("Auf dem Papier bleibt kein druckbarer Bereich."));
}

TEST_F(PrintPreviewTest, TextStandsWhereItsPointAndAlignmentSay) {
  // Font sizes are in tenths of a point, so 120 is 12 pt.
  doc.SetFont(QStringLiteral("Courier New"), 120, 0, 0);
  struct Case {
    int align;
    const char* text;
  } cases[] = {{0, "Links"}, {2, "Rechts"}, {6, "Mitte"}};
  // Rows 200 units apart keep the words from touching and give each a top edge that the last loop
  // can work out from its index: 500, 700, 900.
  int y = 500;
  for (const Case& c : cases) {
    doc.setTextAlign(c.align);
    doc.TextOut(1000, y, QString::fromLatin1(c.text));
    y += 200;
  }
  const std::vector<PdfWord> words = PdfWords(Print());
  // The checks below index into the list, so a wrong count has to end the test here.
  ASSERT_EQ(words.size(), 3u);
  int width = 0, height = 0;
  // Measured with the font that drew the words, which ties the measured size to what really lands
  // on the paper.
  doc.MeasureText(QStringLiteral("Links"), width, height);
  // Left: starts at x; right: ends at x; centred: its middle at x. The top is y.
  EXPECT_NEAR(words[0].box.left(), 1000, 5);
  EXPECT_NEAR(words[1].box.right(), 1000, 5);
  EXPECT_NEAR(words[2].box.center().x(), 1000, 5);
  EXPECT_NEAR(words[0].box.width(), width, 5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(words[i].box.top(), 500 + 200 * i, 8) << i;
    EXPECT_NEAR(words[i].box.height(), height, 8) << i;
  }
}

TEST_F(PrintPreviewTest, CourierNewIsAFixedPitchFontOfSixTenthsOfItsSize) {
  doc.SetFont(QStringLiteral("Courier New"), 80, 20, 0);
  int wide = 0, narrow = 0, h = 0;
  doc.MeasureText(QStringLiteral("MMMMMMMMMM"), wide, h);
  doc.MeasureText(QStringLiteral("iiiiiiiiii"), narrow, h);
  // The widest and the narrowest letters take the same room only in a fixed-pitch font; a
  // proportional substitute would fail here.
  EXPECT_EQ(wide, narrow);
  // 8 pt is 28.2 units; a character is 0.6 of it.
  EXPECT_NEAR(wide, 10 * 0.6 * 8 * 254 / 72.0, 2);
  // The height is that of a line, not the bare font size: 32 units against 28.2.
  EXPECT_NEAR(h, 32, 2);
}

TEST_F(PrintPreviewTest, ClippedTextKeepsOnlyTheCharactersThatFitWhole) {
  doc.SetFont(QStringLiteral("Courier New"), 100, 0, 0);
  int w = 0, h = 0;
  // The clips below are built from the width of one character, so they follow the font. Their
  // slack of one or two units absorbs rounding but is far too small to let in another character.
  doc.MeasureText(QStringLiteral("A"), w, h);
  struct Case {
    int align;
    int angle;
    int x, y;
    QRect clip;  // left, top, right, bottom as the call takes them
    const char* kept;
  } cases[] = {
      // Five characters of room from the text's start.
      {0, 0, 300, 300, QRect(QPoint(300, 250), QPoint(300 + 5 * w + 2, 400)), "ABCDE"},
      // Centred on the clip's left edge: its left half is gone.
      {6, 0, 300, 700, QRect(QPoint(300, 650), QPoint(1500, 800)), "FGHIJ"},
      // Right-aligned past the right edge: the last three go.
      {2, 0, 300 + 10 * w, 1100, QRect(QPoint(0, 1050), QPoint(300 + 7 * w + 1, 1200)), "ABCDEFG"},
      // Reading upwards from y = 2000 with room for four characters.
      {0, 900, 1000, 2000, QRect(QPoint(900, 2000 - 4 * w - 2), QPoint(1100, 2000)), "ABCD"},
  };
  // The angle belongs to the font, so each row sets the font anew. In the centred row five of the
  // ten characters lie left of x = 300, which leaves FGHIJ; in the right-aligned row the text
  // starts at 300 and has room for seven.
  for (const Case& c : cases) {
    doc.setTextAlign(c.align);
    doc.SetFont(QStringLiteral("Courier New"), 100, 0, c.angle);
    doc.DrawText(c.x, c.y, QStringLiteral("ABCDEFGHIJ"), c.clip.left(), c.clip.top(), c.clip.right(), c.clip.bottom());
  }
  // Text wholly outside its clip leaves nothing.
  doc.SetFont(QStringLiteral("Courier New"), 100, 0, 0);
  doc.setTextAlign(0);
  // The text stands at y = 1500 and its clip ends at y = 200, so the two never meet.
  doc.DrawText(300, 1500, QStringLiteral("Nichts"), 300, 100, 1000, 200);

  QStringList texts;
  for (const PdfWord& word : PdfWords(Print())) texts << word.text;
  // Sorting makes the check independent of the order in which the words are read from the page.
  texts.sort();
  EXPECT_EQ(texts, QStringList({"ABCD", "ABCDE", "ABCDEFG", "FGHIJ"}));
}

TEST_F(PrintPreviewTest, AngledTextLiesBesideItsPoint) {
  doc.setTextAlign(6);
  // Angles are in tenths of a degree, counted anticlockwise: 900 reads upwards and 2700 downwards.
  doc.SetFont(QStringLiteral("Courier New"), 100, 4, 900);
  doc.TextOut(500, 1500, QStringLiteral("Aufwärts"));
  doc.SetFont(QStringLiteral("Courier New"), 100, 4, 2700);
  doc.TextOut(1500, 1500, QStringLiteral("Abwärts"));
  int w = 0, h = 0;
  // Width runs along the text and height across it, whatever the angle. On the paper the two
  // change places, so w is compared with the height of the box.
  doc.MeasureText(QStringLiteral("Aufwärts"), w, h);
  const std::vector<PdfWord> words = PdfWords(Print());
  ASSERT_EQ(words.size(), 2u);
  // Upwards: left of x; downwards: right of x; both centred on y.
  EXPECT_NEAR(words[0].box.right(), 500, 6);
  EXPECT_NEAR(words[0].box.left(), 500 - h, 6);
  EXPECT_NEAR(words[0].box.center().y(), 1500, 6);
  EXPECT_NEAR(words[0].box.height(), w, 6);
  EXPECT_NEAR(words[1].box.left(), 1500, 6);
  EXPECT_NEAR(words[1].box.center().y(), 1500, 6);
}

TEST_F(PrintPreviewTest, BoxesLinesAndColoursLandOnThePaper) {
  // Colours hold red in the lowest byte, then green, then blue: 65535 is 0x00FFFF, full red and
  // green, and 0xFF0000 is pure blue.
  doc.FillRect(200, 300, 400, 500, 65535);  // yellow
  doc.SetPen(0, 10, 0xFF0000);               // blue
  doc.Rectangle(600, 300, 800, 500);
  doc.MoveTo(200, 1000);
  doc.LineTo(1800, 1000);
  const QImage page = PdfPageImage(Print(), 1, 50);
  // 50 dpi: a unit is 50 / 254 pixels.
  auto at = [&](int x, int y) { return page.pixelColor(int(x * 50 / 254.0), int(y * 50 / 254.0)); };
  EXPECT_EQ(at(300, 400), QColor(255, 255, 0));
  // This point is the middle of the box, so Rectangle has to fill it and not just draw its
  // outline.
  EXPECT_EQ(at(700, 400), QColor(0, 0, 255));
  EXPECT_EQ(at(1000, 1000), QColor(0, 0, 255));  // the line in the pen's colour
  EXPECT_EQ(at(1000, 400), QColor(Qt::white));
  // 100 units below the line is about 20 pixels at 50 dpi, well clear of the stroke.
  EXPECT_EQ(at(1000, 1100), QColor(Qt::white));
}

TEST_F(PrintPreviewTest, PagesFollowCurrentPage) {
  EXPECT_EQ(doc.CurrentPage(), 1);
  EXPECT_EQ(doc.PageCount(), 1);
  doc.SetFont(QStringLiteral("Arial"), 200, 0, 0);
  doc.TextOut(200, 200, QStringLiteral("Eins"));
  // Moving to the page just after the last one adds it, so the two rounds take the count from 1 to
  // 3.
  for (const char* text : {"Zwei", "Drei"}) {
    doc.setCurrentPage(doc.CurrentPage() + 1);
    doc.TextOut(200, 200, QString::fromLatin1(text));
  }
  EXPECT_EQ(doc.PageCount(), 3);
  doc.setCurrentPage(7);  // neither a page nor the next one
  EXPECT_EQ(doc.CurrentPage(), 3);
  doc.setTitle(QStringLiteral("Perry Rhodan Heftromane -Matrix-"));
  const QString pdf = Print();
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Perry Rhodan Heftromane -Matrix-"));
  const QStringList pages = PdfLayoutPages(pdf);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[1].trimmed(), QStringLiteral("Zwei"));

  // Resetting drops the pages and the title together and leaves one page to draw on.
  doc.Reset();
  EXPECT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.Title(), QString());
}

TEST_F(PrintPreviewTest, PicturesLoadFromFilesOnly) {
  // Starting at -1 shows that a failed load really writes 0 and does not just leave the handle
  // alone.
  int handle = -1;
  doc.LoadPicture(temp.file(QStringLiteral("fehlt.svg")), handle);
  EXPECT_EQ(handle, 0);
  doc.LoadPicture(temp.write(QStringLiteral("kaputt.svg"), "kein Bild"), handle);
  EXPECT_EQ(handle, 0);
  doc.LoadPicture(temp.path(), handle);  // a folder
  EXPECT_EQ(handle, 0);
  const QString svg = temp.write(QStringLiteral("quadrat.svg"),
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                 "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");
  doc.LoadPicture(svg, handle);
  // The three failed loads used up no number, so the first picture that loads gets 1.
  EXPECT_EQ(handle, 1);
  // Mode 10 keeps the square square, in the middle of a wide box.
  doc.DrawPicture(handle, 200, 200, 1200, 400, 10);
  doc.DrawPicture(0, 200, 600, 1200, 800, 10);  // no picture: nothing
  const QImage page = PdfPageImage(Print(), 1, 50);
  auto at = [&](int x, int y) { return page.pixelColor(int(x * 50 / 254.0), int(y * 50 / 254.0)); };
  // The box is 1000 wide and 200 high, so the square measures 200 and spans x from 600 to 800: 700
  // falls inside it, 300 beside it.
  EXPECT_EQ(at(700, 300), QColor(255, 0, 0));
  EXPECT_EQ(at(300, 300), QColor(Qt::white));
  EXPECT_EQ(at(700, 700), QColor(Qt::white));
}

TEST_F(PrintPreviewTest, PrintDocumentGoesToTheQueuedFileAndReportsItsStates) {
  platform::PrintTestHook hook;
  doc.SetFont(QStringLiteral("Arial"), 200, 0, 0);
  doc.TextOut(200, 200, QStringLiteral("Gedruckt"));
  const QString pdf = temp.file(QStringLiteral("out.pdf"));
  hook.queuePdf(pdf);
  EXPECT_TRUE(doc.PrintDocument());
  EXPECT_EQ(hook.printed(), QStringList({pdf}));
  EXPECT_TRUE(states.isEmpty());  // the reports come through the event loop
  EXPECT_EQ(CollectStates(), QList<int>({1, 0}));
  EXPECT_EQ(PdfLayoutPages(pdf).value(0).trimmed(), QStringLiteral("Gedruckt"));

  // Nothing queued: the choice counts as cancelled, nothing is printed.
  EXPECT_FALSE(doc.PrintDocument());
  // The first print used up the queued file, so this one finds no choice waiting.
  EXPECT_EQ(hook.cancelled(), 1);
}

TEST_F(PrintPreviewTest, AFileThatCannotBeWrittenIsReported) {
  platform::MsgBoxTestHook boxes;
  platform::PrintTestHook hook;
  // The folder fehlt/ordner does not exist, which makes the write fail.
  hook.queuePdf(temp.file(QStringLiteral("fehlt/ordner/out.pdf")));
  EXPECT_FALSE(doc.PrintDocument());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Drucken"));
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Der Ausdruck ist fehlgeschlagen:")));
  EXPECT_TRUE(hook.printed().isEmpty());
}

TEST_F(PrintPreviewTest, APdfCutByAFullDiskDoesNotReplaceTheEarlierFile) {
  doc.SetFont(QStringLiteral("Arial"), 200, 0, 0);
  doc.TextOut(200, 200, QStringLiteral("Neu"));
  const QByteArray earlier = "%PDF-1.4 alt\n";
  const QString pdf = temp.write(QStringLiteral("aus/doc.pdf"), earlier);
  {
    // The limit holds only inside this block, so the write after it can succeed.
    FileSizeLimit full(2048);
    ASSERT_TRUE(full.active());
    EXPECT_FALSE(doc.WritePdf(pdf));
  }
  // The failed write must leave the old bytes untouched, which writing straight into the target
  // would not.
  EXPECT_EQ(ReadBytes(pdf), earlier);
  // Hidden files are listed as well, so a partial file left beside the target would show up.
  EXPECT_EQ(QDir(temp.file(QStringLiteral("aus"))).entryList(QDir::Files | QDir::Hidden), QStringList({"doc.pdf"}));

  EXPECT_TRUE(doc.WritePdf(pdf));
  EXPECT_EQ(PdfLayoutPages(pdf).value(0).trimmed(), QStringLiteral("Neu"));
  EXPECT_EQ(QDir(temp.file(QStringLiteral("aus"))).entryList(QDir::Files | QDir::Hidden), QStringList({"doc.pdf"}));
}

TEST_F(PrintPreviewTest, PreviewShowsEveryPageWhileItReportsThree) {
  platform::ModalTestHook modal;
  doc.SetFont(QStringLiteral("Arial"), 200, 0, 0);
  doc.TextOut(200, 200, QStringLiteral("Eins"));
  doc.setCurrentPage(2);
  doc.TextOut(200, 200, QStringLiteral("Zwei"));
  doc.setTitle(QStringLiteral("Vorschau der Liste"));
  // Stays at -1 if the dialog never opens or has no preview widget, so the check after the preview
  // fails.
  int pages = -1;
  QList<int> during;
  modal.queue([&](QDialog* d) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
    // A failure here leaves only this callback, not the test.
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Vorschau der Liste"));
    if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
      // Forces the pages to be laid out now, so that the count read next is that of the finished
      // preview.
      widget->updatePreview();
      pages = widget->pageCount();
    }
    during = states;
  });
  doc.Preview();
  EXPECT_EQ(pages, 2);
  // While the dialog is open only state 3 has been reported; the 0 follows once it has closed.
  EXPECT_EQ(during, QList<int>({3}));
  EXPECT_EQ(CollectStates(), QList<int>({3, 0}));
}

}  // namespace
