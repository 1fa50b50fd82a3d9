// The detail window on generated collections of 10,000 and 100,000
// entries, artwork rows for every entry, offscreen: the first opening of a
// run and every opening after it, the first drop of an artist list (read
// when first used), the floating name list and a status property's known
// values the first time and again, and a save. Beside each, interleaved,
// the same work done bare: bare sqlite3 on a copy of the same file and a
// plain Qt dialog with the window's controls, filled from the same rows.

#include "bare.h"
#include "benchmain.h"
#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/startup.h"
#include "core/statusprops.h"
#include "details/frm_detail.h"
#include "gencollection_lib.h"
#include "list/frm_velmora.h"
#include "listgrids/gridrows.h"
#include "platform/listview.h"
#include "platform/msgbox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QString s_home;
QString s_collection;

void PrepareDataFolder(const QString& home) {
  s_home = home;
  s_collection = GenerateDataFolder(kShippedCollection, home, 1000);
}

QString Pristine(int entries) { return PristineCollection(kShippedCollection, s_home, entries); }

QString Text(sqlite3_stmt* st, int i) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

// Steps through a query, handing each row over.
template <typename Row>
void EachRow(sqlite3* db, const std::string& sql, Row row) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);
}

// The detail window as a plain Qt program would build it: the same kinds
// and number of controls (tab strip, frames, date, text fields, five combo
// boxes, check boxes, buttons, the lists of names, status values and
// links), filled with the entry's four point reads.
class BareDetailWindow : public QDialog {
 public:
  BareDetailWindow(sqlite3* db, int nr) {
    resize(397, 357);
    auto* tabs = new QTabBar(this);
    for (const char* icon : {":/icons/tab-text.svg", ":/icons/tab-picture.svg", ":/icons/tab-status.svg",
                             ":/icons/tab-links.svg"})
      tabs->addTab(QIcon(QString::fromLatin1(icon)), QStringLiteral("Tab"));
    auto* texts = new QGroupBox(QStringLiteral("Zu Nummer %1").arg(nr), this);
    auto* artwork = new QGroupBox(QStringLiteral("Künstlerische Gestaltung"), this);
    auto* drawing = new QGroupBox(QStringLiteral("Rißzeichnung"), this);
    auto* status = new QGroupBox(QStringLiteral("Bewertung / Ort"), this);
    auto* links = new QGroupBox(QStringLiteral("Verknüpfung zu"), this);
    new QGroupBox(QStringLiteral("Gültig/Verwendet"), texts);
    date = new QDateEdit(texts);
    date->setCalendarPopup(true);
    for (QLineEdit** e : {&dateText, &objekt}) *e = new QLineEdit(texts);
    subtitle = new QPlainTextEdit(texts);
    content = new QPlainTextEdit(texts);
    persons = new QTreeWidget(texts);
    for (int k = 0; k < 6; ++k) new QLabel(QStringLiteral("Beschriftung:"), k < 4 ? texts : artwork);
    for (QComboBox** c : {&tibi, &illu, &rize}) {
      *c = new QComboBox(artwork);
      (*c)->setEditable(true);
      new QLineEdit(artwork);  // the read-only box in its place
    }
    new QCheckBox(texts);
    hasDrawing = new QCheckBox(drawing);
    for (int k = 0; k < 2; ++k) {
      auto* c = new QComboBox(k ? texts : status);  // the floating editors
      c->setEditable(true);
      c->hide();
    }
    new QLineEdit(status);
    statusList = new QTreeWidget(status);
    statusList->setHeaderLabels({QStringLiteral("Wert"), QStringLiteral("Beschreibung")});
    linkList = new QTreeWidget(links);
    linkList->setHeaderLabels({QStringLiteral("Zu Nr"), QStringLiteral("Link Beschreibung"), QStringLiteral("Zu Serie")});
    for (QWidget* parent : {static_cast<QWidget*>(this), static_cast<QWidget*>(this), static_cast<QWidget*>(artwork),
                            static_cast<QWidget*>(artwork), static_cast<QWidget*>(drawing),
                            static_cast<QWidget*>(links), static_cast<QWidget*>(links), static_cast<QWidget*>(links),
                            static_cast<QWidget*>(links)})
      new QPushButton(QStringLiteral("Knopf"), parent);
    (new QListWidget(this))->hide();
    for (QWidget* w : {artwork, drawing, status, links}) w->hide();
    load(db, nr);
  }

