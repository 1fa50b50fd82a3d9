#pragma once

// "Daten Import": reads exchange files (a list with its details file, a
// details file, the cycles) into the collection and cycle databases in one
// of three overwrite modes, and shows a report of every record stored and
// an error list of every record refused. The file import's procedures live
// in fileimport.cpp and detailsimport.cpp, the web import's in
// webimport.cpp.

#include "core/exchangefile.h"
#include "platform/filedialog.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class frm_webimport;

namespace platform {
class Database;
class FlexGrid;
class ReportTextBox;
}  // namespace platform

class frm_import : public QDialog {
  Q_OBJECT
 public:
  explicit frm_import(QWidget* owner = nullptr);

  // Loads a new window and shows it modally over the main window.
  static void ShowDialog(QWidget* owner);

  // Overwrite modes, the items of cmb_whatlist in order.
  enum Mode { kInsertOnly = 0, kUpdateAll = 1, kUpdateGiven = 2 };

  void Form_Load();
  void btn_choose_Click();
  void ChooseAndImport();
  void btn_webupdate_Click();
  void btn_impdir_Click();
  void btn_verlassen_Click();
  // Esc stops a running import, and closes the window while none runs.
  void Form_KeyPress(int& keyAscii);

  // Reads the file cdl_import names; the kind it read (None for a refused
  // file and for cycles without their database).
  ExchangeKind ImportExchangeFile();
  void ShowImportSummary(int ok, int failed, const QString& header);

  // Fetches the range the dialog confirmed from the wiki into the pair of
  // web-import files in ImportFolder and, as ticked there, the pictures.
  void WebImportRange(const frm_webimport& range);
  // Brings the box's last line into view.
  void ScrollReportToEnd(platform::ReportTextBox* box);

  QGroupBox* frm_options = nullptr;
  QCheckBox* chk_mitDetails = nullptr;
  QLabel* lbl_einstellungen = nullptr;
  QComboBox* cmb_whatlist = nullptr;
  QGroupBox* frm_bericht = nullptr;
  platform::ReportTextBox* txt_bericht = nullptr;
  QGroupBox* frm_fehler = nullptr;
  platform::ReportTextBox* txt_fehler = nullptr;
  QPushButton* btn_choose = nullptr;
  QPushButton* btn_webupdate = nullptr;
  QPushButton* btn_impdir = nullptr;
  QPushButton* btn_verlassen = nullptr;
  platform::FileDialog cdl_import;

  bool AbortImport = false;
  bool ImportIdle = true;
  QString ImportFolder;
  // The tag of txt_bericht: the range dialog's answer, "DO" when a range
  // was confirmed.
  QString txt_bericht_Tag;

  static inline const QString kCaption = QStringLiteral("Daten Import");

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  // One record line's outcome: its report line, and how it fared.
  struct Outcome {
    enum Kind { Stored, Malformed, Failed };
    Kind kind;
    QString line;  // the report line with its CR LF
  };

  // While an import runs the other commands wait: no second import, and
  // the window stays until the run is over.
  void SetRunning(bool running);
  int SelectedMode() const;

  // The record loop of one file kind; store turns a line into an outcome.
  // False when its commit failed: then nothing of the run is stored. It
  // stops after a record whose unit found the run's transaction gone.
  bool ReadRecords(ExchangeFileReader& reader, platform::Database& db,
                   const std::function<Outcome(int, const QString&)>& store);
  // The report and error list of the run, and its summary.
  void ShowOutcomes(const QString& header);

  void ImportListFile(ExchangeFileReader& reader);
  Outcome StoreListRecord(int dataLine, const QString& text);
  void ImportCycleFile(ExchangeFileReader& reader);
  Outcome StoreCycleRecord(int dataLine, const QString& text);
  void ImportDetailsFile(ExchangeFileReader& reader);
  Outcome StoreDetailsRecord(int dataLine, const QString& text);
  // The statements of one details record; 0 when it is stored.
  int WriteDetails(const ExchangeDetailsRecord& record, int nr);
  // After a failed commit nothing of the run is stored: the grid shows the
  // table again.
  void ReloadWholeList();
  // True when both web addresses are set; otherwise says how to set them.
  bool WebAddressesReady();

  std::vector<Outcome> outcomes_;
  // Why the run ended before the end of its file, for the error list; empty
  // when it read to the end or Esc stopped it.
  QString runStopped_;
  int mode_ = kInsertOnly;  // of the run, read once at its start
  bool webImportOffered_ = false;
  // The whole list's rows by entry number during a list import.
  QPointer<platform::FlexGrid> grid_;
  QHash<int, int> rowOfNr_;
  int lastNr_ = 0;
  bool hasLastNr_ = false;
};
