#pragma once

#include "exchange/frm_export.h"
#include "mainwindow_fixture.h"
#include "platform/filedialog.h"

#include <QStringList>

#include <memory>

// The started program on a small list with details, artwork, status
// properties and links, umlauts, markup characters and a character outside
// Windows-1252 among them, and an export window loaded and not shown:
// tests tick its boxes, choose the file through its save dialog and read
// the files it writes and its result box.
class ExportTest : public MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the program again on what the collection holds now.
  void Reload();

  // The formats and options of one export: by default the window's.
  struct Options {
    bool csv = true;
    bool text = false;
    bool html = false;
    bool details = false;
    bool read = true;    // chk_gelesen
    bool dashes = true;  // chk_zyklus
  };
  // Everything ticked: every format with details.
  static Options All();

  // Loads a new export window and exports into path (a name below the
  // test's folder "out" when relative) with the options; returns it.
  frm_export* Export(const QString& path, const Options& options);
  QString Result() const;
  // A file below "out".
  QString Out(const QString& name) const;
  QByteArray OutBytes(const QString& name) const { return ReadBytes(Out(name)); }
  // The files below "out", with their subfolders, sorted.
  QStringList OutFiles() const;

  platform::FileDialogTestHook files;
  std::unique_ptr<frm_export> exporter;
};

// The golden file of that name the tests hold.
QByteArray Golden(const QString& name);
