#pragma once

// The export job: writes the rows of the shown list into the files of the
// ticked formats (the exchange pair, the text list with its details text,
// the HTML list with one page per entry that has details) and gives back
// what the result box shows, the files in place and the ones that failed.

#include "jobs/jobprogress.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// What the user ticked.
struct ExportChoices {
  bool csv = true;      // "CSV (Ex/Import Liste)"
  bool text = false;    // "TEXT (ASCII Liste)"
  bool html = false;    // "HTML (I-Web Liste)"
  bool details = false; // "mit Detailinfo"
  bool read = true;     // "mit Spalte GE (gelesen)"
  bool dashes = true;   // "leere(r) Zyklus/Auflage als '-'"
};

// The files of one export; empty where a format is not ticked.
struct ExportTargets {
  QString csvList;
  QString csvDetails;
  QString textList;
  QString textDetails;
  QString htmlList;
  QString pageFolder;  // where the detail pages go, with a separator
  QString pageLink;    // that folder as the HTML list links it, relative to the list
};

// A row of the list as the grid shows it: the entry's number (none for a
// row that holds no entry, as the blank row of an empty list) and the texts
// of its cells "Nr" to "Bemerkung" (columns 0 to 6).
struct ExportRow {
  std::optional<int> nr;
  QStringList cells;
};

// What the footers of the text and HTML lists say about the rows.
struct ExportFooter {
  bool filtered = false;  // the rows are the filter result
  QString filterText;     // g_FilterText of that result
  QString archiveNote;    // g_ArchiveFilterNote
};

struct ExportInput {
  ExportChoices choices;
  ExportTargets targets;
  std::vector<ExportRow> rows;  // in the order shown
  ExportFooter footer;
};

struct ExportResult {
  QString report;       // the result box's text
  QStringList written;  // the files in place, in the report's order
  QStringList failed;   // the files not written, each as the message names it
  int detailCount = 0;  // details records written
  int exportedRows = 0; // rows that held an entry
};

// How the text and HTML details name the status properties 1 to 19.
const QStringList& ExportStatusCaptions();

// The detail pages' folder of a base name, as the HTML list links it.
QString ExportDetailFolderName(const QString& baseName);

// The files of an export into folder (with its separator) under baseName:
// the file of the first ticked format is the one chosen, the others are
// named after the base name.
ExportTargets ExportTargetsFor(const ExportChoices& choices, const QString& chosen, const QString& folder,
                               const QString& baseName);

// The maximum of the run's progress: a step per row, two with details.
int ExportProgressMaximum(const ExportInput& input);

// Writes the files of the input from the rows and the entries' details in
// db. Each file is whole or not written; the export cannot be stopped, so
// it only tells its progress, after every row.
ExportResult RunExportJob(platform::Database& db, const ExportInput& input, JobProgress& progress = NoProgress());
