#pragma once

// Inside the export job: the record in hand and the writers of the three
// formats that read it. The run over the rows is in exportjob.cpp, the
// records as the exchange pair holds them in exportexchange.cpp, the text
// files in exporttext.cpp, the HTML files in exporthtml.cpp.

#include "jobs/exportjob.h"
#include "platform/ansitextfile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The list record being exported, as the text and HTML lists show it: cut
// to the widths of the exchange format, the empty edition and the no-cycle
// code written as the options say.
struct ExportEntry {
  QString Nr;
  QString Autor;
  QString Titel;
  QString Auflage;
  QString Zyklus;
  QString GL;
  QString Bemerkung;
};

struct ExportLink {
  int LinkNum = 0;  // 0: an empty slot, which ends the entry's links
  QString LinkText;
  QString LinkSerie;
};

constexpr int kExportPersons = 9;
constexpr int kExportStatus = 19;
constexpr int kExportLinks = 16;

// The details record being exported, likewise cut; Ersterscheinung is
// empty where no date is known.
struct ExportDetails {
  QString Nr;
  QString Ersterscheinung;
  QString Untertitel;
  std::array<QString, kExportPersons> Person;
  QString Inhalt;
  QString TiBiZeichner;
  QString IlluZeichner;
  QString RZ;
  QString RiZeObjekt;
  QString RiZeZeichner;
  std::array<QString, kExportStatus> StatusWert;  // property p at p - 1
  std::array<ExportLink, kExportLinks> Links;
};

struct ExportOutputs;  // the files of one run (exportjob.cpp)

class ExportJob {
 public:
  ExportJob(platform::Database& db, const ExportInput& input) : db_(db), in_(input) {}
  ExportResult Run(JobProgress& progress);

 private:
  // --- the run (exportjob.cpp)
  void ExportListRow(const ExportRow& row, int nr, ExportOutputs& out);
  // The entry's details into the pair, the details text and its page; the
  // page's file name, empty when it got none.
  QString ExportDetailsOf(int nr, ExportOutputs& out);
  ExportResult Report(ExportOutputs& out) const;
  // The result text of a run in which every file got into place.
  QString ResultText(const QStringList& sizeLines) const;
  // The record variables from the values as the exchange pair holds them.
  void TakeListRecord(const QStringList& values);
  void TakeDetailsRecord(const QStringList& values);

  // --- exchange records (exportexchange.cpp)
  // The list record of a row from its cells; the details record of an
  // entry from its rows, nothing when it has no Details row.
  static QStringList ExchangeListValues(const QStringList& cells);
  std::optional<QStringList> ExchangeDetailValues(int nr);

  // --- text files (exporttext.cpp)
  void WriteTextListHead(platform::AnsiFileWriter& file) const;
  void WriteTextListLine(platform::AnsiFileWriter& file) const;
  void WriteTextFooter(platform::AnsiFileWriter& file) const;
  void AppendTextDetailBlock(platform::AnsiFileWriter& file) const;
  // The last line of both lists: the filter with its count, or the range
  // of numbers.
  QString ListFooterText() const;

  // --- HTML files (exporthtml.cpp)
  void WriteHtmlListHead(platform::AnsiFileWriter& file) const;
  // page: the file name of the entry's detail page in its folder; empty
  // when it got none, so there is nothing to link to.
  void WriteHtmlListRow(platform::AnsiFileWriter& file, const QString& page) const;
  void WriteHtmlFooter(platform::AnsiFileWriter& file) const;
  // True when the page is in place whole.
  bool WriteHtmlDetailPage(const QString& path) const;

  platform::Database& db_;
  const ExportInput& in_;

  int DetailCount = 0;  // details records of this export
  ExportEntry CurrentEntry;
  ExportDetails CurrentDetails;
  // The exported rows, for the footers.
  int exportedRows_ = 0;
  QString firstNr_;
  QString lastNr_;
  bool detailsLogged_ = false;
};
