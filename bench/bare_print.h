/*
 * Works in two steps: ReadBareRows pulls the rows a job needs out of HEFTLIST and Status into a
 * BareRows, and DrawBareRows turns that into pages without touching the database. The matrix flag
 * stored in BareRows picks the list or the matrix drawing in the second step. Positions are handed
 * around in 0.1 mm up to BareCanvas, which multiplies them by ten for a painter scaled to 0.01 mm.
 * The drawing calls newPage between pages but not before the first, so the painter must already
 * stand on an open page. BarePdf supplies such a painter and callback and puts the finished file
 * in place.
 */
#pragma once

// The print jobs done bare: the job's statements with plain sqlite3 and its
// pages drawn straight with QPainter (Qt's own PDF writer, preview or
// recorded pictures): the same texts in the same fonts at the same places,
// the same lines, boxes and logos, without the print-preview component's
// recording, measuring and replaying.

#include "bare.h"
#include "core/config.h"
#include "core/globals.h"
#include "platform/fonts.h"

#include <sqlite3.h>

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The job's drawing area in 0.1 mm, as the job worked it out from the printer.
struct BarePageArea {
  // centerX is the middle the matrix title is centred on; the list pages do not read it.
  int left = 0, top = 0, right = 0, bottom = 0, centerX = 0;
};
struct BareListRange {
  // Both ends belong to the range, as the query compares with >= and <=.
  int first = 0, last = 0;
};
struct BareMatrixOptions {
  // saving leaves out the logos, the black side strips and the black title box. always prints a ?
  // for an owned number whose condition is empty, and has no effect unless condition is set.
  bool saving = false, edition = true, condition = true, always = false;
};

// What the pages show of the collection, read before the drawing.
struct BareRows {
  bool matrix = false;
  std::vector<QString> lines;  // list pages: one per entry
  // Matrix pages, by number: the edition (0 not owned) and the condition's first letter.
  std::vector<int> editions;
  // Indexed like editions: both get maxNr + 1 slots, so a number is its own index and slot 0 stays
  // unused.
  std::vector<QString> conditions;
  // 0 when the table has no rows, which still gives one matrix page.
  int maxNr = 0;
};

// ---------------------------------------------------------------------------
// Text in 0.01 mm pixels, as the program's component measures it.

struct BareFont {
  BareFont(const char* name, double points, bool bold, bool underline) {
    font = QFont(platform::ScreenFontFamily(QString::fromLatin1(name)));
    // One pixel stands for 0.01 mm, and an inch is 72 points or 2540 such pixels: 8 points give 8
    // / 72 * 2540 = 282.2, so 282.
    font.setPixelSize(std::max(1, int(std::lround(points / 72 * 254 * 10))));
    font.setBold(bold);
    font.setUnderline(underline);
    // Without kerning and hinting the glyphs keep their plain pitch, which lets callers take
    // size() * advance as the width of a fixed-pitch text.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    const QFontMetricsF m(font);
    // Stays in 0.01 mm, unlike the next two, because the canvas adds it to coordinates it has
    // already multiplied by ten.
    ascent = m.ascent();
    height = m.height() / 10;
    advance = m.horizontalAdvance(QLatin1Char('0')) / 10;
  }
  QFont font;
  double ascent = 0;   // 0.01 mm
  double height = 0;   // 0.1 mm
  double advance = 0;  // 0.1 mm, the fixed pitch
  // Measures the text itself, which a proportional font such as the title's needs; the fixed-pitch
  // texts are reckoned from advance instead.
  double width(const QString& text) const { return QFontMetricsF(font).horizontalAdvance(text) / 10; }
};

