// Printing generated collections of 10,000 and 100,000 entries, offscreen,
// over the largest range the print dialog takes: the whole list (the range
// boxes take five digits, entry numbers end at 99,999) and every matrix
// page (each hundred-block of the lists). Figures, each beside the same
// work bare, interleaved:
// - BM_Print: the wait from "&Drucken" to the written PDF file (the job's
//   closing pause no longer blocks); bare: the job's statements with plain
//   sqlite3 and the same texts, lines and boxes drawn by Qt's PDF writer.
// - BM_PrintPreview: from "&Vorschau" to the open preview, its pages laid
//   out; bare: Qt's preview dialog with the same drawing.
// - BM_PrintBuild, BM_PrintPdf: the two halves of BM_Print, the document
//   built (bare: the rows read and their texts made) and the built document
//   written (bare: the same drawing from rows read before).

#include "bare.h"
#include "benchmain.h"
#include "bare_print.h"
#include "core/entryrecord.h"
#include "core/globals.h"
#include "core/startup.h"
#include "gencollection_lib.h"
#include "list/frm_velmora.h"
#include "platform/modal.h"
#include "platform/printpreview.h"
#include "platform/textbox.h"
#include "printing/frm_print.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <fstream>
#include <string>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

QString Pristine(int entries) { return PristineCollection(kShippedCollection, s_home, entries); }

int Entries(const benchmark::State& state) { return int(state.range(0)); }

long ProcStatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return 0;
}

// The peak resident memory from here on (Linux resets it on "5").
void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The main window on a copy of the collection, the print dialog opened from
// it, and a bare connection to another copy (the jobs only read).
struct Loaded {
  explicit Loaded(int entries) {
    FreshCopy(Pristine(entries), s_collection);
    RunWindowlessStartup(QString());
    window.Form_Load();
    window.mnu_print_Click();
    dialog = frm_print::instance();
    bare = OpenBareWithPlannerFigures(Pristine(entries), s_home + QStringLiteral("/bare.mdb"));
  }
  ~Loaded() {
    window.Form_QueryUnload();
    sqlite3_close(bare);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  frm_velmora window;
  frm_print* dialog = nullptr;
  sqlite3* bare = nullptr;
};

// The whole list as far as the range boxes name it.
bool ChooseWholeList(frm_print* d) {
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  const QString first = QString::number(g_MinNr), last = QString::number(std::min(g_MaxNr, kMaxEntryNumber));
  d->txt_from->setText(first);
  d->txt_to->setText(last);
  return d->txt_from->text() == first && d->txt_to->text() == last;
}

// Every hundred-block the lists offer.
bool ChooseAllMatrixPages(frm_print* d) {
  d->cmb_liste->setCurrentIndex(frm_print::kMatrix);
  d->cmb_from->setCurrentIndex(0);
  d->cmb_to->setCurrentIndex(d->cmb_to->count() - 1);
  return d->cmb_to->currentIndex() == g_MaxNr / 100;
}

struct PrintCase {
  const char* name;
  bool matrix;
};
const PrintCase kCases[] = {{"WholeList", false}, {"AllMatrixPages", true}};

// What the bare side draws: the dialog's choices and the page layout of the
// job (its drawing area comes from the printer, not from work of the job).
struct Setup {
  bool matrix = false;
  BarePageArea area;
  BareListRange range;
  BareMatrixOptions options;
  QPageLayout layout;
};

// One job of the dialog before the clock: its choices made and its drawing
// area known for the bare side.
Setup PrepareJob(benchmark::State& state, Loaded& loaded, const PrintCase& c) {
  frm_print* d = loaded.dialog;
  Setup s;
  s.matrix = c.matrix;
  if (!(c.matrix ? ChooseAllMatrixPages(d) : ChooseWholeList(d))) state.SkipWithError("the range is not the largest");
  d->RunPrintJob(QStringLiteral("erdaten"));
  s.area = {d->PageLeft, d->PageTop, d->PageRight, d->PageBottom, d->PageCenterX};
  d->ListRange(s.range.first, s.range.last);
  s.options.saving = d->chk_savem->isChecked();
  s.options.edition = d->chk_auflage->isChecked();
  s.options.condition = d->chk_zustand->isChecked();
  s.options.always = d->chk_zust_immer->isChecked();
  s.layout = d->ppDoc->printer().pageLayout();
  state.counters["pages"] = d->ppDoc->PageCount();
  return s;
}

// The bare document: the job's rows read and its pages drawn on painter.
void BareDraw(sqlite3* db, const Setup& s, QPainter& painter, const std::function<void()>& newPage) {
  if (s.matrix)
    BareMatrixPages(db, s.area, s.options, painter, newPage);
  else
    BareListPages(db, s.area, s.range, painter, newPage);
}

QString PdfPath(const char* who) { return s_home + QStringLiteral("/%1.pdf").arg(QLatin1String(who)); }

// The sizes of the two files: the same texts make about the same bytes.
void CheckPdfs(benchmark::State& state, const QString& program, const QString& bare) {
  if (!QFile::exists(program)) state.SkipWithError("no PDF written");
  state.counters["file_MB"] = QFile(program).size() / 1048576.0;
  state.counters["bare_file_MB"] = QFile(bare).size() / 1048576.0;
}

// From "&Drucken" to the written PDF, through the print test hook as the
// printer choice; the peak memory of the run.
void BM_Print(benchmark::State& state, const PrintCase& c) {
  Loaded loaded(Entries(state));
  const Setup s = PrepareJob(state, loaded, c);
  const QString programPdf = PdfPath("program"), barePdf = PdfPath("bare");
  double peakGrowth = 0;
  RunInterleavedSelfTimed(
      state,
      [&] {
        platform::PrintTestHook prints;
        prints.queuePdf(programPdf);
        const long before = ProcStatusKb("VmRSS");
        ResetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        loaded.dialog->btn_print_Click();
        QApplication::processEvents();  // the state reports
        const double ms = clock.nsecsElapsed() / 1e6;
        peakGrowth = std::max(peakGrowth, (ProcStatusKb("VmHWM") - before) / 1024.0);
        return ms;
      },
      [&] {
        QElapsedTimer clock;
        clock.start();
        BarePdf(barePdf, s.layout, [&](QPainter& p, const std::function<void()>& newPage) {
          BareDraw(loaded.bare, s, p, newPage);
        });
        return clock.nsecsElapsed() / 1e6;
      });
  CheckPdfs(state, programPdf, barePdf);
  state.counters["peak_growth_MB"] = peakGrowth;
}

// From "&Vorschau" to the preview open with its pages (closed at once).
void BM_PrintPreview(benchmark::State& state, const PrintCase& c) {
  Loaded loaded(Entries(state));
  const Setup s = PrepareJob(state, loaded, c);
  RunInterleavedSelfTimed(
      state,
      [&] {
        platform::ModalTestHook modal;
        modal.queue([](QDialog* preview) { preview->reject(); });
        QElapsedTimer clock;
        clock.start();
        loaded.dialog->btn_preview_Click();
        QApplication::processEvents();
        return clock.nsecsElapsed() / 1e6;
      },
      [&] {
        QElapsedTimer clock;
        clock.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageLayout(s.layout);
        QPrintPreviewDialog preview(&printer);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
          QPainter painter(target);
          BareDraw(loaded.bare, s, painter, [target] { target->newPage(); });
        });
        QTimer::singleShot(0, &preview, &QDialog::reject);
        preview.exec();
        QApplication::processEvents();
        return clock.nsecsElapsed() / 1e6;
      });
}

