// The HTML export: the HTML list with its header row and footer, and one
// detail page per entry with details. The markup is fixed; every value put
// into it is escaped, and a character the pages' code page lacks is written
// as a character reference.

#include "core/globals.h"
#include "jobs/exportwriters.h"
#include "platform/textscan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

const QString kGenerator = QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"Velmora\">");
const QString kPlaceholder = QStringLiteral("<p>&nbsp;");
// Markup of ASCII characters, written as its bytes.
constexpr std::string_view kCell = "<TD><FONT face=Verdana size=2>";
constexpr std::string_view kCellEnd = "</FONT></TD>";
const QString kBlackRule = QStringLiteral("<TD bgColor=#000000 height=2></TD>");
const QString kInnerTable =
    QStringLiteral("<TABLE height=\"100%\"cellSpacing=0 cellPadding=0 width=\"100%\"border=0>");

// A value as markup: &, <, > and " as entities, a character outside
// Windows-1252 as its number.
QString Html(const QString& text) {
  // Most values need nothing of it: they stay as they are.
  const bool plain = !platform::AnyCharacter(text, [](unsigned c) {
    return (c >> 8) | unsigned(c - 0x80u < 0x20u) | unsigned(c == '&') | unsigned(c == '<') | unsigned(c == '>') |
           unsigned(c == '"');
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
  file.writeAscii("<TR>\r\n");
  auto cell = [&file](const QString& value) {
    file.writeAscii(kCell);
    file.write(Html(value));
    file.writeAscii(kCellEnd);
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
      file.writeAscii(kCell);
      file.writeAscii("<a href=\"");
      file.write(HrefPath(in_.targets.pageLink + page));
      file.writeAscii("\">Anzeigen</a>");
      file.writeAscii(kCellEnd);
      file.endLine();
    }
  }
  file.writeAscii("</TR>\r\n");
}

void ExportJob::WriteHtmlFooter(platform::AnsiFileWriter& file) const {
  file.writeLine(QStringLiteral("</TABLE><P><font size=2>"));
  file.writeLine(Html(ListFooterText()));
  file.writeLine(QStringLiteral("</font></P>"));
  file.writeLine(QStringLiteral("</BODY>"));
  file.writeLine(QStringLiteral("</HTML>"));
}

namespace {

// Lines of a page as its bytes, each ended by CR LF.
QByteArray PageLines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    platform::AppendAnsi(bytes, line);
    bytes += "\r\n";
  }
  return bytes;
}

// What every page has, made once: the fixed lines between the values, and
// before each labelled value its row's start up to the value's cell.
struct PageParts {
  // The start of a labelled row: its label cell and the value cell's start.
  static QByteArray Labelled(const QString& label) {
    return PageLines({QStringLiteral("<TR>"), QStringLiteral("<TD bgColor=#ccccff><FONT face=Verdana size=4>") +
                                                  Html(label) + QStringLiteral("</FONT></TD>")}) +
           "<TD><FONT face=Verdana>";
  }
  PageParts() {
    for (int p = 0; p < kExportStatus; ++p) status[size_t(p)] = Labelled(ExportStatusCaptions().value(p) + QLatin1Char(':'));
    for (int n = 0; n < kExportLinks; ++n) link[size_t(n)] = Labelled(QStringLiteral("Verknüpfung %1:").arg(n + 1));
  }
  const QByteArray head = PageLines(Head("Velmora HTML Export Details", "#ffcc99") +
                                    QStringList{QStringLiteral("<TR>"), QStringLiteral("<TD bgColor=#ffffff height=2></TD>"),
                                                kBlackRule + QStringLiteral("</TR>"), QStringLiteral("<TR>"),
                                                QStringLiteral("<TD width=\"25%\"bgColor=#ffffff></TD>")}) +
                          "<TD bgColor=#330099><STRONG><FONT face=Verdana color=#ffff00 size=5>Detail ";
  // After the entry's number, up to the first labelled row.
  const QByteArray title = "</FONT></STRONG></TD></TR>\r\n" +
                           PageLines({QStringLiteral("<TR>"), kBlackRule, kBlackRule + QStringLiteral("</TR>")});
  const QByteArray ersterscheinung = Labelled(QStringLiteral("Ersterscheinung:"));
  const QByteArray untertitel = Labelled(QStringLiteral("Untertitel:"));
  const QByteArray titelbild = Labelled(QStringLiteral("Titelbild:"));
  const QByteArray illustrationen = Labelled(QStringLiteral("Illustrationen:"));
  const QByteArray risszeichnung = Labelled(QStringLiteral("Rißzeichnung:"));
  const QByteArray rzObjekt = Labelled(QStringLiteral("RZ Objekt:"));
  const QByteArray risszeichner = Labelled(QStringLiteral("Rißzeichner:"));
  std::array<QByteArray, kExportStatus> status;
  std::array<QByteArray, kExportLinks> link;
  // A value cell's end.
  const QByteArray valueEnd = "</FONT></TD></TR>\r\n";
  const QByteArray persons =
      PageLines({QStringLiteral("<TR>"), QStringLiteral("<TD vAlign=top>"), kInnerTable, QStringLiteral("<TR>"),
                 kBlackRule + QStringLiteral("</TR>"), QStringLiteral("<TR>"),
                 QStringLiteral("<TD bgColor=#99ccff><FONT face=Verdana size=4>Personen:</FONT></TD></TR>")});
  // A person's row up to the value.
  const QByteArray person = "<TR>\r\n<TD><FONT face=Verdana>";
  const QByteArray content =
      PageLines({QStringLiteral("</TABLE></TD>"), QStringLiteral("<TD vAlign=top>"), kInnerTable, QStringLiteral("<TR>"),
                 kBlackRule + QStringLiteral("</TR>"), QStringLiteral("<TR>"),
                 QStringLiteral("<TD bgColor=#99ccff><FONT face=Verdana size=4>Inhalt:</FONT></TD></TR>"),
                 QStringLiteral("<TR>")}) +
      "<TD><FONT face=Verdana>";
  const QByteArray end = valueEnd + PageLines({QStringLiteral("</TABLE>"), QStringLiteral("<TR>"), kBlackRule,
                                               kBlackRule + QStringLiteral("</TR>"),
                                               QStringLiteral("</TD></TR></TABLE></P>"), QStringLiteral("</BODY>"),
                                               QStringLiteral("</HTML>")});
};

