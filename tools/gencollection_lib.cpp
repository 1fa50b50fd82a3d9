/*
 * Builds a large, repeatable collection from the shipped database. GenerateCollection copies the
 * file, upgrades its schema and fills five tables through prepared statements in one transaction,
 * with values computed from the entry number. PristineCollection remembers finished files for the
 * life of the process, and GenerateDataFolder puts one where the program looks for its data.
 * GenerateCollection reports a failure to its caller, while the other two print it and end the
 * process.
 */
#include "gencollection_lib.h"

#include "core/config.h"
#include "core/entryrecord.h"
#include "core/globals.h"
#include "core/roman.h"
#include "core/startup.h"
#include "platform/database.h"

#include <sqlite3.h>

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kAuthors[] = {"Clark Darlton", "K. H. Scheer", "Kurt Mahr", "William Voltz", "Hans Kneifel",
                                "H. G. Ewers", "Ernst Vlcek", "Marianne Sydow", "Peter Terrid", "Arndt Ellmer",
                                "Robert Feldhoff", "Uwe Anton", "Horst Hoffmann", "Ölmann Ärger", "Ulrich Zeb"};
const char* const kCoverArtists[] = {"Johnny Bruck", "Alfred Kelsner", "Swen Papenbrock", "Dirk Schulz",
                                     "Ralph Voltz", "Arndt Drechsler", "Günter Puschmann", "Spieß Ölfen"};
const char* const kInnerArtists[] = {"Rudolf Zengerle", "Christoph Anczykowski", "Michael Wittmann", "Oliver Scholl",
                                     "Bernhard Stoessel", "Georg Joergens", "Ingolf Thaler", "Ärne Übel"};
const char* const kObjects[] = {"Space-Jet", "Kugelraumer", "Korvette", "Transmitter", "Posbi-Raumer", "Fragmentraumer"};
const char* const kConditions[] = {"sehr gut", "gut", "mittel", "Gebrauchsspuren", "schlecht"};
const char* const kPlaces[] = {"Keller", "Regal 1", "Regal 2", "Regal 3", "Dachboden", "Karton 7", "Schrank"};
const char* const kPublishers[] = {"Moewig", "Pabel", "VPM", "Heyne"};
const char* const kSellers[] = {"Flohmarkt", "Antiquariat Meier", "Börse Köln", "Tausch", "Abo"};

// Character names: first and last parts combined, a few hundred in all.
std::string PersonName(int i) {
  static const char* const first[] = {"Perry", "Reginald", "Atlan", "Gucky", "Julian", "Homer", "Icho",
                                      "Roi", "Alaska", "Ronald", "Fellmer", "Tolot", "Gesil", "Mory",
                                      "Tifflor", "Iruna", "Ras", "Betty", "Tschubai", "Kalup"};
  static const char* const last[] = {"Rhodan", "Bull", "da Gonozal", "Tifflor", "Adams", "Tolot",
                                     "Danton", "Saedelaere", "Tekener", "Lloyd", "Abro", "Haagard",
                                     "Toufry", "Kennon", "Mirona", "Ölsen", "Brüggen", "Zähringer"};
  // The first part changes with each i, the last part every 20, so names repeat after 360. For i =
  // 43 this takes first[3] and last[2].
  return std::string(first[i % 20]) + " " + last[(i / 20) % 18];
}

// N comes from the array itself, so a list can grow without a change here. With 15 authors and nr
// = 3, the index 21 wraps to 6.
template <size_t N>
const char* Pick(const char* const (&list)[N], int i) {
  return list[size_t(i) % N];
}