// The painter in 0.01 mm, the coordinates given in 0.1 mm.
class BareCanvas {
 public:
  explicit BareCanvas(QPainter& p) : p_(p) {
    const double dpi = p.device()->logicalDpiX();
    p_.setRenderHint(QPainter::Antialiasing);
    // Scales the painter for good, so make one canvas per painter and keep it for all pages: a
    // second one would scale on top of the first. At 1200 dpi a unit becomes 1200 / 2540 = 0.47
    // device dots. The horizontal resolution serves both axes.
    p_.scale(dpi / 2540, dpi / 2540);
  }
  void line(int x1, int y1, int x2, int y2, int width, const QColor& c = Qt::black) {
    p_.setPen(QPen(c, width * 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.drawLine(QPointF(x1 * 10, y1 * 10), QPointF(x2 * 10, y2 * 10));
  }
  // x2 and y2 are the far edges, not a width and height.
  void fill(int x1, int y1, int x2, int y2, const QColor& c) {
    p_.fillRect(QRectF(x1 * 10, y1 * 10, (x2 - x1) * 10, (y2 - y1) * 10), c);
  }
  // Unrotated text hanging from its top at (x, y).
  void text(double x, double y, const QString& s, const BareFont& f, const QColor& c = Qt::black) {
    p_.setFont(f.font);
    p_.setPen(c);
    // drawText wants the baseline, so the ascent is added to the top edge.
    p_.drawText(QPointF(x * 10, y * 10 + f.ascent), s);
  }
  // Text turned by angle (900 upwards, 2700 downwards), centred on (x, y)
  // along the way it reads, hanging from its bottom edge.
  void turnedText(int x, int y, const QString& s, double width, int angle, const BareFont& f, const QColor& c) {
    // The shift and the turn must not reach later drawing, so the transform is restored at the
    // end.
    p_.save();
    p_.translate(x * 10, y * 10);
    // Qt turns clockwise for positive degrees, so 900 becomes -90 and the text reads upwards.
    p_.rotate(-angle / 10.0);
    p_.setFont(f.font);
    p_.setPen(c);
    // width * 5 is half the width in 0.01 mm. Going up by the full height and down by the ascent
    // puts the bottom of the line box on the turning point.
    p_.drawText(QPointF(-width * 5, -f.height * 10 + f.ascent), s);
    p_.restore();
  }
  void picture(QSvgRenderer& svg, int x1, int y1, int x2, int y2) {
    const QRectF box(x1 * 10, y1 * 10, (x2 - x1) * 10, (y2 - y1) * 10);
    // The picture keeps its proportions: it grows or shrinks until it touches the box in one
    // direction and is centred in the other.
    QSizeF size = svg.defaultSize();
    size.scale(box.size(), Qt::KeepAspectRatio);
    svg.render(&p_, QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                           size.height()));
  }

 private:
  QPainter& p_;
};

// The characters of a fixed-pitch text that fit whole in room units.
inline QString BareFitting(const QString& text, double advance, double room) {
  // The half unit forgives rounding when a text fills its room exactly. With an advance of 17 and
  // a room of 100, floor(100.5 / 17) lets 5 characters through.
  const int n = int(std::floor((room + 0.5) / advance));
  return text.size() <= n ? text : text.left(n);
}

// ---------------------------------------------------------------------------
// List pages.

inline QString BareEntryLine(sqlite3_stmt* st) {
  // A NULL column has no bytes and gives an empty string, which is still padded to its column
  // width.
  const auto text = [st](int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
  };
  // NULL reads as 0 here and so prints as a dash, like an edition of 0.
  const int edition = sqlite3_column_int(st, 3);
  const QString cycle = sqlite3_column_type(st, 4) == SQLITE_NULL ? QStringLiteral("? ? ?") : text(4);
  // The fields start at characters 0, 5, 31, 81, 84, 94 and 99, and BareDrawList sets its column
  // titles to match, so change both together. Padding does not cut: an overlong text pushes the
  // rest of its line to the right.
  return QString::number(sqlite3_column_int(st, 0)).rightJustified(4) + QLatin1Char(' ') + text(1).leftJustified(26) +
         text(2).leftJustified(50) +
         (edition != 0 ? QString::number(edition).rightJustified(2) + QLatin1Char(' ') : QStringLiteral(" - ")) +
         cycle.rightJustified(9) + QLatin1Char(' ') +
         (sqlite3_column_int(st, 5) != 0 ? QStringLiteral("Ja   ") : QStringLiteral("Nein ")) + text(6);
}

inline void BareReadList(sqlite3* db, const BareListRange& range, BareRows& rows) {
  const std::string where = "Nr>=" + std::to_string(range.first) + " AND Nr<=" + std::to_string(range.last);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM HEFTLIST WHERE " + where + ";").c_str(), -1, &st, nullptr);
  sqlite3_step(st);
  // The count is fetched first so that the vector is allocated once, however many rows follow.
  rows.lines.reserve(size_t(sqlite3_column_int(st, 0)));
  sqlite3_finalize(st);
  // BareEntryLine picks columns by position, so it relies on the column order that SELECT *
  // yields. ORDER BY makes the pages run by number.
  sqlite3_prepare_v2(db, ("SELECT * FROM HEFTLIST WHERE " + where + " ORDER BY Nr;").c_str(), -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) rows.lines.push_back(BareEntryLine(st));
  sqlite3_finalize(st);
}

// An empty rows.lines gives zero pages, and then nothing is drawn, not even the header.
inline void BareDrawList(const BareRows& rows, const BarePageArea& a, const BareListRange& range, QPainter& painter,
                         const std::function<void()>& newPage) {
  // Built on the first call and kept, so later jobs do not pay for looking the fonts up again.
  static const BareFont header("Courier New", 8, true, true), line("Courier New", 8, false, false),
      footer("Courier New", 8, true, false);
  BareCanvas canvas(painter);
  const int h = int(std::lround(header.height));
  // Two line heights are set aside for header and footer; max keeps the divisor below from being 0
  // in a very low area. A height of 2700 with h = 32 gives (2700 - 64) / 32 = 82 rows, and 200
  // entries then take 2 full pages and a third with 36.
  const int perPage = std::max(1, (a.bottom - a.top - 2 * h) / h);
  const int n = int(rows.lines.size());
  const int pages = n / perPage + (n % perPage ? 1 : 0);
  const double room = a.right - a.left;
  QString headerText(163, QLatin1Char(' '));
  for (const auto& [at, t] : {std::pair{2, "Nr"}, {5, "Autor"}, {31, "Titel"}, {81, "AL"}, {87, "Zyklus"}, {94, "GL"},
                              {99, "Bemerkung"}})
    headerText.replace(at, int(qstrlen(t)), QLatin1String(t));
  headerText = BareFitting(headerText, header.advance, room);
  // Cut twice, to 145 characters and then to the page width; the page number goes on the same line
  // at the right.
  const QString footerText = BareFitting(
      (g_SeriesName + QLatin1Char(' ') + g_ListKind + QStringLiteral(" Nummer %1-%2").arg(range.first).arg(range.last))
          .left(145),
      footer.advance, room);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) newPage();
    canvas.text(a.left, a.top, headerText, header);
    const int firstLine = page * perPage;
    // The last page may hold fewer rows. The rule and the footer are placed from k, so they follow
    // the last row instead of staying at the page bottom.
    const int k = std::min(perPage, n - firstLine);
    for (int i = 0; i < k; ++i)
      canvas.text(a.left, a.top + 10 + (i + 1) * h, BareFitting(rows.lines[size_t(firstLine + i)], line.advance, room),
                  line);
    canvas.line(a.left, a.top + 16 + (k + 1) * h, a.right, a.top + 16 + (k + 1) * h, 3);
    const int y1 = a.top + 20 + (k + 1) * h;
    canvas.text(a.left, y1, footerText, footer);
    const QString number = QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages);
    // Aligned to the right edge by the fixed pitch: the start is the edge less one advance per
    // character.
    canvas.text(a.right - number.size() * footer.advance, y1, number, footer);
  }
}

