#pragma once

#include "../jobs/import_files.h"
#include "core/exchangefile.h"
#include "exchange/frm_import.h"
#include "mainwindow_fixture.h"
#include "platform/filedialog.h"

#include <QStringList>

#include <memory>

// The started program on the default list (3, 7, 12, 20) and an import
// window, loaded and not shown: tests choose files through its file dialog
// and read its report and error list.
class ImportTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An exchange file below the test's folder (import_files.h).
  QString WriteFile(const QString& name, ExchangeKind kind, const QList<QStringList>& records) const {
    return WriteImportFile(env.temp, name, kind, records);
  }
  QString WriteLines(const QString& name, const QString& header, const QStringList& lines) const {
    return WriteImportLines(env.temp, name, header, lines);
  }

  // Loads a new import window, chooses path in it with the overwrite mode
  // and the details box as given, and returns the window.
  frm_import* Import(const QString& path, int mode, bool details = false);
  QString Report() const;
  QString Errors() const;
  // The record lines of the report or the error list (after the summary).
  QStringList ReportLines() const;
  QStringList ErrorLines() const;

  // A value of the collection; "<none>" without a row, "<null>" for null.
  static QString Stored(const QString& sql);
  static QString StoredList(const char* column, int nr);
  static int Count(const QString& sql);
  // Texts of column c of the whole-list grid's row of nr; "<none>" without one.
  QString GridCell(int nr, int c) const;

  platform::FileDialogTestHook files;
  std::unique_ptr<frm_import> importer;
};
