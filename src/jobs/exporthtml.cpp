// The HTML export: the HTML list with its header row and footer, and one
// detail page per entry with details. The markup is fixed; every value put
// into it is escaped, and a character the pages' code page lacks is written
// as a character reference.

#include "core/globals.h"
#include "jobs/exportwriters.h"

namespace {

const QString kGenerator = QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"Velmora\">");
const QString kPlaceholder = QStringLiteral("<p>&nbsp;");
const QString kCell = QStringLiteral("<TD><FONT face=Verdana size=2>");
const QString kCellEnd = QStringLiteral("</FONT></TD>");
const QString kBlackRule = QStringLiteral("<TD bgColor=#000000 height=2></TD>");
const QString kInnerTable =
    QStringLiteral("<TABLE height=\"100%\"cellSpacing=0 cellPadding=0 width=\"100%\"border=0>");

// A value as markup: &, <, > and " as entities, a character outside
// Windows-1252 as its number.
QString Html(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); continue;
      case '<': out += QLatin1String("&lt;"); continue;
      case '>': out += QLatin1String("&gt;"); continue;
      case '"': out += QLatin1String("&quot;"); continue;
      default: break;
    }
    if (platform::InAnsiCodePage(c)) {
      out += c;
      continue;
    }
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      code = QChar::surrogateToUcs4(c, text.at(++i));
    else if (c.isSurrogate())
      code = 0xFFFD;  // half a pair stands for no character
    out += QStringLiteral("&#%1;").arg(uint(code));
  }
  return out;
}

// The link's path: the characters a relative address would read as its
// query, fragment or escapes are escaped, a backslash is no separator.
QString HrefPath(const QString& path) {
  QString out;
  for (const QChar c : path) {
    switch (c.unicode()) {
      case '%': out += QLatin1String("%25"); break;
      case '#': out += QLatin1String("%23"); break;
      case '?': out += QLatin1String("%3F"); break;
      case '\\': out += QLatin1String("%5C"); break;
      default: out += c; break;
    }
  }
  return Html(out);
}

QString OrPlaceholder(const QString& value) { return value.isEmpty() ? kPlaceholder : Html(value); }

QStringList Head(const char* title, const char* tableColour) {
  return {QStringLiteral("<HTML>"),
          QStringLiteral("<HEAD>"),
          kGenerator,
          QStringLiteral("<TITLE>%1</TITLE></HEAD>").arg(QLatin1String(title)),
          QStringLiteral("<BODY text=#000000 bgColor=#ffffff>"),
          QStringLiteral("<P>"),
          QStringLiteral("<TABLE cellSpacing=0 cellPadding=0 width=\"100%\" bgColor=%1 border=0>")
              .arg(QLatin1String(tableColour))};
}

// The list's headings, with their trailing blanks.
const char* const kHeadings[] = {"NR  ", "AUTOR  ", "TITEL  ", "AL  ", "ZYKLUS ", "GL  ", "BEMERKUNG  ", "DETAILS"};
constexpr int kReadHeading = 5;
constexpr int kDetailsHeading = 7;

}  // namespace

void ExportJob::WriteHtmlListHead(platform::AnsiFileWriter& file) const {
  for (const QString& line : Head("Velmora HTML Export", "#ccccff")) file.writeLine(line);
  file.writeLine(QStringLiteral("<TR>"));
  for (int i = 0; i < int(std::size(kHeadings)); ++i) {
    if (i == kReadHeading && !in_.choices.read) continue;
    if (i == kDetailsHeading && !in_.choices.details) continue;
    file.writeLine(QStringLiteral("<TD bgColor=#330099><FONT face=Verdana color=#ffff00 size=4><STRONG>") +
                   QLatin1String(kHeadings[i]) + QStringLiteral("</STRONG></FONT></TD>"));
  }
  file.writeLine(QStringLiteral("</TR>"));
}

void ExportJob::WriteHtmlListRow(platform::AnsiFileWriter& file, const QString& page) const {
  const ExportEntry& e = CurrentEntry;
  file.writeLine(QStringLiteral("<TR>"));
  auto cell = [&file](const QString& value) { file.writeLine(kCell + Html(value) + kCellEnd); };
  cell(e.Nr);
  cell(e.Autor);
  cell(e.Titel);
  cell(e.Auflage);
  cell(e.Zyklus);
  if (in_.choices.read) cell(e.GL);
  cell(e.Bemerkung.isEmpty() ? QStringLiteral(" ") : e.Bemerkung);
  if (in_.choices.details) {
    // Only a page that is there is linked.
    if (page.isEmpty())
      cell(QStringLiteral(" "));
    else
      file.writeLine(kCell + QStringLiteral("<a href=\"") + HrefPath(in_.targets.pageLink + page) +
                     QStringLiteral("\">Anzeigen</a>") + kCellEnd);
  }
  file.writeLine(QStringLiteral("</TR>"));
}