// ---------------------------------------------------------------------------
// Matrix pages.

// Each block's numbers and editions by one statement, prepared once and
// bound per page; the condition of each owned number by another.
inline void BareReadMatrix(sqlite3* db, const BareMatrixOptions& o, BareRows& rows) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT MAX(Nr) FROM HEFTLIST;", -1, &st, nullptr);
  sqlite3_step(st);
  // MAX over an empty table is NULL, which reads as 0.
  rows.maxNr = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  rows.editions.assign(size_t(rows.maxNr) + 1, 0);
  rows.conditions.assign(size_t(rows.maxNr) + 1, QString());
  sqlite3_stmt* block = nullptr;
  sqlite3_stmt* condition = nullptr;
  sqlite3_prepare_v2(db, "SELECT Nr, Auflage FROM HEFTLIST WHERE Nr>=? AND Nr<=? ORDER BY Nr;", -1, &block, nullptr);
  sqlite3_prepare_v2(db, "SELECT StatusWert FROM Status WHERE ENum=3 AND Nr=?;", -1, &condition, nullptr);
  // One round per printed page: a highest number of 250 gives blocks from 0, 100 and 200.
  for (int from = 0; from <= rows.maxNr; from += 100) {
    // The first block asks for 1 to 99, as cell 0 of the matrix stands for no entry.
    sqlite3_bind_int(block, 1, from == 0 ? 1 : from);
    sqlite3_bind_int(block, 2, from + 99);
    while (sqlite3_step(block) == SQLITE_ROW) {
      const int nr = sqlite3_column_int(block, 0), e = sqlite3_column_int(block, 1);
      // Numbers not owned keep the 0 they were given above and cost no condition query.
      if (e <= 0) continue;
      rows.editions[size_t(nr)] = e;
      if (!o.condition) continue;
      sqlite3_bind_int(condition, 1, nr);
      // One step is enough, as only the first row found is used. Without a row the condition stays
      // empty.
      if (sqlite3_step(condition) == SQLITE_ROW) {
        const QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(condition, 0)),
                                            sqlite3_column_bytes(condition, 0));
        rows.conditions[size_t(nr)] = v.left(1);
      }
      // A statement that has been stepped must be reset before it takes new values; otherwise the
      // next bind is refused.
      sqlite3_reset(condition);
    }
    sqlite3_reset(block);
  }
  sqlite3_finalize(block);
  sqlite3_finalize(condition);
}

