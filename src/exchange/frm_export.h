#pragma once

// "Einträge exportieren": the window in which the user ticks the formats
// and options of an export and names its file; it hands the rows the main
// window shows (the whole list or the filter result) to the export job
// (jobs/exportjob.h), which writes the files, and shows the job's report.

#include "jobs/exportjob.h"
#include "platform/filedialog.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace platform {
class ReportTextBox;
}

class frm_export : public QDialog {
  Q_OBJECT
 public:
  explicit frm_export(QWidget* owner = nullptr);
  ~frm_export() override;

  static inline const QString kCaption = QStringLiteral("Einträge exportieren");

  // Loads a new window and shows it modally over the main window.
  static void ShowDialog(QWidget* owner);

  // --- the window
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

  // --- the run
  // The choices of the boxes.
  ExportChoices Choices() const;
  // Runs the export job on the rows the main window shows into targets and
  // puts its report into txt_result; returns the files that could not be
  // written, each as the message names it (nothing when all are in place).
  QStringList WriteExportFiles(const ExportTargets& targets);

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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void SetRunning(bool running);
};