// The job alone: the document built on the component, beside the job's
// rows read and their texts made (the least any drawing of them needs).
void BM_PrintBuild(benchmark::State& state, const PrintCase& c) {
  Loaded loaded(Entries(state));
  const Setup s = PrepareJob(state, loaded, c);
  RunInterleavedSelfTimed(
      state,
      [&] {
        QElapsedTimer clock;
        clock.start();
        loaded.dialog->RunPrintJob(QStringLiteral("erdaten"));
        return clock.nsecsElapsed() / 1e6;
      },
      [&] {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(ReadBareRows(loaded.bare, s.matrix, s.range, s.options).lines.size());
        return clock.nsecsElapsed() / 1e6;
      });
  state.SetLabel("bare: rows read, texts made, nothing drawn");
}

// The built document written to PDF as a print writes it, beside Qt's PDF
// writer drawing the same from rows read before the clock.
void BM_PrintPdf(benchmark::State& state, const PrintCase& c) {
  Loaded loaded(Entries(state));
  const Setup s = PrepareJob(state, loaded, c);
  const BareRows rows = ReadBareRows(loaded.bare, s.matrix, s.range, s.options);
  const QString programPdf = PdfPath("program"), barePdf = PdfPath("bare");
  RunInterleavedSelfTimed(
      state,
      [&] {
        QElapsedTimer clock;
        clock.start();
        if (!loaded.dialog->ppDoc->WritePdf(programPdf)) state.SkipWithError("PDF not written");
        return clock.nsecsElapsed() / 1e6;
      },
      [&] {
        QElapsedTimer clock;
        clock.start();
        BarePdf(barePdf, s.layout, [&](QPainter& p, const std::function<void()>& newPage) {
          DrawBareRows(rows, s.area, s.range, s.options, p, newPage);
        });
        return clock.nsecsElapsed() / 1e6;
      });
  CheckPdfs(state, programPdf, barePdf);
}

void Register() {
  using Run = void (*)(benchmark::State&, const PrintCase&);
  const std::pair<const char*, Run> runs[] = {
      {"BM_Print/", BM_Print},
      {"BM_PrintPreview/", BM_PrintPreview},
      {"BM_PrintBuild/", BM_PrintBuild},
      {"BM_PrintPdf/", BM_PrintPdf},
  };
  for (const auto& [name, run] : runs)
    for (const PrintCase& c : kCases)
      benchmark::RegisterBenchmark((std::string(name) + c.name).c_str(), run, c)
          ->Apply(CollectionSizes)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
}

void Prepare(const QString& home) {
  PrepareDataFolder(home);
  Register();
}

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, Prepare); }