// The characters of a turned, centred fixed-pitch text that lie whole
// within room units around its point (it stands in the middle of its room).
inline QString BareFittingCentred(const QString& text, double advance, double room) {
  // Half a unit is forgiven at each end, hence 1 in all. With an advance of 21 and a room of 300,
  // floor(301 / 21) = 14 characters fit; a text of 17 then loses 1 at the front and 2 at the end.
  const int n = int(std::floor((room + 1) / advance));
  if (text.size() <= n) return text;
  return text.mid((text.size() - n) / 2, n);
}

// Draws the page for the hundred numbers starting at from: a head band 310 units high with the
// title, and below it ten rows of ten cells. Later drawing covers earlier drawing, so backgrounds
// must come before their texts and a cell's cross before its boxes.
inline void BareDrawMatrixPage(BareCanvas& c, QSvgRenderer& logo, const BareRows& rows, const BarePageArea& a,
                               const BareMatrixOptions& o, int from) {
  static const BareFont side("Courier New", 10, true, false), number("Courier New", 28, true, false),
      box("Courier New", 11, true, false), title("Garamond", 78, true, false);
  const QColor yellow(255, 255, 0), white(255, 255, 255), black(0, 0, 0);
  const int L = a.left, T = a.top, R = a.right, B = a.bottom;
  // The frame stands 5 units inside the area and the grid begins 315 below its top, which leaves
  // 10 units off the width and 320 off the height. An area of 1900 by 2700 gives cells of 189 by
  // 238.
  const double cw = ((R - L) - 10) / 10.0, ch = ((B - T) - 300 - 20) / 10.0;
  // Left edge of a title block 1160 wide in the middle of the page; the logos fill what remains
  // between it and the side strips.
  const int X = L + ((R - L) - 1160) / 2;
  const int h = int(std::lround(side.height));
  const QColor sideColor = o.saving ? black : yellow;
  if (!o.saving) {
    c.picture(logo, L + 14 + 2 * h, T + 9, X + 1, T + 311);
    c.picture(logo, X + 1160, T + 9, R - 8 - 2 * h, T + 311);
    c.fill(L + 5, T + 5, L + 10 + 2 * h, T + 315, black);
    c.fill(R - 11 - 2 * h, T + 5, R - 5, T + 315, black);
  } else {
    c.line(L + 10 + 2 * h, T + 5, L + 10 + 2 * h, T + 315, 10);
    c.line(R - 10 - 2 * h, T + 5, R - 10 - 2 * h, T + 315, 10);
  }
  const QString kind = BareFittingCentred(g_ListKind, side.advance, 300);
  const QString series = BareFittingCentred(g_SeriesName, side.advance, 300);
  // Two lines stand in each strip, the kind outside and the series inside, reading upwards on the
  // left and downwards on the right.
  c.turnedText(L + 8 + h, T + 160, kind, kind.size() * side.advance, 900, side, sideColor);
  c.turnedText(L + 8 + 2 * h, T + 160, series, series.size() * side.advance, 900, side, sideColor);
  c.turnedText(R - 7 - h, T + 160, kind, kind.size() * side.advance, 2700, side, sideColor);
  c.turnedText(R - 7 - 2 * h, T + 160, series, series.size() * side.advance, 2700, side, sideColor);
  c.line(L + 5, T + 5, R - 5, T + 5, 10);
  c.line(R - 5, T + 5, R - 5, B - 5, 10);
  c.line(R - 5, B - 5, L + 5, B - 5, 10);
  c.line(L + 5, B - 5, L + 5, T + 5, 10);
  c.line(L + 5, T + 315, R - 5, T + 315, 10);
  if (!o.saving) c.fill(X + 5, T + 5, X + 1155, T + 315, black);
  // The titles run 1-99, 100-199, 200-299 and so on.
  const QString titleText = QStringLiteral("%1-%2").arg(from == 0 ? 1 : from).arg(from + 99);
  c.text(a.centerX - title.width(titleText) / 2, T + 7, titleText, title, o.saving ? black : white);
  // Each line is rounded from its exact place, so rounding errors do not add up across the grid.
  for (int k = 1; k <= 9; ++k) c.line(int(std::lround(L + 5 + k * cw)), T + 315, int(std::lround(L + 5 + k * cw)), B - 5, 10);
  for (int k = 1; k <= 9; ++k) c.line(L + 5, int(std::lround(T + 315 + k * ch)), R - 5, int(std::lround(T + 315 + k * ch)), 10);
  const int nh = int(std::lround(number.height));
  const int bw = int(std::lround(box.advance)), bh = int(std::lround(box.height));
  auto cross = [&](int col, int row) {
    // Corners are rounded the same way as the grid lines, so the strokes end where those lines
    // meet.
    const int x0 = int(std::lround(L + 5 + col * cw)), x1 = int(std::lround(L + 5 + (col + 1) * cw));
    const int y0 = int(std::lround(T + 315 + row * ch)), y1 = int(std::lround(T + 315 + (row + 1) * ch));
    c.line(x0, y1, x1, y0, 8);
    c.line(x0, y0, x1, y1, 8);
  };
  for (int row = 0; row < 10; ++row) {
    const int ty = int(std::lround(T + 322 + row * ch + (ch - nh) / 2));
    const int by = int(std::lround(T + 320 + row * ch));
    for (int col = 0; col < 10; ++col) {
      // From 200, row 3 and column 4 give 234.
      const int n = from + 10 * row + col;
      if (n == 0) {
        // Only the first page has a cell 0; it is crossed out and carries no number.
        cross(0, 0);
        continue;
      }
      // Cells past the highest number stay blank, and this check keeps n within editions and
      // conditions below.
      if (n > rows.maxNr) continue;
      const QString digits = QString::number(n);
      c.text(L + 10 + col * cw + std::lround(cw) / 2 - 2 - digits.size() * number.advance / 2, ty, digits, number);
      const int e = rows.editions[size_t(n)];
      // A number not owned shows its digits and nothing else.
      if (e <= 0) continue;
      cross(col, row);
      const int bx = int(std::lround(L + 10 + col * cw));
      if (o.edition) {
        c.fill(bx, by - 1, bx + 36, by + 36, black);
        const QString t = QString::number(e);
        c.text(bx + 11 + (36 - bw) / 2 - t.size() * box.advance / 2, by - 1 + (36 - bh) / 2, t, box, white);
      }
      QString letter = rows.conditions[size_t(n)];
      if (o.condition && (!letter.isEmpty() || o.always)) {
        if (letter.isEmpty()) letter = QStringLiteral("?");
        // Near the right edge of the cell: bx already lies 5 units inside its left line, so x + 5
        // below lands on the right line, up to rounding.
        const int x = int(std::lround(bx + cw - 10));
        c.fill(x - 36, by - 1, x + 5, by + 36, black);
        c.text(x - 21 + (36 - bw) / 2 - box.advance / 2, by - 1 + (36 - bh) / 2, letter, box, o.saving ? white : yellow);
      }
    }
  }
}