const PageParts& Parts() {
  static const PageParts parts;
  return parts;
}

// A page's bytes as they are put together, in one buffer that grows.
class PageBytes {
 public:
  void add(const QByteArray& bytes) { add(bytes.constData(), bytes.size()); }
  // Markup of ASCII characters.
  void ascii(std::string_view markup) { add(markup.data(), qsizetype(markup.size())); }
  // A text in the pages' code page.
  void text(QStringView text) {
    room(text.size());
    if (platform::NarrowLatin1(text.utf16(), text.size(), data_ + used_)) {
      used_ += text.size();
      return;
    }
    add(platform::ToAnsi(text.toString()));
  }
  const QByteArray& bytes() {
    bytes_.truncate(used_);
    return bytes_;
  }

 private:
  void add(const char* bytes, qsizetype n) {
    room(n);
    std::memcpy(data_ + used_, bytes, size_t(n));
    used_ += n;
  }
  void room(qsizetype n) {
    if (used_ + n <= bytes_.size()) return;
    bytes_.resize(std::max(2 * bytes_.size(), used_ + n));
    data_ = bytes_.data();
  }

  QByteArray bytes_{8192, Qt::Uninitialized};
  char* data_ = bytes_.data();
  qsizetype used_ = 0;
};

}  // namespace

bool ExportJob::WriteHtmlDetailPage(ExportPages& pages, const QString& name) const {
  const ExportDetails& d = CurrentDetails;
  const PageParts& p = Parts();
  // The page is made whole in memory and written in one go.
  PageBytes page;
  page.add(p.head);
  page.text(Html(g_SeriesName));
  page.ascii(" ");
  page.text(Html(g_ListKind));
  page.ascii(": #");
  page.text(Html(d.Nr));
  page.add(p.title);

  // value: markup already.
  auto labelled = [&](const QByteArray& start, const QString& value) {
    page.add(start);
    page.text(value);
    page.add(p.valueEnd);
  };
  labelled(p.ersterscheinung, OrPlaceholder(d.Ersterscheinung));
  labelled(p.untertitel, OrPlaceholder(d.Untertitel));
  labelled(p.titelbild, OrPlaceholder(d.TiBiZeichner));
  labelled(p.illustrationen, OrPlaceholder(d.IlluZeichner));
  labelled(p.risszeichnung, d.RZ.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0 ? Html(d.RZ) : kPlaceholder);
  labelled(p.rzObjekt, OrPlaceholder(d.RiZeObjekt));
  labelled(p.risszeichner, OrPlaceholder(d.RiZeZeichner));
  for (int k = 0; k < kExportStatus; ++k) labelled(p.status[size_t(k)], OrPlaceholder(d.StatusWert[size_t(k)]));
  for (int n = 0; n < kExportLinks && d.Links[size_t(n)].LinkNum > 0; ++n) {
    // The parts' markup is the markup of the whole: each character stands for itself.
    const ExportLink& link = d.Links[size_t(n)];
    page.add(p.link[size_t(n)]);
    page.text(Html(link.LinkSerie));
    page.ascii(" #");
    page.text(QString::number(link.LinkNum));
    page.ascii(" - ");
    page.text(Html(link.LinkText));
    page.add(p.valueEnd);
  }

  page.add(p.persons);
  // The first person stands even when empty; the others only when given.
  for (int i = 0; i < kExportPersons; ++i) {
    const QString& person = d.Person[size_t(i)];
    if (i > 0 && person.isEmpty()) continue;
    labelled(p.person, OrPlaceholder(person));
  }
  page.add(p.content);
  page.text(OrPlaceholder(d.Inhalt));
  page.add(p.end);
  return pages.write(name, page.bytes());
}
