/*
 * Drives the print dialog as a user would: the main window's print command opens it, its own
 * button prints, and the printed pages land in PDF files of the test's folder. Margins and filter
 * rows must be set before the print click. Printing and closing both end in Settle(), so queued
 * work is done before a test looks at the result.
 */
#include "print_fixture.h"

#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>

frm_print* PrintDialogTest::Open() {
  win()->mnu_print_Click();
  frm_print* d = frm_print::instance();
  EXPECT_NE(d, nullptr);
  return d;
}

void PrintDialogTest::CloseDialog() {
  frm_print::CloseDialog();
  Settle();
}

QString PrintTest::PrintToPdf(frm_print* d, const QString& name) {
  const QString path = env.temp.file(name);
  // Queued before the click, which asks for the answer while it runs. The path comes back even
  // when the job printed nothing.
  prints.queuePdf(path);
  d->btn_print_Click();
  Settle();
  return path;
}

void PrintDialogTest::SetLinesPerPage(frm_print* d, int lines) {
  platform::PrintPreview measure;
  measure.SetFont(QStringLiteral("Courier New"), 80, 20, 0);
  int w = 0, h = 0;
  measure.MeasureText(QStringLiteral("Test Text String"), w, h);
  // L = (bottom - 20 - top - 2h) \ h, with the top at 20 mm.
  const double height = (lines + 2) * h + h / 2 + 20;
  const double paper = d->chk_landscape->isChecked() ? 2100 : 2970;
  const double bottom = (paper - 200 - height) / 10;
  d->ppDoc->printer().setPageMargins(QMarginsF(10, 20, 10, bottom), QPageLayout::Millimeter);
}

void PrintDialogTest::ShowFilter(const std::vector<int>& numbers) {
  platform::FlexGrid* filter = win()->fg_filter;
  g_CurrentGrid = filter;
  // A header row and at least one more, blank when there are no numbers. A number missing from the
  // list also leaves its row blank.
  filter->setRows(int(std::max<size_t>(numbers.size(), 1)) + 1);
  SetupListGrid();
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int r = int(i) + 1;
    for (int m = 1; m < list()->rows(); ++m) {
      if (list()->textMatrix(m, 0) != QString::number(numbers[i])) continue;
      for (int c = 0; c < kListColumns; ++c) filter->setTextMatrix(r, c, list()->textMatrix(m, c));
    }
  }
  filter->setRow(1);
  ShowFilterGrid(true);
}

void PrintDialogTest::Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    // processEvents() alone may leave deferred deletions pending; the rounds catch events posted
    // by earlier ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  WaitForProgressEnd();  // the full bar's pause
}

std::vector<TestEntry> NumberedEntries(int first, int last) {
  std::vector<TestEntry> entries;
  for (int nr = first; nr <= last; ++nr) entries.push_back({nr, "Autor", "Titel", 1, "I", true, nullptr});
  return entries;
}
