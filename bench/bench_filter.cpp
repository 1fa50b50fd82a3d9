// The filter on generated collections of 10,000 and 100,000 entries,
// offscreen. Each figure is the wait the user has, from "&Ausführen" to the
// filled, shown filter grid with the program taking commands again (the
// full bar's pause no longer holds anything back), beside the same work
// bare: the same statement with plain sqlite3 on a copy of the same file
// and the grid's texts made from its rows into a plain table; interleaved.
// Beside it, the run's two parts each with their bare (the statement into
// the engine's snapshot; the grid fill), choosing a field whose value list
// the dialog reads, and switching the filter off again.
//
// The generated collection gives every entry the same status values; here
// a quarter of the entries are in good condition ("gut") and the prices run
// from 0.50 to 49.50, so the filters find some of the entries, not all.
// "Gelesen IST Ja" finds every third entry, "Inhalt ÄHNLICH Handlung" every
// entry: the largest result.

#include "bare.h"
#include "benchmain.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/status.h"
#include "filter/filterquery.h"
#include "filter/frm_filter.h"
#include "gencollection_lib.h"
#include "list/frm_velmora.h"
#include "listgrids/gridlayout.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "platform/modal.h"
#include "platform/textbox.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>

#include <map>
#include <string>
#include <vector>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

// The generated collection of a size with the filter's status values, made
// once; the program's and the bare runs' files are copies of it.
QString Pristine(int entries) {
  static std::map<int, QString> made;
  QString& path = made[entries];
  if (path.isEmpty()) {
    path = s_home + QStringLiteral("/filter-pristine-%1.mdb").arg(entries);
    QFile::copy(PristineCollection(kShippedCollection, s_home, entries), path);
    auto db = platform::Database::open(path);
    db->execute(QStringLiteral(
        "UPDATE Status SET StatusWert=CASE WHEN Nr % 4 = 0 THEN 'gut' ELSE 'sehr gut' END WHERE ENum=3;"));
    db->execute(QStringLiteral("UPDATE Status SET StatusWert=printf('%07.2f', Nr % 50 + 0.5) WHERE ENum=5;"));
  }
  return path;
}

int Entries(const benchmark::State& state) { return int(state.range(0)); }

FilterCriterion Row(int field, int op, const char* value, int link = filterlink::kNone) {
  FilterCriterion c;
  c.field = field;
  c.op = op;
  c.link = link;
  const QString v = QString::fromUtf8(value);
  if (FilterFieldAt(field).kind == FilterKind::ValueList && op != filterop::kLike)
    c.listText = v;
  else if (FilterFieldAt(field).kind == FilterKind::YesNo)
    c.yesNo = v == QLatin1String("Ja") ? 0 : 1;
  else
    c.text = v;
  return c;
}

struct FilterCase {
  const char* name;
  std::vector<FilterCriterion> rows;
};

// Autor 1, Titel 2, Gelesen 5, Person 8, Inhalt 9, Zustand 18, Kaufpreis 20,
// Linktext 36.
const std::vector<FilterCase>& Cases() {
  using namespace filterop;
  using namespace filterlink;
  static const std::vector<FilterCase> cases = {
      {"GelesenJa", {Row(5, kIs, "Ja")}},
      {"InhaltAehnlichAlle", {Row(9, kLike, "Handlung")}},
      {"AutorUngleich", {Row(1, kNot, "Kurt Mahr")}},
      {"PersonAehnlich", {Row(8, kLike, "Perry")}},
      {"LinktextAehnlich", {Row(36, kLike, "Band 5")}},
      {"TitelAehnlich", {Row(2, kLike, "Band 1")}},
      {"ZustandIst", {Row(18, kIs, "gut")}},
      {"KaufpreisGroesser", {Row(20, kGreater, "45")}},
      {"ThreeRowsUndOderExor",
       {Row(2, kLike, "Band 1", kAnd), Row(5, kIs, "Ja", kOr), Row(18, kIs, "gut", kXor)}},
  };
  return cases;
}

// The statement the run builds for a case (the rows' texts as the run
// rewrites them).
QString StatementOf(const FilterCase& c) {
  std::vector<FilterCriterion> rows = c.rows;
  for (size_t r = 0; r < rows.size(); ++r) rows[r].row = int(r);
  CycleTable cycles;
  FilterQueryBuilder builder(cycles);
  return builder.Build(rows).sql;
}

// The same statement for plain sqlite3, whose LIKE takes "%" for the
// engine's "*".
std::string BareStatementOf(const FilterCase& c) {
  return StatementOf(c).replace(QLatin1Char('*'), QLatin1Char('%')).toStdString();
}

void SetRows(frm_filter& d, const FilterCase& c) {
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const int r = int(i);
    const FilterCriterion& row = c.rows[i];
    d.cmb_choose[r]->setCurrentIndex(row.field);
    d.cmb_ver[r]->setCurrentIndex(row.op);
    if (!row.listText.isEmpty()) d.cmb_univ[r]->setCurrentIndex(d.cmb_univ[r]->findText(row.listText));
    if (!row.text.isEmpty()) d.txt_1[r]->setText(row.text);
    d.cmb_gel[r]->setCurrentIndex(row.yesNo);
    if (r < frm_filter::kRows - 1) d.cmb_logic[r]->setCurrentIndex(row.link);
  }
}

