// The HTML export: the HTML list with its header row and footer, and one
// detail page per entry with details. The markup is fixed; every value put
// into it is escaped, and a character the pages' code page lacks is written
// as a character reference.

#include "core/globals.h"
#include "jobs/exportwriters.h"

#include <algorithm>
#include <array>
#include <initializer_list>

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
  // Most values need nothing of it: they stay as they are.
  const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return u != '&' && u != '<' && u != '>' && u != '"' && (u < 0x80 || (u >= 0xA0 && u <= 0xFF));
  });
  if (plain) return text;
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
  file.writeLine(u"<TR>");
  auto cell = [&file](const QString& value) {
    file.write(kCell);
    file.write(Html(value));
    file.write(kCellEnd);
    file.endLine();
  };
  cell(e.Nr);
  cell(e.Autor);
  cell(e.Titel);
  cell(e.Auflage);
  cell(e.Zyklus);
  if (in_.choices.read) cell(e.GL);
  cell(e.Bemerkung.isEmpty() ? QStringLiteral(" ") : e.Bemerkung);
  if (in_.choices.details) {
    // Only a page that is there is linked.
    if (page.isEmpty()) {
      cell(QStringLiteral(" "));
    } else {
      file.write(kCell);
      file.write(u"<a href=\"");
      file.write(HrefPath(in_.targets.pageLink + page));
      file.write(u"\">Anzeigen</a>");
      file.write(kCellEnd);
      file.endLine();
    }
  }
  file.writeLine(u"</TR>");
}

void ExportJob::WriteHtmlFooter(platform::AnsiFileWriter& file) const {
  file.writeLine(QStringLiteral("</TABLE><P><font size=2>"));
  file.writeLine(Html(ListFooterText()));
  file.writeLine(QStringLiteral("</font></P>"));
  file.writeLine(QStringLiteral("</BODY>"));
  file.writeLine(QStringLiteral("</HTML>"));
}