 private:
  void load(sqlite3* db, int nr) {
    const std::string n = std::to_string(nr);
    bool found = false;
    EachRow(db, "SELECT * FROM Details WHERE Nr=" + n + ";", [&](sqlite3_stmt* st) {
      found = true;
      date->setDate(QDate::fromString(Text(st, 1), Qt::ISODate));
      dateText->setText(date->date().toString(Qt::TextDate));
      subtitle->setPlainText(Text(st, 2));
      for (int k = 3; k <= 11; ++k) persons->addTopLevelItem(new QTreeWidgetItem(QStringList{Text(st, k)}));
      content->setPlainText(Text(st, 12));
    });
    if (!found)
      for (int k = 0; k < 9; ++k) persons->addTopLevelItem(new QTreeWidgetItem(QStringList{QString()}));
    EachRow(db, "SELECT * FROM Gestaltung WHERE Nr=" + n + ";", [&](sqlite3_stmt* st) {
      tibi->setEditText(Text(st, 1));
      illu->setEditText(Text(st, 2));
      hasDrawing->setChecked(sqlite3_column_int(st, 3) != 0);
      objekt->setText(Text(st, 4));
      rize->setEditText(Text(st, 5));
    });
    QTreeWidgetItem* rows[kStatusCount];
    for (int k = 1; k <= kStatusCount; ++k) {
      rows[k - 1] = new QTreeWidgetItem(QStringList{QString(), StatusCaption(k)});
      statusList->addTopLevelItem(rows[k - 1]);
    }
    EachRow(db, "SELECT * FROM Status WHERE Nr=" + n + " ORDER BY ENum;", [&](sqlite3_stmt* st) {
      const int k = sqlite3_column_int(st, 1);
      if (k >= 1 && k <= kStatusCount) rows[k - 1]->setText(0, Text(st, 2));
    });
    EachRow(db, "SELECT * FROM Links WHERE Nr=" + n + " ORDER BY ENum;", [&](sqlite3_stmt* st) {
      linkList->addTopLevelItem(
          new QTreeWidgetItem(QStringList{QString::number(sqlite3_column_int(st, 2)), Text(st, 3), Text(st, 4)}));
    });
  }

 public:
  QDateEdit* date = nullptr;
  QLineEdit* dateText = nullptr;
  QLineEdit* objekt = nullptr;
  QPlainTextEdit* subtitle = nullptr;
  QPlainTextEdit* content = nullptr;
  QTreeWidget* persons = nullptr;
  QTreeWidget* statusList = nullptr;
  QTreeWidget* linkList = nullptr;
  QComboBox* tibi = nullptr;
  QComboBox* illu = nullptr;
  QComboBox* rize = nullptr;
  QCheckBox* hasDrawing = nullptr;
};

// A combo box filled from a query's first column, values trimmed, empty
// ones left out, as the program fills its lists.
void FillBareCombo(QComboBox* combo, sqlite3* db, const std::string& sql) {
  QStringList values;
  EachRow(db, sql, [&](sqlite3_stmt* st) {
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) return;
    const QString t = Text(st, 0).trimmed();
    if (!t.isEmpty()) values << t;
  });
  combo->clear();
  combo->addItems(values);
}

const char* const kPersonsSql =
    "SELECT DISTINCT Person1 FROM Details UNION SELECT DISTINCT Person2 FROM Details UNION SELECT DISTINCT Person3 "
    "FROM Details UNION SELECT DISTINCT Person4 FROM Details UNION SELECT DISTINCT Person5 FROM Details UNION "
    "SELECT DISTINCT Person6 FROM Details UNION SELECT DISTINCT Person7 FROM Details UNION SELECT DISTINCT Person8 "
    "FROM Details UNION SELECT DISTINCT Person9 FROM Details ORDER BY Person1;";
const char* const kStatusValuesSql = "SELECT DISTINCT StatusWert FROM Status WHERE ENum=7 ORDER BY StatusWert;";
const char* const kCoverArtistsSql = "SELECT DISTINCT TiBiZeichner FROM Gestaltung ORDER BY TiBiZeichner;";

struct Loaded {
  explicit Loaded(int entries) : entries(entries) {
    FreshCopy(Pristine(entries), s_collection);
    RunWindowlessStartup(QString());
    window.Form_Load();
    FindRowByNr(entries);
    g_DetailEditable = true;
    const QString copy = s_home + QStringLiteral("/bare.mdb");
    bare = OpenBareWithPlannerFigures(Pristine(entries), copy);
  }
  ~Loaded() {
    g_DetailEditable = false;
    window.Form_QueryUnload();
    sqlite3_close(bare);
  }
  int entries;
  frm_velmora window;
  sqlite3* bare = nullptr;
};

int Entries(const benchmark::State& state) { return int(state.range(0)); }