void ExportJob::WriteHtmlFooter(platform::AnsiFileWriter& file) const {
  file.writeLine(QStringLiteral("</TABLE><P><font size=2>"));
  file.writeLine(Html(ListFooterText()));
  file.writeLine(QStringLiteral("</font></P>"));
  file.writeLine(QStringLiteral("</BODY>"));
  file.writeLine(QStringLiteral("</HTML>"));
}

bool ExportJob::WriteHtmlDetailPage(const QString& path) const {
  const ExportDetails& d = CurrentDetails;
  // A page is small: it is made whole, then put in place in one go.
  QStringList page = Head("Velmora HTML Export Details", "#ffcc99");
  page << QStringLiteral("<TR>");
  page << QStringLiteral("<TD bgColor=#ffffff height=2></TD>");
  page << kBlackRule + QStringLiteral("</TR>");
  page << QStringLiteral("<TR>");
  page << QStringLiteral("<TD width=\"25%\"bgColor=#ffffff></TD>");
  page << QStringLiteral("<TD bgColor=#330099><STRONG><FONT face=Verdana color=#ffff00 size=5>Detail ") +
              Html(g_SeriesName) + QLatin1Char(' ') + Html(g_ListKind) + QStringLiteral(": #") + Html(d.Nr) +
              QStringLiteral("</FONT></STRONG></TD></TR>");
  page << QStringLiteral("<TR>");
  page << kBlackRule;
  page << kBlackRule + QStringLiteral("</TR>");

  // value: markup already.
  auto labelled = [&page](const QString& label, const QString& value) {
    page << QStringLiteral("<TR>");
    page << QStringLiteral("<TD bgColor=#ccccff><FONT face=Verdana size=4>") + Html(label) +
                QStringLiteral("</FONT></TD>");
    page << QStringLiteral("<TD><FONT face=Verdana>") + value + QStringLiteral("</FONT></TD></TR>");
  };
  labelled(QStringLiteral("Ersterscheinung:"), OrPlaceholder(d.Ersterscheinung));
  labelled(QStringLiteral("Untertitel:"), OrPlaceholder(d.Untertitel));
  labelled(QStringLiteral("Titelbild:"), OrPlaceholder(d.TiBiZeichner));
  labelled(QStringLiteral("Illustrationen:"), OrPlaceholder(d.IlluZeichner));
  labelled(QStringLiteral("Rißzeichnung:"),
           d.RZ.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0 ? Html(d.RZ) : kPlaceholder);
  labelled(QStringLiteral("RZ Objekt:"), OrPlaceholder(d.RiZeObjekt));
  labelled(QStringLiteral("Rißzeichner:"), OrPlaceholder(d.RiZeZeichner));
  for (int p = 0; p < kExportStatus; ++p)
    labelled(ExportStatusCaptions().value(p) + QLatin1Char(':'), OrPlaceholder(d.StatusWert[size_t(p)]));
  for (int n = 0; n < kExportLinks && d.Links[size_t(n)].LinkNum > 0; ++n) {
    const ExportLink& link = d.Links[size_t(n)];
    labelled(QStringLiteral("Verknüpfung %1:").arg(n + 1),
             Html(link.LinkSerie + QStringLiteral(" #") + QString::number(link.LinkNum) + QStringLiteral(" - ") +
                  link.LinkText));
  }

  page << QStringLiteral("<TR>");
  page << QStringLiteral("<TD vAlign=top>");
  page << kInnerTable;
  page << QStringLiteral("<TR>");
  page << kBlackRule + QStringLiteral("</TR>");
  page << QStringLiteral("<TR>");
  page << QStringLiteral("<TD bgColor=#99ccff><FONT face=Verdana size=4>Personen:</FONT></TD></TR>");
  // The first person stands even when empty; the others only when given.
  for (int i = 0; i < kExportPersons; ++i) {
    const QString& person = d.Person[size_t(i)];
    if (i > 0 && person.isEmpty()) continue;
    page << QStringLiteral("<TR>");
    page << QStringLiteral("<TD><FONT face=Verdana>") + OrPlaceholder(person) + QStringLiteral("</FONT></TD></TR>");
  }
  page << QStringLiteral("</TABLE></TD>");
  page << QStringLiteral("<TD vAlign=top>");
  page << kInnerTable;
  page << QStringLiteral("<TR>");
  page << kBlackRule + QStringLiteral("</TR>");
  page << QStringLiteral("<TR>");
  page << QStringLiteral("<TD bgColor=#99ccff><FONT face=Verdana size=4>Inhalt:</FONT></TD></TR>");
  page << QStringLiteral("<TR>");
  page << QStringLiteral("<TD><FONT face=Verdana>") + OrPlaceholder(d.Inhalt) + QStringLiteral("</FONT></TD></TR>");
  page << QStringLiteral("</TABLE>");
  page << QStringLiteral("<TR>");
  page << kBlackRule;
  page << kBlackRule + QStringLiteral("</TR>");
  page << QStringLiteral("</TD></TR></TABLE></P>");
  page << QStringLiteral("</BODY>");
  page << QStringLiteral("</HTML>");
  return platform::ReplaceAnsiFile(path, page);
}
