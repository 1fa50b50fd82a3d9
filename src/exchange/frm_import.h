#pragma once

// "Daten Import": reads exchange files (a list with its details file, a
// details file, the cycles) into the collection and cycle databases in one
// of three overwrite modes, and shows a report of every record stored and
// an error list of every record refused. The records are stored by the
// import job (jobs/importjob.h); the window's side of a file import (the
// run's frame, progress and Esc, the list grid) lives in fileimport.cpp,
// the web import in webimport.cpp.

#include "core/exchangefile.h"
#include "jobs/importjob.h"
#include "platform/filedialog.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QPointer>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class frm_webimport;

namespace platform {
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
  // While an import runs the other commands wait: no second import, and
  // the window stays until the run is over.
  void SetRunning(bool running);
  ImportMode SelectedMode() const;

  // The job's run with what the window does around it for the kind it reads.
  ImportResult RunImportJob(ImportJob& job, ImportMode mode);
  // A list file: the whole list's grid takes no input during the run and
  // shows every stored record; sorted once at the end.
  ImportResult ImportListFile(ImportJob& job, ImportMode mode);
  void NoteStoredListRecord(int nr);
  void ShowStoredListRecords();
  // After a failed commit nothing of the run is stored: the grid shows the
  // table again.
  void ReloadWholeList();
  // True when both web addresses are set; otherwise says how to set them.
  bool WebAddressesReady();

  bool webImportOffered_ = false;
  // The whole list's rows by entry number during a list import.
  QPointer<platform::FlexGrid> grid_;
  QHash<int, int> rowOfNr_;  // new entries included, at the rows they get
  // The grid's part of a list import, done once after the run: the grid is
  // not redrawn and takes no input while it runs.
  struct StoredListRows {
    bool blankRow = false;       // the grid's one row is blank: the first new entry takes it
    int added = 0;               // rows to add at the end
    std::vector<int> newNumbers;  // in the order stored
    int lastNewRow = -1;
    int lastRow = -1;             // of the record stored last
    QSet<int> numbers;            // every number stored
    int lowest = 0;
    int highest = 0;
  } stored_;
};
