#include "core/globals.h"
#include "core/status.h"
#include "platform/statusbar.h"
#include "print_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QFile>
#include <QTimer>

#include <set>

namespace {

constexpr int kDpi = 100;

// Owned 1, 3, 7, 99 and 250 (editions 1, 3, 2, 1, 4); 5 and 120 not owned.
std::vector<TestEntry> MatrixEntries() {
  return {
      {1, "A", "T", 1, "I", true, nullptr},   {3, "A", "T", 3, "I", true, nullptr},
      {5, "A", "T", 0, "I", false, nullptr},  {7, "A", "T", 2, "I", true, nullptr},
      {99, "A", "T", 1, "I", true, nullptr},  {120, "A", "T", 0, "II", false, nullptr},
      {250, "A", "T", 4, "III", true, nullptr},
  };
}

class MatrixPagesTest : public PrintTest {
 protected:
  void SetUp() override {
    StartWith(MatrixEntries());
    // Conditions: 3 "sehr gut", 250 an empty value, 7 none at all.
    RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (3, 3, 'sehr gut');"));
    RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (250, 3, '');"));
    RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (7, 2, '0000001');"));
  }
  // A matrix job over the blocks of these list entries, to PDF.
  QString PrintBlocks(frm_print* d, int firstBlock, int lastBlock, const QString& name = "matrix.pdf") {
    d->cmb_liste->setCurrentIndex(frm_print::kMatrix);
    d->cmb_from->setCurrentIndex(firstBlock);
    d->cmb_to->setCurrentIndex(lastBlock);
    pdf = PrintToPdf(d, name);
    dialog = d;
    return pdf;
  }
  // Cell (col, row) of the last job's pages, in 0.1 mm.
  QRectF Cell(int col, int row) const {
    const double cw = ((dialog->PageRight - dialog->PageLeft) - 10) / 10.0;
    const double ch = ((dialog->PageBottom - dialog->PageTop) - 320) / 10.0;
    return QRectF(dialog->PageLeft + 5 + col * cw, dialog->PageTop + 315 + row * ch, cw, ch);
  }
  // The words of a page whose middle lies in the box.
  QStringList WordsIn(int page, const QRectF& box) const {
    QStringList found;
    for (const PdfWord& w : words)
      if (w.page == page && box.contains(w.box.center())) found << w.text;
    return found;
  }
  QStringList WordsOnPage(int page) const {
    QStringList found;
    for (const PdfWord& w : words)
      if (w.page == page) found << w.text;
    return found;
  }
  // The corners of a cell where its edition and condition boxes stand.
  QRectF EditionCorner(const QRectF& cell) const { return QRectF(cell.left() + 5, cell.top() + 4, 36, 38); }
  QRectF ConditionCorner(const QRectF& cell) const { return QRectF(cell.right() - 41, cell.top() + 4, 41, 38); }
  QColor Pixel(const QImage& page, QPointF at) const {
    return page.pixelColor(int(at.x() * kDpi / 254.0), int(at.y() * kDpi / 254.0));
  }
  // The darkest pixel close to a point of a cell's diagonal, a quarter of
  // the way from its top-left corner (clear of the number and the boxes).
  int DiagonalLightness(const QImage& page, const QRectF& cell) const {
    const QPointF p = cell.topLeft() + (cell.bottomRight() - cell.topLeft()) * 0.25;
    int darkest = 255;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        darkest = std::min(darkest, page.pixelColor(int(p.x() * kDpi / 254.0) + dx, int(p.y() * kDpi / 254.0) + dy).lightness());
    return darkest;
  }
  void ReadWords() { words = PdfWords(pdf); }
  // Whether the list's logo (its dark blue disc) stands in the band on the
  // left or the right of the title box.
  bool LogoAt(const QImage& page, bool left) const {
    platform::PrintPreview measure;
    measure.SetFont(QStringLiteral("Courier New"), 100, 4, 900);
    int w = 0, h = 0;
    measure.MeasureText(QStringLiteral("1"), w, h);
    const int L = dialog->PageLeft, T = dialog->PageTop, R = dialog->PageRight;
    const int X = L + ((R - L) - 1160) / 2;
    const double x = left ? (L + 14 + 2 * h + X + 1) / 2.0 : (X + 1160 + R - 8 - 2 * h) / 2.0;
    // 40 of the picture's 256 from its top: the disc, above its inner glow.
    const QColor p = Pixel(page, QPointF(x, T + 9 + 302 * 40 / 256.0));
    return p.lightness() < 80 && p.blue() > p.red() + 20;
  }