namespace {

// The label cells of a page, made once: the fixed labels, the status
// properties' and the links'.
struct PageLabels {
  static QString Cell(const QString& label) {
    return QStringLiteral("<TD bgColor=#ccccff><FONT face=Verdana size=4>") + Html(label) +
           QStringLiteral("</FONT></TD>");
  }
  PageLabels() {
    for (int p = 0; p < kExportStatus; ++p) status[size_t(p)] = Cell(ExportStatusCaptions().value(p) + QLatin1Char(':'));
    for (int n = 0; n < kExportLinks; ++n) link[size_t(n)] = Cell(QStringLiteral("Verknüpfung %1:").arg(n + 1));
  }
  const QString ersterscheinung = Cell(QStringLiteral("Ersterscheinung:"));
  const QString untertitel = Cell(QStringLiteral("Untertitel:"));
  const QString titelbild = Cell(QStringLiteral("Titelbild:"));
  const QString illustrationen = Cell(QStringLiteral("Illustrationen:"));
  const QString risszeichnung = Cell(QStringLiteral("Rißzeichnung:"));
  const QString rzObjekt = Cell(QStringLiteral("RZ Objekt:"));
  const QString risszeichner = Cell(QStringLiteral("Rißzeichner:"));
  std::array<QString, kExportStatus> status;
  std::array<QString, kExportLinks> link;
};

const PageLabels& Labels() {
  static const PageLabels labels;
  return labels;
}

// A page's bytes, line by line: the pieces of a line in the pages' code
// page, then CR LF.
class PageBytes {
 public:
  PageBytes() { bytes_.reserve(8192); }
  void line(std::initializer_list<QStringView> pieces) {
    for (const QStringView piece : pieces) platform::AppendAnsi(bytes_, piece);
    bytes_ += "\r\n";
  }
  const QByteArray& bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

}  // namespace

bool ExportJob::WriteHtmlDetailPage(ExportPages& pages, const QString& name) const {
  const ExportDetails& d = CurrentDetails;
  const PageLabels& l = Labels();
  // The page is made whole in memory and written in one go.
  PageBytes page;
  for (const QString& text : Head("Velmora HTML Export Details", "#ffcc99")) page.line({text});
  page.line({u"<TR>"});
  page.line({u"<TD bgColor=#ffffff height=2></TD>"});
  page.line({kBlackRule, u"</TR>"});
  page.line({u"<TR>"});
  page.line({u"<TD width=\"25%\"bgColor=#ffffff></TD>"});
  page.line({u"<TD bgColor=#330099><STRONG><FONT face=Verdana color=#ffff00 size=5>Detail ", Html(g_SeriesName), u" ",
             Html(g_ListKind), u": #", Html(d.Nr), u"</FONT></STRONG></TD></TR>"});
  page.line({u"<TR>"});
  page.line({kBlackRule});
  page.line({kBlackRule, u"</TR>"});

  // value: markup already.
  auto labelled = [&page](const QString& label, const QString& value) {
    page.line({u"<TR>"});
    page.line({label});
    page.line({u"<TD><FONT face=Verdana>", value, u"</FONT></TD></TR>"});
  };
  labelled(l.ersterscheinung, OrPlaceholder(d.Ersterscheinung));
  labelled(l.untertitel, OrPlaceholder(d.Untertitel));
  labelled(l.titelbild, OrPlaceholder(d.TiBiZeichner));
  labelled(l.illustrationen, OrPlaceholder(d.IlluZeichner));
  labelled(l.risszeichnung, d.RZ.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0 ? Html(d.RZ) : kPlaceholder);
  labelled(l.rzObjekt, OrPlaceholder(d.RiZeObjekt));
  labelled(l.risszeichner, OrPlaceholder(d.RiZeZeichner));
  for (int p = 0; p < kExportStatus; ++p) labelled(l.status[size_t(p)], OrPlaceholder(d.StatusWert[size_t(p)]));
  for (int n = 0; n < kExportLinks && d.Links[size_t(n)].LinkNum > 0; ++n) {
    const ExportLink& link = d.Links[size_t(n)];
    labelled(l.link[size_t(n)], Html(link.LinkSerie + QStringLiteral(" #") + QString::number(link.LinkNum) +
                                     QStringLiteral(" - ") + link.LinkText));
  }

  page.line({u"<TR>"});
  page.line({u"<TD vAlign=top>"});
  page.line({kInnerTable});
  page.line({u"<TR>"});
  page.line({kBlackRule, u"</TR>"});
  page.line({u"<TR>"});
  page.line({u"<TD bgColor=#99ccff><FONT face=Verdana size=4>Personen:</FONT></TD></TR>"});
  // The first person stands even when empty; the others only when given.
  for (int i = 0; i < kExportPersons; ++i) {
    const QString& person = d.Person[size_t(i)];
    if (i > 0 && person.isEmpty()) continue;
    page.line({u"<TR>"});
    page.line({u"<TD><FONT face=Verdana>", OrPlaceholder(person), u"</FONT></TD></TR>"});
  }
  page.line({u"</TABLE></TD>"});
  page.line({u"<TD vAlign=top>"});
  page.line({kInnerTable});
  page.line({u"<TR>"});
  page.line({kBlackRule, u"</TR>"});
  page.line({u"<TR>"});
  page.line({u"<TD bgColor=#99ccff><FONT face=Verdana size=4>Inhalt:</FONT></TD></TR>"});
  page.line({u"<TR>"});
  page.line({u"<TD><FONT face=Verdana>", OrPlaceholder(d.Inhalt), u"</FONT></TD></TR>"});
  page.line({u"</TABLE>"});
  page.line({u"<TR>"});
  page.line({kBlackRule});
  page.line({kBlackRule, u"</TR>"});
  page.line({u"</TD></TR></TABLE></P>"});
  page.line({u"</BODY>"});
  page.line({u"</HTML>"});
  return pages.write(name, page.bytes());
}
