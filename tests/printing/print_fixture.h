#pragma once

// The main window on a small list with the print dialog opened from it, and
// the dialog's output written into PDF files of the test's folder.

#include "mainwindow_fixture.h"
#include "pdftext.h"
#include "platform/printpreview.h"
#include "printing/frm_print.h"

#include <QString>

#include <vector>

// The dialog with the real preview and printer choice.
class PrintDialogTest : public MainWindowTest {
 protected:
  // The dialog as the print command opens it.
  frm_print* Open();
  // Closes the open dialog and lets it go.
  void CloseDialog();
  // The printer's margins set so that list pages hold this many lines
  // (in the orientation the dialog's landscape box asks for).
  void SetLinesPerPage(frm_print* d, int lines);
  // The filter result as the filter dialog leaves it: these numbers' rows
  // of the whole list in fg_filter, shown and current.
  void ShowFilter(const std::vector<int>& numbers);
  // Lets queued reports and deferred deletions through.
  static void Settle();
};

// ... and each print answered by the test, into a PDF file.
class PrintTest : public PrintDialogTest {
 protected:
  // "&Drucken" into a PDF file of the test's folder; its path.
  QString PrintToPdf(frm_print* d, const QString& name = QStringLiteral("druck.pdf"));

  platform::PrintTestHook prints;
};

// Entries first .. last, each owned in edition 1 and read.
std::vector<TestEntry> NumberedEntries(int first, int last);
