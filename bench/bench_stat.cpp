// The statistics window on generated collections of 10,000 and 100,000
// entries, offscreen, each figure beside the same work done bare and
// interleaved with it:
// - each of the eight statistics from the choice of its kind to the report
//   and chart painted: the wait the user sees (wait_ms; the run's closing
//   pause no longer blocks, a timer hides the bar), up to the events that
//   lay out and paint what changed (only the objects left to delete are
//   not timed, on either side); beside it the kind's
//   statements with plain sqlite3 on a copy of the same file, as many
//   report lines written by snprintf, the report put into a plain text box
//   and the same chart drawn with Qt Charts directly (barechart.h);
// - the window's opening, and the price and value chart's three views;
// - the statistics job alone beside its statements and report lines alone.
// Between two runs the events run as the event loop runs them between two
// choices of the user. At 100,000 entries x_10k is the figure over the same
// one at 10,000 (bare_x_10k the bare's); "min" is the fastest repetition.
//
// The generated collection has a price for every entry; here every entry
// also gets a value, every 50th a borrower (20 different ones) and most of
// those a lending date, so that prices, values and lending have work; and
// a cycle per hundred numbers as the series has, its numeral the code (the
// number in digits where the numeral would not fit the code's 8 letters).

#include "bare.h"
#include "barechart.h"
#include "benchmain.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/roman.h"
#include "core/startup.h"
#include "gencollection_lib.h"
#include "jobs/statjob.h"
#include "list/frm_velmora.h"
#include "platform/chart.h"
#include "statistics/frm_stat.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

QString CycleCode(int cycle) {
  const QString numeral = NumberToRoman(cycle);
  return numeral.size() <= 8 ? numeral : QString::number(cycle);
}

void AddStatisticsWork(const QString& path, int entries) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  BareExec(db, "BEGIN");
  BareExec(db, "UPDATE Status SET StatusWert=printf('%07.2f', (Nr % 53) * 0.29 + 0.5) WHERE ENum=5");
  BareExec(db, "UPDATE Status SET StatusWert=printf('%07.2f', (Nr % 97) * 0.37 + 1) WHERE ENum=6");
  BareExec(db, "UPDATE Status SET StatusWert='Leser ' || (Nr / 50 % 20) WHERE ENum=17 AND Nr % 50 = 0");
  BareExec(db,
           "UPDATE Status SET StatusWert=date('2003-01-01', '+' || (Nr / 10) || ' days') "
           "WHERE ENum=18 AND Nr % 50 = 0 AND Nr % 150 <> 0");
  sqlite3_stmt* cycle = nullptr;
  sqlite3_prepare_v2(db, "UPDATE HEFTLIST SET Zyklus=? WHERE Nr BETWEEN ? AND ?", -1, &cycle, nullptr);
  for (int c = 1; (c - 1) * 100 < entries; ++c) {
    const QByteArray code = CycleCode(c).toUtf8();
    sqlite3_bind_text(cycle, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(cycle, 2, (c - 1) * 100 + 1);
    sqlite3_bind_int(cycle, 3, c * 100);
    sqlite3_step(cycle);
    sqlite3_reset(cycle);
  }
  sqlite3_finalize(cycle);
  BareExec(db, "COMMIT");
  sqlite3_close(db);
}

// The statistics' collection of a size, made once: one start of the program
// brings it into the state the program keeps it in (indexes, planner
// figures); the runs start from copies of it.
QString StatCollection(int entries) {
  static std::map<int, QString> made;
  QString& path = made[entries];
  if (path.isEmpty()) {
    FreshCopy(PristineCollection(kShippedCollection, s_home, entries), s_collection);
    AddStatisticsWork(s_collection, entries);
    RunWindowlessStartup(QString());
    CloseDatabases();
    ResetGlobals();
    path = s_home + QStringLiteral("/stat-%1.mdb").arg(entries);
    QFile::copy(s_collection, path);
  }
  return path;
}

int Entries(const benchmark::State& state) { return int(state.range(0)); }

