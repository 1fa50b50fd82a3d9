// The text export: the fixed-width text list between its header and footer,
// the footer line the HTML list ends with too, and the details text of one
// labelled block per entry with details.

#include "core/fieldformat.h"
#include "core/globals.h"
#include "platform/ansitextfile.h"
#include "platform/database.h"
#include "jobs/exportwriters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

const QDate kNoDate(1900, 12, 31);

const QString kHeadWithRead = QStringLiteral(
    "NR   AUTOR                     TITEL                                              AUFL ZYKLUS GL   BEMERKUNG");
const QString kHeadWithoutRead = QStringLiteral(
    "NR   AUTOR                     TITEL                                              AUFL ZYKLUS BEMERKUNG");
// As wide as a line whose remark has 64 characters.
constexpr int kRuleWithRead = 163;
constexpr int kRuleWithoutRead = 158;

// Every label of a block is this wide, so each value begins in column 18.
constexpr int kLabelWidth = 17;

// A label as the file holds it.
QByteArray Label(const QString& label) { return platform::ToAnsi(LeftField(label, kLabelWidth)); }
QByteArray Label(const char* label) { return Label(QString::fromUtf8(label)); }

// The labels of a block, made once.
struct BlockLabels {
  BlockLabels() {
    for (int p = 0; p < kExportStatus; ++p) status[size_t(p)] = Label(ExportStatusCaptions().value(p) + QLatin1Char(':'));
    for (int n = 0; n < kExportLinks; ++n)
      link[size_t(n)] = platform::ToAnsi(QStringLiteral("Verknüpfung %1:  ").arg(n + 1, 2, 10, QLatin1Char('0')));
  }
  const QByteArray nummer = Label("Nummer:");
  const QByteArray ersterscheinung = Label("Ersterscheinung:");
  const QByteArray untertitel = Label("Untertitel:");
  const QByteArray personen = Label("Personen:");
  const QByteArray inhalt = Label("Inhalt:");
  const QByteArray titelbild = Label("Titelbild:");
  const QByteArray illustrationen = Label("Illustrationen:");
  const QByteArray risszeichnung = Label("Rißzeichnung:");
  const QByteArray rzObjekt = Label("RZ Objekt:");
  const QByteArray risszeichner = Label("Rißzeichner:");
  std::array<QByteArray, kExportStatus> status;
  std::array<QByteArray, kExportLinks> link;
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

bool IsAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// The date of a value written yyyy-mm-dd, as the engine's dates read it;
// nothing for any other text.
std::optional<QDate> PlainIsoDate(QByteArrayView text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int ends[3] = {4, 7, 10};
  for (int part = 0, i = 0; part < 3; ++part, ++i) {
    for (; i < ends[part]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[part] = 10 * parts[part] + (text[i] - '0');
    }
  }
  return QDate(parts[0], parts[1], parts[2]);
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
  const Utf8Record& v = detailValues_;
  const BlockLabels& l = Labels();
  // A value as the record holds it, cut to its width, control characters
  // as blanks: straight from its UTF-8 into the code page.
  auto value = [&](int index) {
    const int width = ExportDetailCut(index);
    file.writeUtf8(v[index], width > 0 ? width : -1, platform::AnsiFileWriter::Controls::AsBlanks);
  };
  auto line = [&](const QByteArray& label, int index) {
    file.writeAnsi(label);
    value(index);
    file.endLine();
  };
  line(l.nummer, 0);
  // The collection stores 1900-12-31 where no date is known.
  file.writeAnsi(l.ersterscheinung);
  if (const std::optional<QDate> date = PlainIsoDate(v[1])) {
    if (date->isValid() && date->year() >= 100 && *date != kNoDate) file.writeAnsi(v[1]);
  } else {
    const QString first = v.text(1);
    const QDate parsed = platform::ParseJetDate(first);
    if (parsed.isValid() && parsed != kNoDate) file.write(first);
  }
  file.endLine();
  line(l.untertitel, 2);
  // The first person stands even when empty; the others only when given.
  file.writeAnsi(l.personen);
  value(3);
  for (int i = 1; i < kExportPersons; ++i) {
    if (v[3 + i].isEmpty()) continue;
    file.writeAscii(", ");
    value(3 + i);
  }
  file.endLine();
  line(l.inhalt, 12);
  line(l.titelbild, 13);
  line(l.illustrationen, 14);
  line(l.risszeichnung, 15);
  line(l.rzObjekt, 16);
  line(l.risszeichner, 17);
  for (int p = 0; p < kExportStatus; ++p) line(l.status[size_t(p)], kDetailValues + p);
  // A number that is not whole, or none above 0, ends the links.
  const int links = kDetailValues + kStatusValues;
  for (int n = 0; n < kExportLinks && links + 3 * n + 2 < v.size(); ++n) {
    bool whole = false;
    const QByteArrayView raw = v[links + 3 * n];
    const int number = IsAscii(raw) ? raw.trimmed().toInt(&whole) : v.text(links + 3 * n).trimmed().toInt(&whole);
    if (!whole || number <= 0) break;
    file.writeAnsi(l.link[size_t(n)]);
    value(links + 3 * n + 2);
    file.writeAscii(" #");
    char digits[16];
    file.writeAscii(std::string_view(digits, size_t(std::to_chars(digits, digits + sizeof digits, number).ptr - digits)));
    file.writeAscii(" - ");
    value(links + 3 * n + 1);
    file.endLine();
  }
  file.endLine();
  file.endLine();
}