inline void BareDrawMatrix(const BareRows& rows, const BarePageArea& a, const BareMatrixOptions& o, QPainter& painter,
                           const std::function<void()>& newPage) {
  QFile file(ConfiguredPicturePath(g_LogoFile));
  file.open(QIODevice::ReadOnly);
  // Parsed once here and used for both logos on all pages.
  QSvgRenderer logo(file.readAll());
  BareCanvas canvas(painter);
  for (int from = 0; from <= rows.maxNr; from += 100) {
    if (from > 0) newPage();
    BareDrawMatrixPage(canvas, logo, rows, a, o, from);
  }
}

// ---------------------------------------------------------------------------
// The jobs.

inline BareRows ReadBareRows(sqlite3* db, bool matrix, const BareListRange& range, const BareMatrixOptions& o) {
  // Only the half for the chosen job is filled; the other keeps its defaults.
  BareRows rows;
  rows.matrix = matrix;
  if (matrix)
    BareReadMatrix(db, o, rows);
  else
    BareReadList(db, range, rows);
  return rows;
}

// Goes by rows.matrix, so the options of the other job may be left at their defaults, as the two
// functions below do.
inline void DrawBareRows(const BareRows& rows, const BarePageArea& a, const BareListRange& range,
                         const BareMatrixOptions& o, QPainter& painter, const std::function<void()>& newPage) {
  if (rows.matrix)
    BareDrawMatrix(rows, a, o, painter, newPage);
  else
    BareDrawList(rows, a, range, painter, newPage);
}