// The figures of a benchmark at 10,000 entries (the fastest of its
// repetitions), for x_10k at 100,000: the program's figure over the one at
// 10,000, and bare_x_10k the same of the bare.
void NoteScale(benchmark::State& state, const std::string& name) {
  static std::map<std::string, std::pair<double, double>> at10k;
  const double bareMs = state.counters["bare_ms"].value;
  const double programMs = bareMs * state.counters["x_bare"].value;
  if (Entries(state) == 10000) {
    auto [at, added] = at10k.try_emplace(name, programMs, bareMs);
    if (!added) at->second = {std::min(at->second.first, programMs), std::min(at->second.second, bareMs)};
  } else if (const auto at = at10k.find(name); at != at10k.end() && at->second.first > 0 && at->second.second > 0) {
    state.counters["x_10k"] = programMs / at->second.first;
    state.counters["bare_x_10k"] = bareMs / at->second.second;
  }
}

double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// --- The statements of each kind with plain sqlite3, as the job runs them.

const std::string kNoCycle = "? ? ?";

std::string Quoted(const std::string& text) {
  std::string q;
  for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q;
}

std::string AuthorIs(const std::string& a) { return "COALESCE(TRIM(Autor), '')='" + Quoted(a) + "' COLLATE NOCASE"; }
std::string CycleIs(const std::string& z) { return z == kNoCycle ? "Zyklus IS NULL" : "Zyklus='" + Quoted(z) + "'"; }
// The rows of a query counted by their first column's text (and its second
// column's flag), as the job counts them.
void CountByText(sqlite3* db, const std::string& sql) {
  std::unordered_map<std::string, std::array<int, 2>> counts;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  const bool second = sqlite3_column_count(st) > 1;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::array<int, 2>& c = counts[BareText(st, 0)];
    ++c[0];
    if (second && sqlite3_column_int(st, 1) != 0) ++c[1];
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(counts.size());
}

std::string AuthorsOf(const std::string& where) {
  return "SELECT COALESCE(TRIM(Autor), '') FROM HEFTLIST " + (where.empty() ? "" : "WHERE " + where + " ") + ";";
}

// What the bare runs need of the window: its choices and the highest number.
struct Choices {
  std::string author, cycle;
  std::vector<int> editions;  // those above 0
  int maxNr = 0;
};

void Read(sqlite3* db, const std::string& sql) { benchmark::DoNotOptimize(BareSnapshotCells(db, sql.c_str())); }

void BareTotals(sqlite3* db, const Choices& c) {
  std::string sql = "SELECT SUM(AUFLAGE<>0), SUM(GL<>0)";
  for (int e : c.editions) sql += ", SUM(AUFLAGE=" + std::to_string(e) + ")";
  Read(db, sql + " FROM HEFTLIST;");
}

void BareCycles(sqlite3* db, const Choices&) { CountByText(db, "SELECT Zyklus FROM HEFTLIST ;"); }

void BareAuthors(sqlite3* db, const Choices&) { CountByText(db, AuthorsOf("")); }

void BareAuthorByCycle(sqlite3* db, const Choices& c) {
  Read(db, "SELECT MIN(Nr) FROM HEFTLIST WHERE " + AuthorIs(c.author) + ";");
  Read(db, "SELECT MAX(Nr) FROM HEFTLIST WHERE " + AuthorIs(c.author) + ";");
  CountByText(db, "SELECT Zyklus, " + AuthorIs(c.author) + " FROM HEFTLIST ;");
}

void BareCycleByAuthor(sqlite3* db, const Choices& c) { CountByText(db, AuthorsOf(CycleIs(c.cycle))); }

void BareReport(sqlite3* db, const Choices& c) {
  Read(db, "SELECT Nr FROM HEFTLIST WHERE Nr>0 ORDER BY Nr;");
  for (int i = 1; i == 1 || i <= c.maxNr; i = i == 1 ? 100 : i + 100)
    Read(db, "SELECT Auflage FROM HEFTLIST WHERE Nr=" + std::to_string(i) + ";");
}

void BarePriceValue(sqlite3* db, const Choices&) {
  Read(db, "SELECT StatusWert, Nr FROM Status WHERE ENum=5 ORDER BY Nr;");
  Read(db, "SELECT StatusWert, Nr FROM Status WHERE ENum=6 ORDER BY Nr;");
}

void BareLending(sqlite3* db, const Choices&) {
  Read(db, "SELECT Nr, StatusWert FROM Status WHERE ENum=18 ORDER BY Nr, rowid;");
  Read(db, "SELECT DISTINCT StatusWert, Nr FROM Status WHERE ENum=17 AND StatusWert<> '' ORDER BY StatusWert;");
  CountByText(db, "SELECT StatusWert FROM Status WHERE ENum=17 AND StatusWert<> '';");
}

