// List pages: one line per entry of a number range or of the filter result,
// a header line on every page and one footer under the last line of each.

#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/printpreview.h"
#include "printing/frm_print.h"

#include <QPointer>
#include <QProgressBar>

#include <algorithm>

namespace {

const QString kFont = QStringLiteral("Courier New");
constexpr int kSize = 80;
constexpr int kHeaderStyle = 20;
constexpr int kLineStyle = 0;
constexpr int kFooterStyle = 4;
constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 2;
// List pages keep at least 14 mm on the left.
constexpr int kListLeft = 140;
constexpr int kFooterLength = 145;

// The column titles at their places in the line, blanks up to 163 characters.
QString HeaderLine() {
  struct Title {
    int at;
    const char* text;
  };
  static const Title titles[] = {{2, "Nr"},  {5, "Autor"}, {31, "Titel"},    {81, "AL"},
                                 {87, "Zyklus"}, {94, "GL"}, {99, "Bemerkung"}};
  QString line(163, QLatin1Char(' '));
  for (const Title& t : titles) line.replace(t.at, int(qstrlen(t.text)), QString::fromLatin1(t.text));
  return line;
}

// "@" patterns: right- or left-aligned in n places; a longer text stays whole.
void AppendBlanks(QString& line, qsizetype n) {
  for (; n > 0; --n) line += QLatin1Char(' ');
}
void AppendRight(QString& line, QStringView text, int n) {
  AppendBlanks(line, n - text.size());
  line += text;
}
void AppendLeft(QString& line, QStringView text, int n) {
  line += text;
  AppendBlanks(line, n - text.size());
}

// Built in one piece: a print of the whole list makes a line per entry.
QString EntryLine(QStringView nr, QStringView autor, QStringView titel, QStringView edition, QStringView zyklus,
                  bool read, QStringView remark) {
  QString line;
  line.reserve(99 + nr.size() + autor.size() + titel.size() + edition.size() + zyklus.size() + remark.size());
  AppendRight(line, nr, 4);
  line += QLatin1Char(' ');
  AppendLeft(line, autor, 26);
  AppendLeft(line, titel, 50);
  if (edition.isEmpty()) {
    line += u" - ";
  } else {
    AppendRight(line, edition, 2);
    line += QLatin1Char(' ');
  }
  AppendRight(line, zyklus, 9);
  line += QLatin1Char(' ');
  line += read ? u"Ja   " : u"Nein ";
  line += remark;
  return line;
}

// A HEFTLIST row, its fields by position.
QString LineOfRecord(const platform::Recordset& rs) {
  const QVariant edition = rs.value(3);
  const QVariant cycle = rs.value(4);
  return EntryLine(rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(),
                   edition.isNull() || edition.toInt() == 0 ? QString() : QString::number(edition.toInt()),
                   cycle.isNull() ? kNoCycleShown : cycle.toString(), rs.value(5).toBool(), rs.value(6).toString());
}

bool IsNumeric(const QString& text) {
  bool ok = false;
  text.trimmed().toDouble(&ok);
  return ok;
}

}  // namespace

