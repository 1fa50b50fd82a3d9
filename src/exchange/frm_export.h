#pragma once

// "Einträge exportieren": writes the list the main window shows (the whole
// list or the filter result) as exchange files, as a fixed-width text list
// with its details text and as an HTML list with one page per entry that
// has details. The window is split by topic: frm_export.cpp (its controls
// and the choice of the files), exportrun.cpp (the pass over the rows and
// the result report), exchangeexport.cpp, textexport.cpp, htmlexport.cpp.

#include "platform/ansitextfile.h"
#include "platform/filedialog.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace platform {
class ReportTextBox;
}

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

class frm_export : public QDialog {
  Q_OBJECT
 public:
  explicit frm_export(QWidget* owner = nullptr);
  ~frm_export() override;

  static inline const QString kCaption = QStringLiteral("Einträge exportieren");

  // Loads a new window and shows it modally over the main window.
  static void ShowDialog(QWidget* owner);

  // --- the window (frm_export.cpp)
  void Form_Load();
  void btn_choose_Click();
  void RunExport();
  // ExportFolder + ExportBaseName + suffix.
  QString ExportPath(const QString& suffix) const;
  void btn_expdir_Click();
  void btn_ok_Click();
  // keyAscii becomes 0: the box takes no typing.
  void txt_result_KeyPress(int& keyAscii);
  // Esc closes the window while no export runs.
  void Form_KeyPress(int& keyAscii);

  // --- the pass over the rows and its report (exportrun.cpp)
  // Writes every file of the ticked formats and the result into txt_result;
  // returns the files that could not be written, each as the message
  // names it (nothing when all are in place).
  QStringList WriteExportFiles();

  // --- exchange files (exchangeexport.cpp)
  // The list record of a grid row from its cells; the details record of an
  // entry from its rows, nothing when it has no Details row.
  QStringList ExchangeListValues(int row) const;
  std::optional<QStringList> ExchangeDetailValues(int nr);

  // --- text files (textexport.cpp)
  void WriteTextListHead(platform::AnsiFileWriter& file);
  void WriteTextListLine(platform::AnsiFileWriter& file);
  void WriteTextFooter(platform::AnsiFileWriter& file);
  void AppendTextDetailBlock(platform::AnsiFileWriter& file);
  // The last line of both lists: the filter with its count, or the range
  // of numbers.
  QString ListFooterText() const;

  // --- HTML files (htmlexport.cpp)
  void WriteHtmlListHead(platform::AnsiFileWriter& file);
  // page: the file name of the entry's detail page in its folder; empty
  // when it got none, so there is nothing to link to.
  void WriteHtmlListRow(platform::AnsiFileWriter& file, const QString& page);
  void WriteHtmlFooter(platform::AnsiFileWriter& file);
  // True when the page is in place whole.
  bool WriteHtmlDetailPage(const QString& path);

  // Controls.
  QGroupBox* frm_detail = nullptr;
  QCheckBox* chk_details = nullptr;
  QCheckBox* chk_gelesen = nullptr;
  QCheckBox* chk_zyklus = nullptr;
  QGroupBox* frm_format = nullptr;
  QCheckBox* chk_csv = nullptr;
  QCheckBox* chk_text = nullptr;
  QCheckBox* chk_html = nullptr;
  QGroupBox* frm_result = nullptr;
  platform::ReportTextBox* txt_result = nullptr;
  QPushButton* btn_choose = nullptr;
  QPushButton* btn_expdir = nullptr;
  QPushButton* btn_ok = nullptr;
  platform::FileDialog cdl_export;

  // State.
  QString ExportFolder;      // the folder of the output files, with a separator once one was chosen
  QString ExportBaseName;    // the chosen name without the default extension
  QString DetailFolderName;  // ExportBaseName + "_Details/": the detail pages' folder
  QStringList StatusCaptions;
  bool ExportRunning = false;
  int ExportDetailCount = 0;  // details records of the current export
  ExportEntry CurrentEntry;
  ExportDetails CurrentDetails;

  // The files of one export: the file of the first ticked format is the
  // chosen one itself, the others are named from the base name. Empty
  // where a format is not ticked.
  struct Targets {
    QString csvList;
    QString csvDetails;
    QString textList;
    QString textDetails;
    QString htmlList;
    QString pageFolder;  // the detail pages, with a separator
  };
  Targets ExportTargets;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void SetRunning(bool running);
  // The record variables from the values as the exchange pair holds them.
  void TakeListRecord(const QStringList& values);
  void TakeDetailsRecord(const QStringList& values);
  // The result text of a run in which every file got into place.
  QString ResultText(const QStringList& sizeLines) const;

  // The exported rows of the current run, for the footers.
  int exportedRows_ = 0;
  QString firstNr_;
  QString lastNr_;
};