using BareKind = void (*)(sqlite3*, const Choices&);
const BareKind kBareKinds[statjob::kKindCount] = {BareTotals,        BareCycles, BareAuthors,    BareAuthorByCycle,
                                                  BareCycleByAuthor, BareReport, BarePriceValue, BareLending};
const char* const kKindNames[statjob::kKindCount] = {"Gesamt",         "Zyklen", "Autoren",    "Autor/Zyklen",
                                                     "Zyklus/Autoren", "Report", "Preis/Wert", "Verleihwesen"};

// The value lists the window reads when it opens.
void BareValueLists(sqlite3* db) {
  Read(db, "SELECT DISTINCT COALESCE(TRIM(AUTOR), '') COLLATE NOCASE FROM HEFTLIST ORDER BY 1;");
  Read(db, "SELECT DISTINCT ZYKLUS FROM HEFTLIST ORDER BY ZYKLUS;");
  Read(db, "SELECT DISTINCT AUFLAGE FROM HEFTLIST ORDER BY AUFLAGE;");
}

// --- The program and its bare counterpart, open on a collection.

struct Loaded {
  explicit Loaded(int entries) {
    FreshCopy(StatCollection(entries), s_collection);
    RunWindowlessStartup(QString());
    window.Form_Load();
    stat = std::make_unique<frm_stat>(&window);
    stat->Form_Load();
    stat->show();
    QApplication::processEvents();
    const QString copy = s_home + QStringLiteral("/bare.mdb");
    FreshCopy(StatCollection(entries), copy);
    bare = OpenBare(copy);
    choices.author = stat->cmb_autoren->currentText().toStdString();
    choices.cycle = stat->cmb_zyklen->currentText().toStdString();
    choices.maxNr = g_MaxNr;
    for (int e : stat->m_Lists.editions)
      if (e > 0) choices.editions.push_back(e);
  }
  ~Loaded() {
    sqlite3_close(bare);
    stat.reset();
    window.Form_QueryUnload();
  }
  std::unique_ptr<BareStatWindow> bareWindow() const {
    return std::make_unique<BareStatWindow>(stat->size(), stat->txt_box1->geometry(), stat->txt_box1->font(),
                                            stat->chart_stat->geometry());
  }
  frm_velmora window;
  std::unique_ptr<frm_stat> stat;
  sqlite3* bare = nullptr;
  Choices choices;
};

// The window's report as its box shows it.
QString Shown(const frm_stat& stat) { return stat.txt_box1->toPlainText(); }

// What the event loop runs after a paint before the user sees the chart:
// Qt Charts lays its items out on a posted request and paints them on the
// scene's update that follows. Both sides wait for it.
void Settled() {
  QApplication::processEvents();
  QApplication::processEvents();
}

// The chart built and what changed painted, as the user sees it: the
// event loop paints the parts of the window that ask for it.
void Painted(frm_stat& stat) {
  stat.chart_stat->refresh();
  Settled();
}

// The same shown bare.
void ShownBare(BareStatWindow& window, const QString& report, const ChartPicture& picture) {
  window.show(report, picture);
  Settled();
}

// What the event loop does between two choices of the user: the queued
// events, the objects the last run left to delete, and the paint that
// asks for.
void Flush(bool) {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// The report written bare: as many lines as the program's, each a label,
// a count and a share in their fields, by snprintf.
void BareLines(int lines) {
  std::string report;
  char line[96];
  for (int i = 0; i < lines; ++i) {
    const int n = std::snprintf(line, sizeof line, "- davon Zyklus %-9d:%5d [%5.1f%%]\r\n", i, i * 7, i * 0.1);
    report.append(line, size_t(std::max(0, n)));
  }
  benchmark::DoNotOptimize(report.data());
}

int LineCount(const QString& report) { return int(report.count(QLatin1Char('\n'))) + 1; }

const char* const kWhatDiffers = "bare: report lines by snprintf, chart by Qt Charts directly";

// A choice in the window (select) beside the bare's work and the same
// report and chart shown; the program's report and chart, made once first,
// are what the bare shows.
template <typename Select, typename BareWork>
void RunShown(benchmark::State& state, Loaded& l, Select select, BareWork bareWork) {
  frm_stat& stat = *l.stat;
  select();
  Painted(stat);
  const QString report = Shown(stat);
  const ChartPicture picture = PictureOf(*stat.chart_stat);
  const auto bareWindow = l.bareWindow();
  RunInterleaved(
      state, Flush,
      [&] {
        select();
        Painted(stat);
      },
      [&] {
        bareWork(report);
        ShownBare(*bareWindow, report, picture);
      });
  state.counters["chart_columns"] = picture.columns();
  state.counters["wait_ms"] = state.counters["bare_ms"].value * state.counters["x_bare"].value;
}

void BM_Statistic(benchmark::State& state) {
  const auto kind = frm_stat::Kind(state.range(1));
  Loaded l(Entries(state));
  RunShown(
      state, l, [&] { l.stat->SelectItem(l.stat->cmb_stat, kind); },
      [&](const QString& report) {
        kBareKinds[kind](l.bare, l.choices);
        BareLines(LineCount(report));
      });
  state.SetLabel(std::string(kKindNames[kind]) + "; " + kWhatDiffers);
  NoteScale(state, std::string("stat") + kKindNames[kind]);
}

void Figures(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
}

void KindsBySize(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind < statjob::kKindCount; ++kind)
    for (int entries : {10000, 100000}) b->Args({entries, kind});
  b->ArgNames({"entries", "kind"})->Apply(Figures);
}
BENCHMARK(BM_Statistic)->Apply(KindsBySize);