void frm_print::DrawListPage(int first, int last) {
  PageLeft = std::max(PageLeft, kListLeft);
  int k = 0;
  ppDoc->SetFont(kFont, kSize, kHeaderStyle, 0);
  ppDoc->setTextColor(0);
  ppDoc->setTextAlign(kAlignLeft);
  ppDoc->MeasureText(QStringLiteral("Test Text String"), MeasuredWidth, MeasuredHeight);
  const int h = std::max(1, MeasuredHeight);
  // At least one line on a page however little room it has.
  const int lines = std::max(1, (PageBottom - PageTop - 2 * h) / h);

  int n = last;
  if (ListSource == 1) {
    // Of the job's own, as the entries below: the job lets events run.
    auto count = OpenRecordset(
        *g_CollectionDb, QStringLiteral("SELECT COUNT(*) FROM HEFTLIST WHERE Nr>=%1 AND Nr<=%2;").arg(first).arg(last));
    n = count->eof() ? 0 : count->value(0).toInt();
    count->close();
  }
  if (n <= 0) {
    const QString where = ListSource == 1 ? QStringLiteral("Im Nummernbereich %1 bis %2 sind").arg(first).arg(last)
                                          : QStringLiteral("Im Filterergebnis sind");
    platform::MsgBox(where + QStringLiteral("\r\nkeine ") + g_ListKind + QStringLiteral(" Einträge vorhanden."),
                     platform::mb::kOkOnly | platform::mb::kInformation, QStringLiteral("Keine Einträge gefunden"));
    AbortPrint = true;
    return;
  }
  const int pages = n / lines + (n % lines ? 1 : 0);

  const QString header = HeaderLine();
  auto drawHeader = [&] { ppDoc->DrawText(PageLeft, PageTop, header, PageLeft, PageTop, PageRight, PageBottom); };
  drawHeader();
  ppDoc->SetFont(kFont, kSize, kLineStyle, 0);
  BeginProgress(last);
  SetStatus(kPanelStatus, QStringLiteral("Erzeuge Druckerdaten für Seite 1/%1").arg(pages));

  // A record set of the job's own: the main window may use the shared one
  // while the job lets events run.
  std::unique_ptr<platform::Recordset> rs;
  if (ListSource == 1) {
    rs = OpenRecordset(
        *g_CollectionDb,
        QStringLiteral("SELECT * FROM HEFTLIST WHERE Nr>=%1 AND Nr<=%2 ORDER BY Nr;").arg(first).arg(last));
  }
  const QPointer<QProgressBar> bar = ListProgressBar();
  auto drawLine = [&](const QString& line) {
    ppDoc->DrawText(PageLeft, PageTop + 10 + k * h, line, PageLeft, PageTop, PageRight, PageBottom);
  };
  bool footed = false;  // the current page has its footer
  platform::EventPump events;
  for (int i = first; i <= last; ++i) {
    if (ListSource == 1) {
      if (!rs->eof() && rs->value(0).toInt() == i) {
        ++k;
        drawLine(LineOfRecord(*rs));
        rs->moveNext();
      }
    } else {
      const FilterRow& row = filterRows_[static_cast<size_t>(i - 1)];
      ++k;
      drawLine(EntryLine(row.cells[0], row.cells[1], row.cells[2], IsNumeric(row.cells[3]) ? row.cells[3] : QString(),
                         row.cells[4], row.cells[5] == kCheckGlyph, row.cells[6]));
    }
    if (k == lines && !footed) {
      DrawListFooter(k, first, last, pages);
      footed = true;
      if (ppDoc->CurrentPage() < pages) {
        ppDoc->setCurrentPage(ppDoc->CurrentPage() + 1);
        k = 0;
        footed = false;
        ppDoc->setTextAlign(kAlignLeft);
        ppDoc->SetFont(kFont, kSize, kHeaderStyle, 0);
        drawHeader();
        ppDoc->SetFont(kFont, kSize, kLineStyle, 0);
        SetStatus(kPanelStatus,
                  QStringLiteral("Erzeuge Druckerdaten für Seite %1/%2").arg(ppDoc->CurrentPage()).arg(pages));
      }
    }
    if (i % 10 == 0 && bar) bar->setValue(i);
    if (i == last && !footed) DrawListFooter(k, first, last, pages);
    events.poll();
    if (AbortPrint) break;
  }
  if (rs) rs->close();
  if (bar) bar->setValue(bar->maximum());
}

void frm_print::DrawListFooter(int line, int first, int last, int pages) {
  const int h = std::max(1, MeasuredHeight);
  const int y0 = PageTop + 16 + (line + 1) * h;
  ppDoc->SetPen(0, 3, 0);
  ppDoc->MoveTo(PageLeft, y0);
  ppDoc->LineTo(PageRight, y0);
  ppDoc->SetFont(kFont, kSize, kFooterStyle, 0);
  const QString what = ListSource == 1 ? QStringLiteral(" Nummer %1-%2").arg(first).arg(last)
                                       : QStringLiteral(" gefiltert nach: ") + g_FilterText + g_ArchiveFilterNote;
  const QString text = (g_SeriesName + QLatin1Char(' ') + g_ListKind + what).left(kFooterLength);
  const int y1 = PageTop + 20 + (line + 1) * h;
  ppDoc->DrawText(PageLeft, y1, text, PageLeft, PageTop, PageRight, PageBottom + 20);
  ppDoc->setTextAlign(kAlignRight);
  ppDoc->DrawText(PageRight, y1, QStringLiteral("Seite %1 von %2").arg(ppDoc->CurrentPage()).arg(pages), PageLeft,
                  PageTop, PageRight, PageBottom + 20);
}
