// The export run: one pass over the shown rows that hands each row's list
// record and, with details, its details record to the writers of the ticked
// formats, then the result report. The records go from memory to every
// writer, so no exchange file is written that the user did not ask for, and
// the HTML gets each character the exchange files' code page lacks.

#include "core/exchangefile.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/status.h"
#include "exchange/frm_export.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/database.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/textbox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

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
  void write(const QStringList& values) {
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

}  // namespace

QStringList frm_export::WriteExportFiles() {
  const bool details = chk_details->isChecked();
  const Targets& t = ExportTargets;

  ExportDetailCount = 0;
  exportedRows_ = 0;
  firstNr_.clear();
  lastNr_.clear();
  SetStatus(kPanelStatus, QStringLiteral("Exportiere Einträge ..."));
  platform::FlexGrid* grid = g_CurrentGrid;
  const int rows = grid ? grid->rows() - 1 : 0;
  BeginProgress(details ? 2 * rows : rows);

  ExchangeOutput csvList(t.csvList);
  ExchangeOutput csvDetails(t.csvDetails);
  csvList.open(ExchangeKind::List);
  csvDetails.open(ExchangeKind::Details);
  OutputFile textList(t.textList);
  OutputFile textDetails(t.textDetails);  // opened with its first block
  OutputFile htmlList(t.htmlList);
  if (textList.asked() && textList.open()) WriteTextListHead(*textList.file);
  if (htmlList.asked() && htmlList.open()) WriteHtmlListHead(*htmlList.file);
  // An existing folder stays with what it holds.
  const bool pages = !t.pageFolder.isEmpty();
  bool pageFolderMade = false;
  if (pages && !QFileInfo(t.pageFolder).isDir()) pageFolderMade = QDir(ExportFolder).mkdir(DetailFolderName);
  int pagesWritten = 0;
  int pagesFailed = 0;
  bool detailsLogged = false;

  QProgressBar* bar = ListProgressBar();
  platform::EventPump events(platform::EventPump::Start::AtOnce, bar);
  for (int r = 1; r <= rows; ++r) {
    int nr = 0;
    // A row without a number (the blank row of an empty list) holds no entry.
    if (GridRowNumber(grid, r, &nr)) {
      const QStringList listValues = ExchangeListValues(r);
      ++exportedRows_;
      if (exportedRows_ == 1) firstNr_ = listValues[0];
      lastNr_ = listValues[0];
      csvList.write(listValues);
      TakeListRecord(listValues);
      if (textList.started()) WriteTextListLine(*textList.file);

      QString page;
      if (details) {
        std::optional<QStringList> detailValues;
        try {
          detailValues = ExchangeDetailValues(nr);
        } catch (const platform::DbError& e) {
          // The entry goes without details. One record in the log: where
          // one fails (no table Details) the others fail alike.
          if (!detailsLogged) WriteLog(e.number(), e.description());
          detailsLogged = true;
        }
        if (detailValues) {
          ++ExportDetailCount;
          csvDetails.write(*detailValues);
          TakeDetailsRecord(*detailValues);
          if (textDetails.asked()) {
            if (!textDetails.started()) textDetails.open();
            AppendTextDetailBlock(*textDetails.file);
          }
          if (pages) {
            const QString name = QString::number(nr) + QStringLiteral(".html");
            if (WriteHtmlDetailPage(t.pageFolder + name)) {
              page = name;
              ++pagesWritten;
            } else {
              ++pagesFailed;
            }
          }
        }
      }
      if (htmlList.started()) WriteHtmlListRow(*htmlList.file, page);
    }
    if (bar) bar->setValue(details ? 2 * r : r);
    events.poll();
  }

  if (textList.started()) WriteTextFooter(*textList.file);
  if (htmlList.started()) WriteHtmlFooter(*htmlList.file);
  csvList.commit();
  csvDetails.commit();
  textList.commit();
  htmlList.commit();
  const bool textBlocks = textDetails.started();
  textDetails.commit();

  // The files in place, with their size lines in the report's order; the
  // others as the result and the message name them.
  QStringList failedLines;
  QStringList failedNames;
  QStringList written;
  QStringList sizes;
  auto fail = [&](const QString& path, const QString& note = QString()) {
    failedLines << QLatin1Char(' ') + path + note;
    failedNames << QLatin1Char('\'') + path + QLatin1Char('\'') + note;
  };
  auto note = [&](bool asked, bool ok, const QString& path, const char* label) {
    if (!asked) return;
    if (!ok) {
      fail(path);
      return;
    }
    written << QLatin1Char(' ') + path;
    sizes << SizeLine(path, label);
  };
  note(csvList.asked(), csvList.written, t.csvList, " Bytes (CSV)");
  note(csvDetails.asked(), csvDetails.written, t.csvDetails, " Bytes (CSV Details)");
  note(textList.asked(), textList.written, t.textList, " Bytes (Text)");
  note(htmlList.asked(), htmlList.written, t.htmlList, " Bytes (Html)");
  if (textBlocks) {
    note(true, textDetails.written, t.textDetails, " Bytes (Text Details)");
  } else if (textDetails.asked() && failedNames.isEmpty()) {
    // No entry has details: no details text, and none of an earlier export.
    QFile::remove(t.textDetails);
  }
  if (pagesFailed > 0) {
    fail(t.pageFolder, QStringLiteral(" (%1 von %2 Detailseiten)").arg(pagesFailed).arg(pagesFailed + pagesWritten));
    if (pageFolderMade && pagesWritten == 0) QDir(ExportFolder).rmdir(DetailFolderName);
  }

  if (failedNames.isEmpty()) {
    txt_result->setText(ResultText(sizes));
    return {};
  }
  // No line says the export went well.
  QString report = QStringLiteral("Der Export ist unvollständig: nicht alle Dateien konnten geschrieben werden.") +
                   kCrLf + QStringLiteral("Nicht geschrieben:") + kCrLf + failedLines.join(kCrLf) + kCrLf;
  if (!written.isEmpty()) report += QStringLiteral("Geschrieben:") + kCrLf + written.join(kCrLf) + kCrLf;
  if (!sizes.isEmpty()) report += QStringLiteral("Erzeugte Dateigrößen:") + sizes.join(QString());
  txt_result->setText(report);
  return failedNames;
}