// Opening the window: the value lists, the totals, the first chart.
void BM_OpenStatistics(benchmark::State& state) {
  Loaded l(Entries(state));
  frm_stat& shown = *l.stat;
  shown.SelectItem(shown.cmb_stat, frm_stat::kTotals);
  Painted(shown);
  const QString report = Shown(shown);
  const ChartPicture picture = PictureOf(*shown.chart_stat);
  std::unique_ptr<frm_stat> opened;
  std::unique_ptr<BareStatWindow> bareWindow;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        opened.reset();
        bareWindow.reset();
        Flush(programTurn);
      },
      [&] {
        opened = std::make_unique<frm_stat>(&l.window);
        opened->Form_Load();
        opened->show();
        Painted(*opened);
      },
      [&] {
        BareValueLists(l.bare);
        BareTotals(l.bare, l.choices);
        BareLines(LineCount(report));
        bareWindow = l.bareWindow();
        ShownBare(*bareWindow, report, picture);
      });
  state.counters["wait_ms"] = state.counters["bare_ms"].value * state.counters["x_bare"].value;
  state.SetLabel(kWhatDiffers);
  NoteScale(state, "open");
}
BENCHMARK(BM_OpenStatistics)->Apply(CollectionSizes)->Apply(Figures);

// Another view of the price and value chart: the amounts stay, only the
// chart is drawn again.
void BM_PriceValueView(benchmark::State& state) {
  const int view = int(state.range(1));
  Loaded l(Entries(state));
  l.stat->SelectItem(l.stat->cmb_stat, frm_stat::kPriceValue);
  RunShown(
      state, l, [&] { l.stat->SelectItem(l.stat->cmb_preiswert, view); }, [](const QString&) {});
  state.SetLabel("bare: chart by Qt Charts directly");
  NoteScale(state, "view" + std::to_string(view));
}

void ViewsBySize(benchmark::internal::Benchmark* b) {
  for (int view = 0; view < 3; ++view)
    for (int entries : {10000, 100000}) b->Args({entries, view});
  b->ArgNames({"entries", "view"})->Apply(Figures);
}
BENCHMARK(BM_PriceValueView)->Apply(ViewsBySize);

// The job alone, on the lists and figures of the open window, beside its
// statements alone and as many report lines written bare.
void BM_Job(benchmark::State& state) {
  const auto kind = statjob::Kind(state.range(1));
  Loaded l(Entries(state));
  frm_stat& stat = *l.stat;
  const statjob::Run run{*g_CollectionDb, stat.m_Lists, stat.ListFigures()};
  const QString choice = QString::fromStdString(kind == statjob::kCycleByAuthor ? l.choices.cycle : l.choices.author);
  statjob::PriceValues amounts;
  const int lines = LineCount(statjob::Statistic(kind, run, choice, amounts).report);
  RunInterleaved(
      state, [](bool) {},
      [&] {
        const statjob::Result result = statjob::Statistic(kind, run, choice, amounts);
        benchmark::DoNotOptimize(result.report.size());
      },
      [&] {
        kBareKinds[kind](l.bare, l.choices);
        BareLines(lines);
      });
  state.SetLabel(std::string(kKindNames[kind]) + "; bare: report lines by snprintf, no chart plan");
  NoteScale(state, std::string("job") + kKindNames[kind]);
}
BENCHMARK(BM_Job)->Apply(KindsBySize);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