inline void BareListPages(sqlite3* db, const BarePageArea& a, const BareListRange& range, QPainter& painter,
                          const std::function<void()>& newPage) {
  DrawBareRows(ReadBareRows(db, false, range, {}), a, range, {}, painter, newPage);
}

inline void BareMatrixPages(sqlite3* db, const BarePageArea& a, const BareMatrixOptions& o, QPainter& painter,
                            const std::function<void()>& newPage) {
  DrawBareRows(ReadBareRows(db, true, {}, o), a, {}, o, painter, newPage);
}

// A PDF file written by Qt's PDF writer on that page layout, the way the
// program puts a print in place: beside the target, on the disk, renamed.
inline void BarePdf(const QString& path, const QPageLayout& layout,
                    const std::function<void(QPainter&, const std::function<void()>&)>& draw) {
  const QString part = path + QStringLiteral(".part");
  {
    // The inner block ends the painter first and then the printer, so the PDF is complete before
    // it is synced and renamed.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(part);
    // Puts the origin at the corner of the paper instead of inside the margins.
    pdf.setFullPage(true);
    pdf.setPageLayout(layout);
    QPainter painter(&pdf);
    draw(painter, [&pdf] { pdf.newPage(); });
  }
  const QByteArray from = QFile::encodeName(part);
  // Opened again just to get a descriptor for fsync. The contents must reach the disk before the
  // rename, or a crash could leave the final name on an unfinished file.
  const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  // Both names lie in the same directory, so the rename replaces an older file in one step and a
  // reader does not meet a half-written one.
  std::rename(from.constData(), QFile::encodeName(path).constData());
}