QString frm_export::ResultText(const QStringList& sizeLines) const {
  const Targets& t = ExportTargets;
  const bool plural = chk_details->isChecked() || chk_text->isChecked() || chk_html->isChecked();
  const int n = exportedRows_;
  QString report = n == 1 ? QStringLiteral("Es wurde 1/%1 Eintrag exportiert.").arg(ExportDetailCount)
                          : QStringLiteral("Es wurden %1/%2 Einträge exportiert.").arg(n).arg(ExportDetailCount);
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

void frm_export::TakeListRecord(const QStringList& values) {
  // Nothing of the record before may stay.
  CurrentEntry = {};
  const bool dashes = chk_zyklus->isChecked();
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

void frm_export::TakeDetailsRecord(const QStringList& values) {
  CurrentDetails = {};
  ExportDetails& d = CurrentDetails;
  auto cut = [](const QString& value, int width) { return width > 0 ? value.left(width) : value; };
  d.Nr = values[0];
  // The collection stores 1900-12-31 where no date is known.
  const QDate date = platform::ParseJetDate(values[1]);
  if (date.isValid() && date != kNoDate) d.Ersterscheinung = values[1];
  d.Untertitel = cut(values[2], 128);
  for (int i = 0; i < kExportPersons; ++i) d.Person[size_t(i)] = cut(values[3 + i], 32);
  d.Inhalt = cut(values[12], g_MaxInhaltLength);
  d.TiBiZeichner = cut(values[13], 64);
  d.IlluZeichner = cut(values[14], 64);
  d.RZ = values[15];
  d.RiZeObjekt = cut(values[16], 96);
  d.RiZeZeichner = cut(values[17], 64);
  for (int k = 0; k < kExportStatus; ++k) d.StatusWert[size_t(k)] = cut(values[kDetailValues + k], 128);
  const int first = kDetailValues + kStatusValues;
  for (int i = 0; i < kExportLinks && first + 3 * i + 2 < values.size(); ++i) {
    ExportLink& link = d.Links[size_t(i)];
    bool whole = false;
    const int number = values[first + 3 * i].trimmed().toInt(&whole);
    // A number that is not whole leaves the slot empty, which ends the links.
    link.LinkNum = whole ? number : 0;
    link.LinkText = cut(values[first + 3 * i + 1], 128);
    link.LinkSerie = cut(values[first + 3 * i + 2], 48);
  }
}