// One prepared insert, run again for each row. ok_ stays false once preparing or a step has
// failed, so the caller can check after the loop instead of at each row.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(st_); }
  Statement& bind(int i, int v) {
    sqlite3_bind_int(st_, i, v);
    return *this;
  }
  Statement& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text. Many callers pass temporaries that are gone
    // before run() steps the statement.
    sqlite3_bind_text(st_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bindNull(int i) {
    sqlite3_bind_null(st_, i);
    return *this;
  }
  bool run() {
    const int rc = sqlite3_step(st_);
    // Resetting keeps the bound values, so they are cleared as well; otherwise a column left
    // unbound would repeat the previous row's value.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    ok_ = ok_ && rc == SQLITE_DONE;
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  sqlite3_stmt* st_ = nullptr;
  bool ok_ = false;
};

}  // namespace

bool GenerateCollection(const QString& shippedDb, const QString& target, int entries, QString* error) {
  // Entry numbers end at 99,999: "100,000 entries" is every number there is.
  entries = std::min(entries, kMaxEntryNumber);
  // QFile::copy does not overwrite an existing file.
  QFile::remove(target);
  if (!QFile::copy(shippedDb, target)) {
    if (error) *error = QStringLiteral("cannot copy %1").arg(shippedDb);
    return false;
  }
  // The copy takes over the source's permissions, and a shipped file may be read-only; the owner
  // needs write access before the database is opened.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  try {
    auto db = platform::Database::open(target);
    // Each statement has its own try, so one that fails does not keep the later ones from running.
    for (const char* sql : kUpgradeStatements) {
      try {
        db->execute(QString::fromLatin1(sql));
      } catch (const platform::DbError&) {
        // already there
      }
    }
    // Stored forms as the program writes them (read flags -1/0, dates as
    // ISO text); bound directly, so that 100,000 entries take seconds.
    sqlite3* h = db->handle();
    // The statements use the same connection, so their inserts belong to this transaction and need
    // no commit of their own.
    platform::Transaction all(*db);
    Statement list(h, "INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) VALUES (?,?,?,?,?,?,?)");
    // Without a column list the values depend on the table's column order: number, date, subtitle,
    // nine names, contents.
    Statement details(h, "INSERT INTO Details VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Statement artwork(h, "INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner, RZ, RiZeObjekt, RiZeZeichner) "
                         "VALUES (?,?,?,?,?,?)");
    Statement status(h, "INSERT INTO Status (Nr, ENum, StatusWert) VALUES (?,?,?)");
    Statement links(h, "INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES (?,?,?,?,?)");
    // One issue a week from the first; the weeks start again before the
    // date picker's last day (31.12.2199), so every date can be shown.
    const QDate first(1961, 9, 8);
    constexpr int kWeeksShown = 12000;
    for (int nr = 1; nr <= entries; ++nr) {
      // A cycle of 100 entries; its numeral must fit TEXT(8) (188 would not).
      const int cycle = (nr - 1) / 100 % 187 + 1;
      // Entries 1 to 100 are cycle 1, entry 101 starts cycle 2, and entry 18,701 starts again at
      // cycle 1.
      list.bind(1, nr)
          .bind(2, Pick(kAuthors, nr * 7))
          .bind(3, "Titel von Band " + std::to_string(nr))
          .bind(4, nr % 6)
          .bind(5, NumberToRoman(cycle).toStdString())
          .bind(6, nr % 3 == 0 ? -1 : 0);
      if (nr % 5 == 0)
        list.bind(7, std::string("Zweitexemplar"));
      else
        list.bindNull(7);
      list.run();

      // Entry 12,001 gets the same date as entry 1.
      details.bind(1, nr)
          .bind(2, first.addDays(7 * ((nr - 1) % kWeeksShown)).toString(Qt::ISODate).toStdString())
          .bind(3, "Untertitel " + std::to_string(nr));
      const int persons = 2 + nr % 5;
      // An entry has two to six names, and the remaining columns get empty text, not null. The
      // step of 37 keeps the names within an entry different: entry 1 takes PersonName of 3, 40
      // and 77.
      for (int k = 0; k < 9; ++k) details.bind(4 + k, k < persons ? PersonName(nr * 3 + k * 37) : std::string());
      details.bind(13, "Inhalt von Band " + std::to_string(nr) + ": eine Handlung über einige Zeilen.");
      details.run();

      const bool crossSection = nr % 4 == 0;
      artwork.bind(1, nr)
          .bind(2, Pick(kCoverArtists, nr / 3))
          .bind(3, Pick(kInnerArtists, nr / 5))
          .bind(4, crossSection ? -1 : 0)
          .bind(5, crossSection ? std::string(Pick(kObjects, nr)) : std::string())
          .bind(6, crossSection ? std::string(Pick(kInnerArtists, nr / 7)) : std::string());
      artwork.run();

      // Each entry gets all 19 rows, with empty text where the switch sets nothing, so 10,000
      // entries make 190,000 rows here.
      for (int e = 1; e <= 19; ++e) {
        std::string value;
        switch (e) {
          case 1: value = "2024-05-17 um 14:03:09"; break;
          case 2: value = nr % 5 == 0 ? "0000002" : "0000001"; break;
          case 3: value = Pick(kConditions, nr); break;
          case 4: value = Pick(kSellers, nr / 11); break;
          case 5: value = "00001.50"; break;
          case 6: value = nr % 10 == 0 ? "00012.00" : ""; break;
          // The division gives neighbouring entries the same place: 500 to 749 all take index 2.
          case 7: value = Pick(kPlaces, nr / 250); break;
          case 9: value = Pick(kPublishers, nr / 2000); break;
          case 10: value = "0000064"; break;
          case 14: value = "Deutsch"; break;
          default: break;
        }
        status.bind(1, nr).bind(2, e).bind(3, value).run();
      }
      for (int e = 1; e <= 2; ++e) {
        // Links point 10 and 20 entries ahead and wrap at the end, so the target stays within 1 to
        // entries. With 10,000 entries, 9,995 links to 5 and 15.
        const int link = (nr + e * 10 - 1) % entries + 1;
        links.bind(1, nr)
            .bind(2, e)
            .bind(3, link)
            .bind(4, "Siehe Band " + std::to_string(link))
            .bind(5, std::string("Perry Rhodan Heftromane"))
            .run();
      }
    }
    // The loop ignores what run() returns; this check catches a failure in any row and leaves
    // before the commit.
    for (const Statement* st : {&list, &details, &artwork, &status, &links}) {
      if (!st->ok()) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
      }
    }
    // Thrown so that the handler below fills in the error text for a failed commit too.
    if (all.commit() != 0) throw all.error();
    db->close();
  } catch (const platform::DbError& e) {
    if (error) *error = QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
    return false;
  }
  return true;
}