void OpenOnce(frm_velmora* owner) {
  frm_detail detail(owner);
  detail.Form_Load();
  benchmark::DoNotOptimize(detail.liv_status->count());
}

void BareOpenOnce(const Loaded& loaded) {
  BareDetailWindow bare(loaded.bare, loaded.entries);
  benchmark::DoNotOptimize(bare.statusList->topLevelItemCount());
}

// The first opening of a run: no list of known values is read by it (the
// artist lists are read when first dropped, BM_FirstArtistListDrop).
void BM_FirstDetailOpen(benchmark::State& state) {
  Loaded loaded(Entries(state));
  RunInterleaved(
      state, [](bool programTurn) { if (programTurn) DropKnownValues(); }, [&] { OpenOnce(&loaded.window); },
      [&] { BareOpenOnce(loaded); });
}
BENCHMARK(BM_FirstDetailOpen)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every opening after the first: the entry's rows alone.
void BM_OpenDetailWindow(benchmark::State& state) {
  Loaded loaded(Entries(state));
  OpenOnce(&loaded.window);
  RunInterleaved(
      state, [](bool) {}, [&] { OpenOnce(&loaded.window); }, [&] { BareOpenOnce(loaded); });
}
BENCHMARK(BM_OpenDetailWindow)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The cover artists' list dropped for the first time in a run, in a shown
// window: the list is read then; bare: the same query into a plain combo
// box of a shown plain window, dropped.
void BM_FirstArtistListDrop(benchmark::State& state) {
  Loaded loaded(Entries(state));
  std::unique_ptr<frm_detail> detail;
  std::unique_ptr<BareDetailWindow> bare;
  RunInterleaved(
      state,
      [&](bool programTurn) {
        detail.reset();
        bare.reset();
        if (programTurn) {
          DropKnownValues();
          detail = std::make_unique<frm_detail>(&loaded.window);
          detail->Form_Load();
          detail->show();
          detail->tab_detail->setCurrentIndex(1);
        } else {
          bare = std::make_unique<BareDetailWindow>(loaded.bare, loaded.entries);
          bare->show();
          bare->tibi->parentWidget()->show();
        }
        QApplication::processEvents();
      },
      [&] {
        detail->cmb_tibi->showPopup();
        detail->cmb_tibi->hidePopup();
      },
      [&] {
        FillBareCombo(bare->tibi, loaded.bare, kCoverArtistsSql);
        bare->tibi->showPopup();
        bare->tibi->hidePopup();
      });
  detail.reset();
}
BENCHMARK(BM_FirstArtistListDrop)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

// A list of known values shown for the first time in a run (first: the
// collection's values are read), or again (kept); bare: the same query, or
// the kept values, into a plain combo box.
template <typename Show>
void KnownValuesShown(benchmark::State& state, const char* sql, Show show) {
  const bool first = state.range(1) != 0;
  Loaded loaded(Entries(state));
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  QComboBox bareCombo;
  bareCombo.setEditable(true);
  FillBareCombo(&bareCombo, loaded.bare, sql);
  QStringList kept;
  for (int i = 0; i < bareCombo.count(); ++i) kept << bareCombo.itemText(i);
  RunInterleaved(
      state, [&](bool programTurn) { if (programTurn && first) DropKnownValues(); }, [&] { show(detail); },
      [&] {
        if (first) {
          FillBareCombo(&bareCombo, loaded.bare, sql);
        } else {
          bareCombo.clear();
          bareCombo.addItems(kept);
        }
        QApplication::processEvents();
      });
}

