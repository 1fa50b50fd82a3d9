// The export run: one pass over the shown rows that hands each row's list
// record and, with details, its details record to the writers of the ticked
// formats, then the result report. The records go from memory to every
// writer, so no exchange file is written that the user did not ask for, and
// the HTML gets each character the exchange files' code page lacks.

#include "core/exchangefile.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/sqlexec.h"
#include "jobs/exportwriters.h"
#include "platform/database.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QDate kNoDate(1900, 12, 31);

// A text file of the run: written through a temporary file that takes its
// name only when every line got there.
struct OutputFile {
  explicit OutputFile(const QString& target) : path(target) {}
  QString path;
  std::unique_ptr<platform::AnsiFileWriter> file;
  bool written = false;

  bool asked() const { return !path.isEmpty(); }
  bool open() {
    file = std::make_unique<platform::AnsiFileWriter>(path);
    return file->open();
  }
  // Open or not: a file that failed to open fails at its commit.
  bool started() const { return file != nullptr; }
  void commit() {
    if (file) written = file->commit();
    file.reset();
  }
};

// An exchange file of the run, likewise.
struct ExchangeOutput {
  explicit ExchangeOutput(const QString& target) : path(target) {}
  QString path;
  std::unique_ptr<ExchangeFileWriter> file;
  bool written = false;

  bool asked() const { return !path.isEmpty(); }
  void open(ExchangeKind kind) {
    if (!asked()) return;
    file = std::make_unique<ExchangeFileWriter>(path);
    file->open(kind);
  }
  // values: flat already.
  void write(const QStringList& values) {
    if (file) file->writeFlatRecord(values);
  }
  void write(const Utf8Record& values) {
    if (file) file->writeRecord(values);
  }
  void commit() {
    if (file) written = file->commit();
    file.reset();
  }
};

QString SizeLine(const QString& path, const char* label) {
  return kCrLf + QLatin1Char(' ') + QString::number(QFileInfo(path).size()) + QLatin1String(label);
}

const char* const kStatusCaptions[] = {
    "Letzte Änderung", "Exemplare", "Zustand", "Verkäufer", "Kaufpreis [EUR]", "Wert [EUR]", "Lagerort",
    "ISBN", "Verlag", "Anzahl Seiten", "Format", "Coverausführung", "Genre", "Sprache", "Übersetzer",
    "Originaltitel", "Verliehen an", "Verleihdatum", "Kritik"};

}  // namespace

// The files of one run, from the list's head to the commit.
struct ExportOutputs {
  explicit ExportOutputs(const ExportTargets& t)
      : csvList(t.csvList), csvDetails(t.csvDetails), textList(t.textList), textDetails(t.textDetails),
        htmlList(t.htmlList), pages(t.pageFolder) {}
  ExchangeOutput csvList;
  ExchangeOutput csvDetails;
  OutputFile textList;
  OutputFile textDetails;  // opened with its first block
  OutputFile htmlList;
  ExportPages pages;
  bool textBlocks = false;  // the details text got a block
};

const QStringList& ExportStatusCaptions() {
  static const QStringList captions = [] {
    QStringList list;
    for (const char* caption : kStatusCaptions) list << QString::fromUtf8(caption);
    return list;
  }();
  return captions;
}

QString ExportDetailFolderName(const QString& baseName) { return baseName + QStringLiteral("_Details/"); }

ExportTargets ExportTargetsFor(const ExportChoices& c, const QString& chosen, const QString& folder,
                               const QString& baseName) {
  auto path = [&](const char* suffix) { return folder + baseName + QLatin1String(suffix); };
  // The file the dialog confirmed is written under the very name chosen.
  ExportTargets t;
  if (c.csv) {
    t.csvList = chosen;
    if (c.details) t.csvDetails = path("_Details.dat");
  }
  if (c.text) {
    t.textList = c.csv ? path(".txt") : chosen;
    if (c.details) t.textDetails = path("_Details.txt");
  }
  if (c.html) {
    t.htmlList = c.csv || c.text ? path(".html") : chosen;
    if (c.details) {
      t.pageLink = ExportDetailFolderName(baseName);
      t.pageFolder = folder + t.pageLink;
    }
  }
  return t;
}

int ExportProgressMaximum(const ExportInput& input) {
  const int rows = int(input.rows.size());
  return input.choices.details ? 2 * rows : rows;
}

ExportResult RunExportJob(platform::Database& db, const ExportInput& input, JobProgress& progress) {
  return ExportJob(db, input).Run(progress);
}