// The main window loaded on a copy of the collection, and a bare
// connection to another copy (the filters only read: both stay as they
// are for the whole benchmark).
struct Loaded {
  explicit Loaded(int entries) {
    FreshCopy(Pristine(entries), s_collection);
    RunWindowlessStartup(QString());
    window.Form_Load();
    bare = OpenBareWithPlannerFigures(Pristine(entries), s_home + QStringLiteral("/bare.mdb"));
  }
  ~Loaded() {
    window.Form_QueryUnload();
    sqlite3_close(bare);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  frm_velmora window;
  sqlite3* bare = nullptr;
};

// The cells of a result as the grid shows them, made bare: one QString per
// cell in a plain table, the least any grid of texts holds.
struct BareGridTexts {
  std::vector<QString> cells;
  int rows = 0;
  void add(sqlite3_stmt* st) {
    const auto text = [st](int i) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    cells.push_back(QString::number(sqlite3_column_int(st, 0)));
    cells.push_back(text(1));
    cells.push_back(text(2));
    const int edition = sqlite3_column_int(st, 3);
    cells.push_back(edition != 0 ? QString::number(edition) : QString());
    cells.push_back(sqlite3_column_type(st, 4) == SQLITE_NULL ? kNoCycleShown : text(4));
    cells.push_back(sqlite3_column_int(st, 5) != 0 ? kCheckGlyph : QString());
    cells.push_back(text(6));
    ++rows;
  }
};

// The statement stepped, each row's cells as texts (withTexts) or read where
// they lie; the rows found.
int BareResult(sqlite3* db, const std::string& sql, bool withTexts) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  BareGridTexts grid;
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    if (withTexts) {
      grid.add(st);
    } else {
      for (int i = 0; i < 7; ++i)
        if (sqlite3_column_type(st, i) == SQLITE_TEXT) sqlite3_column_text(st, i);
    }
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(grid.cells.data());
  return rows;
}

// From "&Ausführen" to the shown filter grid and the window taking
// commands, as the main window opens the dialog; switching off again is not
// timed. Returns the wait in ms, or -1 when the filter found nothing.
double ProgramFilterRun(Loaded& loaded, const FilterCase& c, int* rows) {
  platform::ModalTestHook modal;
  QElapsedTimer clock;
  modal.queue([&](QDialog* dialog) {
    auto* d = static_cast<frm_filter*>(dialog);
    SetRows(*d, c);
    clock.start();
    d->btn_ausf_Click();
  });
  loaded.window.mnu_filter_Click();
  QApplication::processEvents();  // the shown grid painted
  const double ms = clock.nsecsElapsed() / 1e6;
  if (g_CurrentGrid != loaded.window.fg_filter) return -1;
  *rows = loaded.window.fg_filter->rows() - 1;
  loaded.window.mnu_filter_Click();
  return ms;
}

void RunFilter(benchmark::State& state, const FilterCase& c) {
  Loaded loaded(Entries(state));
  const std::string bareSql = BareStatementOf(c);
  int rows = 0, bareRows = 0;
  bool found = true;
  RunInterleavedSelfTimed(
      state,
      [&] {
        const double ms = ProgramFilterRun(loaded, c, &rows);
        found = found && ms >= 0;
        return ms;
      },
      [&] {
        QElapsedTimer clock;
        clock.start();
        bareRows = BareResult(loaded.bare, bareSql, true);
        return clock.nsecsElapsed() / 1e6;
      });
  if (!found) state.SkipWithError("no filter result");
  if (rows != bareRows) state.SkipWithError("the bare statement found other rows");
  state.counters["rows"] = rows;
}

// The run's statement into the engine's snapshot, as the run opens it,
// beside plain sqlite3 stepping it and reading its cells where they lie.
void RunSelect(benchmark::State& state, const FilterCase& c) {
  Loaded loaded(Entries(state));
  const QString sql = StatementOf(c);
  const std::string bareSql = BareStatementOf(c);
  int rows = 0;
  RunInterleaved(
      state, [](bool) {},
      [&] {
        auto result = g_CollectionDb->openRecordset(sql);
        rows = result->recordCount();
      },
      [&] { benchmark::DoNotOptimize(BareResult(loaded.bare, bareSql, false)); });
  state.counters["rows"] = rows;
}

