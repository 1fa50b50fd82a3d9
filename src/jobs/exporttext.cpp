// The text export: the fixed-width text list between its header and footer,
// the footer line the HTML list ends with too, and the details text of one
// labelled block per entry with details.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "jobs/exportwriters.h"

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

}  // namespace

void ExportJob::WriteTextListHead(platform::AnsiFileWriter& file) const {
  const bool read = in_.choices.read;
  file.writeLine(read ? kHeadWithRead : kHeadWithoutRead);
  file.writeLine(QString(read ? kRuleWithRead : kRuleWithoutRead, QLatin1Char('-')));
}

void ExportJob::WriteTextListLine(platform::AnsiFileWriter& file) const {
  const ExportEntry& e = CurrentEntry;
  // The fields do not cut: a longer number or edition moves the rest right.
  QString line = RightField(e.Nr, 4) + QLatin1Char(' ') + LeftField(e.Autor, 26) + LeftField(e.Titel, 50) +
                 RightField(e.Auflage, 2) + QLatin1Char(' ') + RightField(e.Zyklus, 9) + QLatin1Char(' ');
  if (in_.choices.read) line += RightField(e.GL, 4) + QLatin1Char(' ');
  file.writeLine(line + e.Bemerkung);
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
  file.writeLine(Label("Nummer:") + d.Nr);
  file.writeLine(Label("Ersterscheinung:") + d.Ersterscheinung);
  file.writeLine(Label("Untertitel:") + d.Untertitel);
  // The first person stands even when empty; the others only when given.
  QString persons = Label("Personen:") + d.Person[0];
  for (int i = 1; i < kExportPersons; ++i)
    if (!d.Person[size_t(i)].isEmpty()) persons += QStringLiteral(", ") + d.Person[size_t(i)];
  file.writeLine(persons);
  file.writeLine(Label("Inhalt:") + d.Inhalt);
  file.writeLine(Label("Titelbild:") + d.TiBiZeichner);
  file.writeLine(Label("Illustrationen:") + d.IlluZeichner);
  file.writeLine(Label("Rißzeichnung:") + d.RZ);
  file.writeLine(Label("RZ Objekt:") + d.RiZeObjekt);
  file.writeLine(Label("Rißzeichner:") + d.RiZeZeichner);
  const QStringList& captions = ExportStatusCaptions();
  for (int p = 0; p < kExportStatus; ++p)
    file.writeLine(LeftField(captions.value(p) + QLatin1Char(':'), kLabelWidth) + d.StatusWert[size_t(p)]);
  for (int n = 0; n < kExportLinks && d.Links[size_t(n)].LinkNum > 0; ++n) {
    const ExportLink& link = d.Links[size_t(n)];
    file.writeLine(QStringLiteral("Verknüpfung %1:  ").arg(n + 1, 2, 10, QLatin1Char('0')) + link.LinkSerie +
                   QStringLiteral(" #") + QString::number(link.LinkNum) + QStringLiteral(" - ") + link.LinkText);
  }
  file.writeLine(QString());
  file.writeLine(QString());
}