ExportResult ExportJob::Run(JobProgress& progress) {
  const bool details = in_.choices.details;
  ExportOutputs out(in_.targets);
  out.csvList.open(ExchangeKind::List);
  out.csvDetails.open(ExchangeKind::Details);
  if (out.textList.asked() && out.textList.open()) WriteTextListHead(*out.textList.file);
  if (out.htmlList.asked() && out.htmlList.open()) WriteHtmlListHead(*out.htmlList.file);

  {
    // The entries' details all read in one read of the file.
    const platform::HeldReads reads(db_);
    for (int r = 1; r <= int(in_.rows.size()); ++r) {
      const ExportRow& row = in_.rows[size_t(r - 1)];
      if (row.nr) ExportListRow(row, *row.nr, out);
      progress.advance(details ? 2 * r : r);
    }
    for (auto& query : detailQueries_) query.reset();
  }
  if (lastQuery_ >= 0) NoteStatementRan(DetailQueryText(lastQuery_, lastQueryNr_));

  // The pages first: the list that links them follows.
  out.pages.finish();
  if (out.textList.started()) WriteTextFooter(*out.textList.file);
  if (out.htmlList.started()) WriteHtmlFooter(*out.htmlList.file);
  out.csvList.commit();
  out.csvDetails.commit();
  out.textList.commit();
  out.htmlList.commit();
  out.textBlocks = out.textDetails.started();
  out.textDetails.commit();
  return Report(out);
}

void ExportJob::ExportListRow(const ExportRow& row, int nr, ExportOutputs& out) {
  const QStringList listValues = ExchangeListValues(row.cells);
  ++exportedRows_;
  if (exportedRows_ == 1) firstNr_ = listValues[0];
  lastNr_ = listValues[0];
  out.csvList.write(listValues);
  // The record the text and HTML lists write.
  if (out.textList.started() || out.htmlList.started()) TakeListRecord(listValues);
  if (out.textList.started()) WriteTextListLine(*out.textList.file);
  const QString page = in_.choices.details ? ExportDetailsOf(nr, out) : QString();
  if (out.htmlList.started()) WriteHtmlListRow(*out.htmlList.file, page);
}

QString ExportJob::ExportDetailsOf(int nr, ExportOutputs& out) {
  bool hasDetails = false;
  try {
    hasDetails = ExchangeDetailValues(nr);
  } catch (const platform::DbError& e) {
    // The log names the statement as it ran for this entry, whether it
    // failed as it opened or on a later row.
    NoteStatementRan(DetailQueryText(lastQuery_, lastQueryNr_));
    // The entry goes without details. One record in the log: where one
    // fails (no table Details) the others fail alike.
    if (!detailsLogged_) WriteLog(e.number(), e.description());
    detailsLogged_ = true;
  }
  if (!hasDetails) return QString();
  ++DetailCount;
  out.csvDetails.write(detailValues_);
  if (out.textDetails.asked()) {
    if (!out.textDetails.started()) out.textDetails.open();
    AppendTextDetailBlock(*out.textDetails.file);
  }
  if (!out.pages.asked()) return QString();
  QStringList values;
  values.reserve(detailValues_.size());
  for (int i = 0; i < detailValues_.size(); ++i) values << detailValues_.text(i);
  TakeDetailsRecord(values);
  const QString name = QString::number(nr) + QStringLiteral(".html");
  return WriteHtmlDetailPage(out.pages, name) ? name : QString();
}

ExportResult ExportJob::Report(ExportOutputs& out) const {
  const ExportTargets& t = in_.targets;
  ExportResult result;
  result.detailCount = DetailCount;
  result.exportedRows = exportedRows_;
  // The files in place, with their size lines in the report's order; the
  // others as the result and the message name them.
  QStringList failedLines;
  QStringList sizes;
  auto fail = [&](const QString& path, const QString& note = QString()) {
    failedLines << QLatin1Char(' ') + path + note;
    result.failed << QLatin1Char('\'') + path + QLatin1Char('\'') + note;
  };
  auto note = [&](bool asked, bool ok, const QString& path, const char* label) {
    if (!asked) return;
    if (!ok) {
      fail(path);
      return;
    }
    result.written << path;
    sizes << SizeLine(path, label);
  };
  note(out.csvList.asked(), out.csvList.written, t.csvList, " Bytes (CSV)");
  note(out.csvDetails.asked(), out.csvDetails.written, t.csvDetails, " Bytes (CSV Details)");
  note(out.textList.asked(), out.textList.written, t.textList, " Bytes (Text)");
  note(out.htmlList.asked(), out.htmlList.written, t.htmlList, " Bytes (Html)");
  if (out.textBlocks) {
    note(true, out.textDetails.written, t.textDetails, " Bytes (Text Details)");
  } else if (out.textDetails.asked() && result.failed.isEmpty()) {
    // No entry has details: no details text, and none of an earlier export.
    QFile::remove(t.textDetails);
  }
  const ExportPages& pages = out.pages;
  if (pages.failed() > 0)
    fail(t.pageFolder, QStringLiteral(" (%1 von %2 Detailseiten)").arg(pages.failed()).arg(pages.failed() + pages.written()));

  if (result.failed.isEmpty()) {
    result.report = ResultText(sizes);
    return result;
  }
  // No line says the export went well.
  result.report = QStringLiteral("Der Export ist unvollständig: nicht alle Dateien konnten geschrieben werden.") +
                  kCrLf + QStringLiteral("Nicht geschrieben:") + kCrLf + failedLines.join(kCrLf) + kCrLf;
  if (!result.written.isEmpty()) {
    result.report += QStringLiteral("Geschrieben:") + kCrLf;
    for (const QString& path : result.written) result.report += QLatin1Char(' ') + path + kCrLf;
  }
  if (!sizes.isEmpty()) result.report += QStringLiteral("Erzeugte Dateigrößen:") + sizes.join(QString());
  return result;
}