// The filter grid laid out and filled from the run's snapshot, with the
// progress bar moving as in a run, beside the same texts made into a plain
// table from the rows of a snapshot of plain values.
void RunGridFill(benchmark::State& state, const FilterCase& c) {
  Loaded loaded(Entries(state));
  const QString sql = StatementOf(c);
  platform::FlexGrid* grid = loaded.window.fg_filter;
  std::unique_ptr<platform::Recordset> result;
  // The bare side's snapshot: the statement's values copied out of sqlite3.
  struct Value {
    int type;
    long long number;
    std::string text;
  };
  std::vector<std::vector<Value>> snapshot;
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(loaded.bare, BareStatementOf(c).c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<Value> row;
      for (int i = 0; i < 7; ++i) row.push_back({sqlite3_column_type(st, i), sqlite3_column_int64(st, i), BareText(st, i)});
      snapshot.push_back(std::move(row));
    }
    sqlite3_finalize(st);
  }
  RunInterleaved(
      state,
      [&](bool programTurn) {
        if (!programTurn) return;
        result = g_CollectionDb->openRecordset(sql);
        g_CurrentGrid = grid;
        grid->clear();
        grid->setRows(result->recordCount() + 1);
        BeginProgress(grid->rows());
      },
      [&] {
        SetupListGrid(grid);
        FillGridFromRecordset(grid, *result);
        EndProgress(250);
      },
      [&] {
        std::vector<QString> cells;
        cells.reserve(snapshot.size() * 7);
        for (const auto& row : snapshot) {
          cells.push_back(QString::number(row[0].number));
          cells.push_back(QString::fromStdString(row[1].text));
          cells.push_back(QString::fromStdString(row[2].text));
          cells.push_back(row[3].number != 0 ? QString::number(row[3].number) : QString());
          cells.push_back(row[4].type == SQLITE_NULL ? kNoCycleShown : QString::fromStdString(row[4].text));
          cells.push_back(row[5].number != 0 ? kCheckGlyph : QString());
          cells.push_back(QString::fromStdString(row[6].text));
        }
        benchmark::DoNotOptimize(cells.data());
      });
  g_CurrentGrid = loaded.window.fg_heftliste;
  state.counters["rows"] = double(snapshot.size());
}

// Choosing a value-list field: the dialog reads the field's values.
struct ValueListCase {
  const char* name;
  int field;
  const char* sql;
};

const ValueListCase kValueLists[] = {
    {"Autor", 1, "SELECT DISTINCT Autor FROM HEFTLIST ORDER BY Autor;"},
    {"Zustand", 18, "SELECT DISTINCT StatusWert FROM Status WHERE ENum=3 ORDER BY StatusWert;"},
};

void RunChooseValueList(benchmark::State& state, const ValueListCase& c) {
  Loaded loaded(Entries(state));
  frm_filter dialog(&loaded.window);
  dialog.Form_Load();
  dialog.show();
  // NOCASE is SQLite's own in the bare run: ASCII case folded, German order not kept.
  RunInterleaved(
      state, [&](bool programTurn) { if (programTurn) dialog.cmb_choose[0]->setCurrentIndex(0); },
      [&] {
        dialog.cmb_choose[0]->setCurrentIndex(c.field);
        benchmark::DoNotOptimize(dialog.cmb_univ[0]->count());
      },
      [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(loaded.bare, c.sql, -1, &st, nullptr);
        QStringList items;
        while (sqlite3_step(st) == SQLITE_ROW) {
          const QString v = QString::fromStdString(BareText(st, 0)).trimmed();
          if (!v.isEmpty()) items << v;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(items.size());
      });
  state.SetLabel("bare: SQLite's own NOCASE");
}

// Switching off after the status-list filter: the whole list back with its
// selection, the filter grid cleared. No database work: no bare beside it.
void BM_FilterOff(benchmark::State& state) {
  Loaded loaded(Entries(state));
  const FilterCase& c = Cases()[2];
  for (auto _ : state) {
    state.PauseTiming();
    platform::ModalTestHook modal;
    modal.queue([&](QDialog* dialog) {
      auto* d = static_cast<frm_filter*>(dialog);
      SetRows(*d, c);
      d->btn_ausf_Click();
    });
    loaded.window.mnu_filter_Click();
    loaded.window.fg_filter->setRow(loaded.window.fg_filter->rows() - 1);
    state.ResumeTiming();
    loaded.window.mnu_filter_Click();
    QApplication::processEvents();
  }
  state.SetLabel("no bare: no database work");
}

void Register() {
  for (const FilterCase& c : Cases()) {
    benchmark::RegisterBenchmark((std::string("BM_Filter/") + c.name).c_str(), RunFilter, c)
        ->Apply(CollectionSizes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark((std::string("BM_FilterSelect/") + c.name).c_str(), RunSelect, c)
        ->Apply(CollectionSizes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark((std::string("BM_FilterGridFill/") + c.name).c_str(), RunGridFill, c)
        ->Apply(CollectionSizes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  for (const ValueListCase& c : kValueLists)
    benchmark::RegisterBenchmark((std::string("BM_FilterChooseValueList/") + c.name).c_str(), RunChooseValueList, c)
        ->Apply(CollectionSizes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  benchmark::RegisterBenchmark("BM_FilterOff", BM_FilterOff)
      ->Apply(CollectionSizes)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
}

void Prepare(const QString& home) {
  PrepareDataFolder(home);
  Register();
}

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, Prepare); }