QString PristineCollection(const QString& shippedDb, const QString& folder, int entries) {
  static std::map<std::pair<QString, int>, QString> made;
  // A new key gets an empty path, which marks a collection not made yet. The reference points into
  // the map, so setting it below also records the path for later calls, which all share that one
  // file.
  QString& path = made[{folder, entries}];
  if (path.isEmpty()) {
    path = folder + QStringLiteral("/pristine-%1.mdb").arg(entries);
    QString error;
    if (!GenerateCollection(shippedDb, path, entries, &error)) {
      std::fprintf(stderr, "generating the collection failed: %s\n", qPrintable(error));
      std::exit(1);
    }
  }
  return path;
}

QString GenerateDataFolder(const QString& shippedDb, const QString& home, int entries) {
  // InitDataFolder takes no folder, so g_DataFolder must be set before it, and the environment
  // before that. The variable stays set for the rest of the process.
  qputenv("XDG_DATA_HOME", home.toLocal8Bit());
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  const QString collection = g_DataFolder + QStringLiteral("/DBs/Velmora.mdb");
  QString error;
  if (!GenerateCollection(shippedDb, collection, entries, &error)) {
    std::fprintf(stderr, "generating the collection failed: %s\n", qPrintable(error));
    std::exit(1);
  }
  // The path was put together before the reset, so the returned value does not depend on
  // g_DataFolder afterwards.
  ResetGlobals();
  return collection;
}
