// The text export: the fixed-width text list between its header and footer,
// the footer line the HTML list ends with too, and the details text of one
// labelled block per entry with details.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "jobs/exportwriters.h"

#include <array>
#include <string_view>

namespace {

const QString kHeadWithRead = QStringLiteral(
    "NR   AUTOR                     TITEL                                              AUFL ZYKLUS GL   BEMERKUNG");
const QString kHeadWithoutRead = QStringLiteral(
    "NR   AUTOR                     TITEL                                              AUFL ZYKLUS BEMERKUNG");
// As wide as a line whose remark has 64 characters.
constexpr int kRuleWithRead = 163;
constexpr int kRuleWithoutRead = 158;

// Every label of a block is this wide, so each value begins in column 18.
constexpr int kLabelWidth = 17;

QString Label(const char* label) { return LeftField(QString::fromUtf8(label), kLabelWidth); }

// The labels of a block, made once.
struct BlockLabels {
  BlockLabels() {
    for (int p = 0; p < kExportStatus; ++p)
      status[size_t(p)] = LeftField(ExportStatusCaptions().value(p) + QLatin1Char(':'), kLabelWidth);
    for (int n = 0; n < kExportLinks; ++n)
      link[size_t(n)] = QStringLiteral("Verknüpfung %1:  ").arg(n + 1, 2, 10, QLatin1Char('0'));
  }
  const QString nummer = Label("Nummer:");
  const QString ersterscheinung = Label("Ersterscheinung:");
  const QString untertitel = Label("Untertitel:");
  const QString personen = Label("Personen:");
  const QString inhalt = Label("Inhalt:");
  const QString titelbild = Label("Titelbild:");
  const QString illustrationen = Label("Illustrationen:");
  const QString risszeichnung = Label("Rißzeichnung:");
  const QString rzObjekt = Label("RZ Objekt:");
  const QString risszeichner = Label("Rißzeichner:");
  std::array<QString, kExportStatus> status;
  std::array<QString, kExportLinks> link;
};

const BlockLabels& Labels() {
  static const BlockLabels labels;
  return labels;
}

// Blanks that fill a column.
constexpr std::string_view kBlanks = "                                                                ";
static_assert(kBlanks.size() == 64);

// A text in a column of that width, filled with blanks on the left or on
// the right; a longer text is not cut.
void Right(platform::AnsiFileWriter& file, const QString& text, int width) {
  if (text.size() < width) file.writeAscii(kBlanks.substr(0, size_t(width - text.size())));
  file.write(text);
}
void Left(platform::AnsiFileWriter& file, const QString& text, int width) {
  file.write(text);
  if (text.size() < width) file.writeAscii(kBlanks.substr(0, size_t(width - text.size())));
}

void Line(platform::AnsiFileWriter& file, const QString& label, const QString& value) {
  file.write(label);
  file.write(value);
  file.endLine();
}

}  // namespace

void ExportJob::WriteTextListHead(platform::AnsiFileWriter& file) const {
  const bool read = in_.choices.read;
  file.writeLine(read ? kHeadWithRead : kHeadWithoutRead);
  file.writeLine(QString(read ? kRuleWithRead : kRuleWithoutRead, QLatin1Char('-')));
}

void ExportJob::WriteTextListLine(platform::AnsiFileWriter& file) const {
  const ExportEntry& e = CurrentEntry;
  // The fields do not cut: a longer number or edition moves the rest right.
  Right(file, e.Nr, 4);
  file.writeAscii(" ");
  Left(file, e.Autor, 26);
  Left(file, e.Titel, 50);
  Right(file, e.Auflage, 2);
  file.writeAscii(" ");
  Right(file, e.Zyklus, 9);
  file.writeAscii(" ");
  if (in_.choices.read) {
    Right(file, e.GL, 4);
    file.writeAscii(" ");
  }
  file.write(e.Bemerkung);
  file.endLine();
}

void ExportJob::WriteTextFooter(platform::AnsiFileWriter& file) const {
  file.writeLine(QString(in_.choices.read ? kRuleWithRead : kRuleWithoutRead, QLatin1Char('-')));
  file.writeLine(ListFooterText());
}

QString ExportJob::ListFooterText() const {
  const QString list = g_SeriesName + QLatin1Char(' ') + g_ListKind;
  const ExportFooter& f = in_.footer;
  if (!f.filtered) return list + QStringLiteral(" Nummer ") + firstNr_ + QLatin1Char('-') + lastNr_;
  return list + QStringLiteral(" gefiltert nach: ") + f.filterText + f.archiveNote + QStringLiteral(" (") +
         QString::number(exportedRows_) + (exportedRows_ > 1 ? QStringLiteral(" Einträge)") : QStringLiteral(" Eintrag)"));
}

void ExportJob::AppendTextDetailBlock(platform::AnsiFileWriter& file) const {
  const ExportDetails& d = CurrentDetails;
  const BlockLabels& l = Labels();
  Line(file, l.nummer, d.Nr);
  Line(file, l.ersterscheinung, d.Ersterscheinung);
  Line(file, l.untertitel, d.Untertitel);
  // The first person stands even when empty; the others only when given.
  file.write(l.personen);
  file.write(d.Person[0]);
  for (int i = 1; i < kExportPersons; ++i) {
    if (d.Person[size_t(i)].isEmpty()) continue;
    file.writeAscii(", ");
    file.write(d.Person[size_t(i)]);
  }
  file.endLine();
  Line(file, l.inhalt, d.Inhalt);
  Line(file, l.titelbild, d.TiBiZeichner);
  Line(file, l.illustrationen, d.IlluZeichner);
  Line(file, l.risszeichnung, d.RZ);
  Line(file, l.rzObjekt, d.RiZeObjekt);
  Line(file, l.risszeichner, d.RiZeZeichner);
  for (int p = 0; p < kExportStatus; ++p) Line(file, l.status[size_t(p)], d.StatusWert[size_t(p)]);
  for (int n = 0; n < kExportLinks && d.Links[size_t(n)].LinkNum > 0; ++n) {
    const ExportLink& link = d.Links[size_t(n)];
    file.write(l.link[size_t(n)]);
    file.write(link.LinkSerie);
    file.writeAscii(" #");
    file.write(QString::number(link.LinkNum));
    file.writeAscii(" - ");
    file.write(link.LinkText);
    file.endLine();
  }
  file.endLine();
  file.endLine();
}
