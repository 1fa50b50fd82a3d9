#pragma once

// Inside the export job: the record in hand and the writers of the three
// formats that read it. The run over the rows is in exportjob.cpp, the
// records as the exchange pair holds them in exportexchange.cpp, the text
// files in exporttext.cpp, the HTML files in exporthtml.cpp and the detail
// pages' folder in exportpages.cpp.

#include "core/exchangefile.h"
#include "jobs/exportjob.h"
#include "platform/ansitextfile.h"
#include "platform/database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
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
// Details, Gestaltung, Status and Links of an entry.
constexpr int kExportDetailQueries = 4;

// The width the text and HTML files cut a value of the details record to,
// by its place in the record; 0 for a value they do not cut.
int ExportDetailCut(int index);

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

// The detail pages of a run, each whole or not there, and a page of an
// earlier export there until its new one is whole. A folder that is not
// there is made under a name of its own and takes its name once, at the
// end of the run; in a folder there from an earlier export each page goes
// in place of its older one, and the other files stay.
class ExportPages {
 public:
  // folder: with its separator; empty for a run without pages.
  explicit ExportPages(const QString& folder);
  bool asked() const { return !folder_.isEmpty(); }
  // Writes the page of that file name; true when it is whole in the folder.
  bool write(const QString& name, const QByteArray& bytes);
  // Puts a new folder in place. A page that does not get there counts as
  // failed; a folder none of whose pages could be written is not made.
  void finish();
  int written() const { return written_; }
  int failed() const { return failed_; }

 private:
  QString folder_;
  QString writing_;  // where the pages go now: the folder, or a new one beside it
  bool newFolder_ = false;
  int written_ = 0;
  int failed_ = 0;
};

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
  // Reads the latter into detailValues_; false when the entry has none.
  bool ExchangeDetailValues(int nr);
  // The rows of the entry by detail query 0 to 3 (prepared at its first
  // run); the text of that query as it ran for the entry.
  std::unique_ptr<platform::Recordset> DetailRows(int query, int nr);
  static QString DetailQueryText(int query, int nr);

  // --- text files (exporttext.cpp)
  void WriteTextListHead(platform::AnsiFileWriter& file) const;
  void WriteTextListLine(platform::AnsiFileWriter& file) const;
  void WriteTextFooter(platform::AnsiFileWriter& file) const;
  // The block of detailValues_, each value cut as TakeDetailsRecord cuts it.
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
  // The page of CurrentDetails under that file name; true when it is
  // whole in the pages' folder.
  bool WriteHtmlDetailPage(ExportPages& pages, const QString& name) const;

  platform::Database& db_;
  const ExportInput& in_;

  int DetailCount = 0;  // details records of this export
  ExportEntry CurrentEntry;
  ExportDetails CurrentDetails;
  // The entry's details record as the exchange pair holds it, and the
  // status values read for it; both kept from entry to entry.
  Utf8Record detailValues_;
  Utf8Record statusRead_;
  // The exported rows, for the footers.
  int exportedRows_ = 0;
  QString firstNr_;
  QString lastNr_;
  bool detailsLogged_ = false;
  std::array<std::unique_ptr<platform::QueryDef>, kExportDetailQueries> detailQueries_;
  int lastQuery_ = -1;  // what ran last, for g_SqlText
  int lastQueryNr_ = 0;
};