  QString pdf;
  frm_print* dialog = nullptr;
  std::vector<PdfWord> words;
};

TEST_F(MatrixPagesTest, OnePagePerHundredBlockWithItsTitleAndNumbers) {
  frm_print* d = Open();
  ASSERT_EQ(d->cmb_to->count(), 3);  // g_MaxNr 250
  PrintBlocks(d, 0, 2);
  EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Perry Rhodan Heftromane -Matrix-"));
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_EQ(d->ppDoc->CurrentPage(), 3);
  ReadWords();

  const QString titles[] = {"1-99", "100-199", "200-299"};
  for (int page = 1; page <= 3; ++page) {
    const QStringList all = WordsOnPage(page);
    EXPECT_TRUE(all.contains(titles[page - 1])) << page;
    // The names down both sides, and the logo on both sides of the title.
    EXPECT_EQ(all.count(QStringLiteral("Heftromane")), 2) << page;
    EXPECT_EQ(all.count(QStringLiteral("Rhodan")), 2) << page;
    const QImage picture = PdfPageImage(pdf, page, kDpi);
    EXPECT_TRUE(LogoAt(picture, true)) << page;
    EXPECT_TRUE(LogoAt(picture, false)) << page;
  }
  // Every number of its block in its own cell; none for 0 or past 250.
  for (int n = 1; n <= 299; ++n) {
    const int page = n / 100 + 1;
    const int from = (n / 100) * 100;
    const QRectF cell = Cell((n - from) % 10, (n - from) / 10);
    const QStringList inCell = WordsIn(page, cell.adjusted(10, 30, -10, -10));
    if (n <= 250)
      EXPECT_TRUE(inCell.contains(QString::number(n))) << n;
    else
      EXPECT_TRUE(inCell.isEmpty()) << n;
  }
  EXPECT_TRUE(WordsIn(1, Cell(0, 0)).isEmpty());  // no number 0
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit."));
}

TEST_F(MatrixPagesTest, OwnedNumbersAreCrossedAndShowEditionAndCondition) {
  frm_print* d = Open();
  ASSERT_TRUE(d->chk_auflage->isChecked());
  ASSERT_TRUE(d->chk_zustand->isChecked());
  ASSERT_FALSE(d->chk_zust_immer->isChecked());
  PrintBlocks(d, 0, 0);
  ReadWords();
  const QImage page = PdfPageImage(pdf, 1, kDpi);

  struct Case {
    int nr;
    bool crossed;
    const char* edition;    // in the box at the top left; nullptr: no box
    const char* condition;  // in the box at the top right
  } cases[] = {
      {3, true, "3", "s"},      {7, true, "2", nullptr},  {1, true, "1", nullptr}, {99, true, "1", nullptr},
      {5, false, nullptr, nullptr}, {2, false, nullptr, nullptr}, {0, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nr);
    const QRectF cell = Cell(c.nr % 10, c.nr / 10);
    if (c.crossed)
      EXPECT_LT(DiagonalLightness(page, cell), 100);
    else
      EXPECT_GT(DiagonalLightness(page, cell), 200);
    const QStringList edition = WordsIn(1, EditionCorner(cell));
    const QStringList condition = WordsIn(1, ConditionCorner(cell));
    EXPECT_EQ(edition, c.edition ? QStringList({QString::fromLatin1(c.edition)}) : QStringList());
    EXPECT_EQ(condition, c.condition ? QStringList({QString::fromLatin1(c.condition)}) : QStringList());
    // The edition box is black, the condition letter yellow on black.
    EXPECT_EQ(Pixel(page, EditionCorner(cell).topLeft() + QPointF(31, 2)).lightness() < 60, c.edition != nullptr);
  }
  bool yellow = false;
  const QRectF mark = ConditionCorner(Cell(3, 0));
  for (double x = mark.left(); x < mark.right(); x += 2)
    for (double y = mark.top(); y < mark.bottom(); y += 2) {
      const QColor p = Pixel(page, QPointF(x, y));
      yellow = yellow || (p.red() > 180 && p.green() > 180 && p.blue() < 90);
    }
  EXPECT_TRUE(yellow);
}

TEST_F(MatrixPagesTest, TheOptionsDecideTheBoxes) {
  struct Case {
    bool auflage, zustand, immer;
    QStringList editions;    // at 3, 7, 250
    QStringList conditions;  // at 3, 7, 250
  } cases[] = {
      {true, true, true, {"3", "2", "4"}, {"s", "?", "?"}},
      {false, true, false, {"", "", ""}, {"s", "", ""}},
      {true, false, true, {"3", "2", "4"}, {"", "", ""}},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    frm_print* d = Open();
    d->chk_auflage->setChecked(c.auflage);
    d->chk_zustand->setChecked(c.zustand);
    d->chk_zustand_Click();
    d->chk_zust_immer->setChecked(c.immer);
    PrintBlocks(d, 0, 2, QStringLiteral("optionen%1.pdf").arg(++k));
    ReadWords();
    QStringList editions, conditions;
    for (int nr : {3, 7, 250}) {
      const int from = (nr / 100) * 100;
      const QRectF cell = Cell((nr - from) % 10, (nr - from) / 10);
      editions << WordsIn(nr / 100 + 1, EditionCorner(cell)).join(QLatin1Char(' '));
      conditions << WordsIn(nr / 100 + 1, ConditionCorner(cell)).join(QLatin1Char(' '));
    }
    EXPECT_EQ(editions, c.editions);
    EXPECT_EQ(conditions, c.conditions);
    CloseDialog();
  }
}

TEST_F(MatrixPagesTest, InkSavingLeavesOutTheLogosAndTheBlackBands) {
  frm_print* d = Open();
  d->chk_savem->setChecked(true);
  PrintBlocks(d, 0, 0);
  ReadWords();
  const QStringList all = WordsOnPage(1);
  EXPECT_TRUE(all.contains(QStringLiteral("1-99")));
  EXPECT_EQ(all.count(QStringLiteral("Heftromane")), 2);
  EXPECT_TRUE(WordsIn(1, ConditionCorner(Cell(3, 0))).contains(QStringLiteral("s")));
  const QImage page = PdfPageImage(pdf, 1, kDpi);
  EXPECT_FALSE(LogoAt(page, true));
  EXPECT_FALSE(LogoAt(page, false));
  // The side column and the title box's empty corner are white now; the
  // edition boxes stay black.
  const QPointF side(d->PageLeft + 30, d->PageTop + 30);
  const int X = d->PageLeft + ((d->PageRight - d->PageLeft) - 1160) / 2;
  const QPointF titleCorner(X + 30, d->PageTop + 290);
  EXPECT_GT(Pixel(page, side).lightness(), 200);
  EXPECT_GT(Pixel(page, titleCorner).lightness(), 200);
  EXPECT_LT(Pixel(page, EditionCorner(Cell(3, 0)).topLeft() + QPointF(31, 2)).lightness(), 60);
  // Normal mode for comparison: both black.
  CloseDialog();
  d = Open();
  PrintBlocks(d, 0, 0, QStringLiteral("normal.pdf"));
  const QImage normal = PdfPageImage(pdf, 1, kDpi);
  EXPECT_LT(Pixel(normal, side).lightness(), 60);
  EXPECT_LT(Pixel(normal, titleCorner).lightness(), 60);
}

TEST_F(MatrixPagesTest, TheLogoNameIsOnlyAFileNameInsideBm) {
  // A green picture outside "bm" that must never be drawn.
  const QByteArray foreign = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                             "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>";
  const QString outside = env.temp.write(QStringLiteral("Fremd.svg"), foreign);
  QFile::copy(outside, g_DataFolder + QStringLiteral("/Fremd.svg"));
  struct Case {
    QString logo;
    bool drawn;  // the logo of bm/Logo.svg
  } cases[] = {
      {QStringLiteral("Logo.svg"), true},
      {QStringLiteral("../Fremd.svg"), false},
      {outside, false},
      {QStringLiteral("C:\\Programme\\Velmora\\bm\\Logo.svg"), true},
      {QStringLiteral(".."), false},
      {QString(), false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logo.toStdString());
    g_LogoFile = c.logo;
    frm_print* d = Open();
    PrintBlocks(d, 0, 0, QStringLiteral("logo%1.pdf").arg(++k));
    const QImage page = PdfPageImage(pdf, 1, kDpi);
    EXPECT_EQ(LogoAt(page, true), c.drawn);
    EXPECT_EQ(LogoAt(page, false), c.drawn);
    bool green = false;
    for (int y = 0; y < page.height(); y += 2)
      for (int x = 0; x < page.width(); x += 2) green = green || page.pixelColor(x, y) == QColor(0, 255, 0);
    EXPECT_FALSE(green);
    CloseDialog();
  }
}

TEST_F(MatrixPagesTest, TheJobReportsEachPageAndMovesTheBarByAHundred) {
  frm_print* d = Open();
  d->cmb_from->setCurrentIndex(1);
  d->cmb_to->setCurrentIndex(2);
  QStringList texts;
  QList<int> values;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!d->PrintBusy) return;
    const QString text = win()->sbar_stat->text(kPanelStatus);
    if (texts.isEmpty() || texts.last() != text) {
      texts << text;
      values << win()->pbar_load->value();
    }
  });
  watch.start();
  d->btn_preview_Click();
  watch.stop();
  Settle();
  // Blocks 100 .. 299: two pages; each page moves the bar by 100.
  EXPECT_EQ(d->ppDoc->PageCount(), 2);
  EXPECT_EQ(texts.value(0), QStringLiteral("Erzeuge Druckvorschau für Seite 2/2"));
  EXPECT_EQ(values.value(0), 100);
  EXPECT_EQ(win()->pbar_load->maximum(), 200);
  EXPECT_EQ(win()->pbar_load->value(), 0);
  EXPECT_EQ(win()->sbar_stat->text(kPanelStatus), QStringLiteral("Fertig und Bereit."));
  EXPECT_EQ(modal.shownCount(), 1);  // the preview
}

}  // namespace