void KnownValuesArgs(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{10000, 100000}, {1, 0}})->ArgNames({"entries", "first"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_PersonNameList(benchmark::State& state) {
  KnownValuesShown(state, kPersonsSql, [](frm_detail& detail) {
    detail.liv_personen->selectRow(0);
    detail.ShowPersonCombo();
    benchmark::DoNotOptimize(detail.cmb_floatP->count());
  });
}
BENCHMARK(BM_PersonNameList)->Apply(KnownValuesArgs);

void BM_StatusKnownValues(benchmark::State& state) {
  KnownValuesShown(state, kStatusValuesSql, [](frm_detail& detail) {
    detail.FillStatusValueCombo(7);
    benchmark::DoNotOptimize(detail.cmb_float->count());
  });
}
BENCHMARK(BM_StatusKnownValues)->Apply(KnownValuesArgs);

QString Quoted(const QString& text) { return QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\''); }

// What the save writes of an entry, as statement values, read once.
struct BareEntry {
  QStringList details, artwork, status, links;
};

BareEntry ReadBareEntry(sqlite3* db, int nr) {
  const std::string n = std::to_string(nr);
  BareEntry e;
  EachRow(db, "SELECT * FROM Details WHERE Nr=" + n + ";", [&](sqlite3_stmt* st) {
    for (int i = 1; i <= 12; ++i) e.details << Quoted(Text(st, i));
  });
  EachRow(db, "SELECT * FROM Gestaltung WHERE Nr=" + n + ";", [&](sqlite3_stmt* st) {
    for (int i = 1; i <= 5; ++i) e.artwork << (i == 3 ? Text(st, i) : Quoted(Text(st, i)));
  });
  EachRow(db, "SELECT * FROM Status WHERE Nr=" + n + " ORDER BY ENum;",
          [&](sqlite3_stmt* st) { e.status << Quoted(Text(st, 2)); });
  EachRow(db, "SELECT * FROM Links WHERE Nr=" + n + " ORDER BY ENum;", [&](sqlite3_stmt* st) {
    e.links << QStringLiteral("%1, %2, ").arg(sqlite3_column_int(st, 1)).arg(sqlite3_column_int(st, 2)) +
                   Quoted(Text(st, 3)) + QStringLiteral(", ") + Quoted(Text(st, 4));
  });
  return e;
}

// The save's statements on the bare file, in one transaction without the
// engine's savepoints: each insert meets the entry's row and its update
// runs, the status and link rows are written anew, the last change stamped
// and read back.
void BareSave(sqlite3* db, int nr, const BareEntry& e) {
  auto exec = [db](const QString& sql) { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); };
  const QString n = QString::number(nr);
  exec(QStringLiteral("BEGIN"));
  if (exec(QStringLiteral("INSERT INTO Details VALUES (") + n + QStringLiteral(", ") + e.details.join(u',') +
           QStringLiteral(");")) != SQLITE_OK) {
    static const char* const columns[] = {"Ersterscheinung", "Untertitel", "Person1", "Person2", "Person3",
                                          "Person4",         "Person5",    "Person6", "Person7", "Person8",
                                          "Person9",         "Inhalt"};
    QString update = QStringLiteral("UPDATE Details SET ");
    for (int i = 0; i < 12; ++i)
      update += (i ? QStringLiteral(", ") : QString()) + QLatin1String(columns[i]) + QLatin1Char('=') + e.details.value(i);
    exec(update + QStringLiteral(" WHERE Nr=") + n + QLatin1Char(';'));
  }
  if (exec(QStringLiteral("INSERT INTO Gestaltung VALUES (") + n + QStringLiteral(", ") + e.artwork.join(u',') +
           QStringLiteral(");")) != SQLITE_OK)
    exec(QStringLiteral("UPDATE Gestaltung SET TiBiZeichner=%1, IlluZeichner=%2, RZ=%3, RiZeObjekt=%4, "
                        "RiZeZeichner=%5 WHERE Nr=%6;")
             .arg(e.artwork.value(0), e.artwork.value(1), e.artwork.value(2), e.artwork.value(3), e.artwork.value(4), n));
  exec(QStringLiteral("DELETE FROM Status WHERE Nr=") + n);
  for (int k = 1; k <= kStatusCount; ++k)
    exec(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (%1, %2, %3);")
             .arg(n)
             .arg(k)
             .arg(e.status.value(k - 1, QStringLiteral("''"))));
  exec(QStringLiteral("DELETE FROM Links WHERE Nr=") + n);
  for (const QString& link : e.links)
    exec(QStringLiteral("INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES (") + n +
         QStringLiteral(", ") + link + QStringLiteral(");"));
  exec(QStringLiteral("DELETE FROM Status WHERE Nr=%1 AND ENum=1;").arg(n));
  exec(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (%1, 1, '2024-01-01 um 12:00:00');").arg(n));
  exec(QStringLiteral("COMMIT"));
  benchmark::DoNotOptimize(
      BareSnapshotCells(db, QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=%1 AND ENum=1;").arg(n).toUtf8().constData()));
}

void BM_SaveDetails(benchmark::State& state) {
  Loaded loaded(Entries(state));
  frm_detail detail(&loaded.window);
  detail.Form_Load();
  const BareEntry entry = ReadBareEntry(loaded.bare, loaded.entries);
  RunInterleaved(
      state, [](bool) {},
      [&] {
        MarkDetailChanged();
        detail.btn_ok_Click();
        benchmark::DoNotOptimize(g_DetailChanged);
      },
      [&] { BareSave(loaded.bare, loaded.entries, entry); });
  state.SetLabel("bare: the same statements in one transaction, no savepoints");
}
BENCHMARK(BM_SaveDetails)->Apply(CollectionSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrepareDataFolder); }