QString ExportJob::ResultText(const QStringList& sizeLines) const {
  const ExportTargets& t = in_.targets;
  const ExportChoices& c = in_.choices;
  const bool plural = c.details || c.text || c.html;
  const int n = exportedRows_;
  QString report = n == 1 ? QStringLiteral("Es wurde 1/%1 Eintrag exportiert.").arg(DetailCount)
                          : QStringLiteral("Es wurden %1/%2 Einträge exportiert.").arg(n).arg(DetailCount);
  report += kCrLf;
  report += plural ? QStringLiteral("Verwendete Dateinamen:") : QStringLiteral("Verwendeter Dateiname:");
  report += kCrLf;
  // The detail pages' folder is not listed.
  for (const QString& path : {t.csvList, t.csvDetails, t.textList, t.textDetails, t.htmlList})
    if (!path.isEmpty()) report += QLatin1Char(' ') + path + kCrLf;
  report += plural ? QStringLiteral("Erzeugte Dateigrößen:") : QStringLiteral("Erzeugte Dateigröße:");
  return report + sizeLines.join(QString());
}

// ---------------------------------------------------------------------------
// The records as the text and HTML writers take them.

int ExportDetailCut(int index) {
  // Nr, Ersterscheinung, Untertitel, nine persons, Inhalt, the two artists,
  // RZ, RZ Objekt, Rißzeichner.
  static constexpr int kDetails[kDetailValues] = {0, 0, 128, 32, 32, 32, 32, 32, 32, 32, 32, 32, -1, 64, 64, 0, 96, 64};
  if (index < kDetailValues) return kDetails[index] < 0 ? g_MaxInhaltLength : kDetails[index];
  if (index < kDetailValues + kStatusValues) return 128;
  // Number, text and series of a link.
  static constexpr int kLink[3] = {0, 128, 48};
  return kLink[(index - kDetailValues - kStatusValues) % 3];
}

void ExportJob::TakeListRecord(const QStringList& values) {
  // Nothing of the record before may stay.
  CurrentEntry = {};
  const bool dashes = in_.choices.dashes;
  CurrentEntry.Nr = values[0];
  CurrentEntry.Autor = values[1].left(25);
  CurrentEntry.Titel = values[2].left(50);
  const QString& edition = values[3];
  CurrentEntry.Auflage =
      edition.isEmpty() || edition == QLatin1String("-") ? (dashes ? QStringLiteral("-") : QStringLiteral(" ")) : edition;
  CurrentEntry.Zyklus = values[4].left(8).toUpper();
  if (CurrentEntry.Zyklus == QLatin1String("- - -") && !dashes) CurrentEntry.Zyklus = QStringLiteral(" ");
  CurrentEntry.GL = values[5];
  CurrentEntry.Bemerkung = values[6].left(64);
}

void ExportJob::TakeDetailsRecord(const QStringList& values) {
  // Every field is given anew below, the link slots emptied first: nothing
  // of the record before stays.
  ExportDetails& d = CurrentDetails;
  for (ExportLink& link : d.Links) link = ExportLink();
  auto cut = [&values](int index) {
    const int width = ExportDetailCut(index);
    return width > 0 ? values[index].left(width) : values[index];
  };
  d.Nr = values[0];
  // The collection stores 1900-12-31 where no date is known.
  const QDate date = platform::ParseJetDate(values[1]);
  d.Ersterscheinung = date.isValid() && date != kNoDate ? values[1] : QString();
  d.Untertitel = cut(2);
  for (int i = 0; i < kExportPersons; ++i) d.Person[size_t(i)] = cut(3 + i);
  d.Inhalt = cut(12);
  d.TiBiZeichner = cut(13);
  d.IlluZeichner = cut(14);
  d.RZ = cut(15);
  d.RiZeObjekt = cut(16);
  d.RiZeZeichner = cut(17);
  for (int k = 0; k < kExportStatus; ++k) d.StatusWert[size_t(k)] = cut(kDetailValues + k);
  const int first = kDetailValues + kStatusValues;
  for (int i = 0; i < kExportLinks && first + 3 * i + 2 < values.size(); ++i) {
    ExportLink& link = d.Links[size_t(i)];
    bool whole = false;
    const int number = values[first + 3 * i].trimmed().toInt(&whole);
    // A number that is not whole leaves the slot empty, which ends the links.
    link.LinkNum = whole ? number : 0;
    link.LinkText = cut(first + 3 * i + 1);
    link.LinkSerie = cut(first + 3 * i + 2);
  }
}
