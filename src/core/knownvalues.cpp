/*
 * Caches the distinct values found in the collection database, one list per KnownList entry and
 * one per status property. Each public call except DropKnownValues first runs FollowDatabase,
 * which empties the cache when g_CollectionDb has changed. Read then fills a list on first demand,
 * and Add keeps a filled list current without a new query.
 */
#include "core/knownvalues.h"

#include "core/globals.h"
#include "platform/database.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

struct Cached {
  // Tells a list that was read and found empty from one that was not read yet.
  bool read = false;
  QStringList values;
};

// The lists belong to the database they were read from.
const platform::Database* s_source = nullptr;
std::array<Cached, 4> s_lists;
std::map<int, Cached> s_status;

// Indexed by KnownList, so the order must match the enum, and s_lists needs as many entries.
const char* const kListSql[] = {
    "SELECT DISTINCT TiBiZeichner FROM Gestaltung ORDER BY TiBiZeichner;",
    "SELECT DISTINCT IlluZeichner FROM Gestaltung ORDER BY IlluZeichner;",
    "SELECT DISTINCT RiZeZeichner FROM Gestaltung ORDER BY RiZeZeichner;",
    "SELECT DISTINCT Person1 FROM Details UNION SELECT DISTINCT Person2 FROM Details UNION SELECT DISTINCT Person3 "
    "FROM Details UNION SELECT DISTINCT Person4 FROM Details UNION SELECT DISTINCT Person5 FROM Details UNION "
    "SELECT DISTINCT Person6 FROM Details UNION SELECT DISTINCT Person7 FROM Details UNION SELECT DISTINCT Person8 "
    "FROM Details UNION SELECT DISTINCT Person9 FROM Details ORDER BY Person1;",
};

void FollowDatabase() {
  if (s_source != g_CollectionDb.get()) {
    // DropKnownValues sets s_source to null, so the new address is stored after it.
    DropKnownValues();
    s_source = g_CollectionDb.get();
  }
}

void Read(Cached& cached, const QString& sql) {
  // Without a database the list stays unread, and the next request tries again.
  if (cached.read || !g_CollectionDb) return;
  cached.values.clear();
  try {
    auto rs = g_CollectionDb->openRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) {
      const QVariant v = rs->value(0);
      if (v.isNull()) continue;
      const QString t = v.toString().trimmed();
      if (!t.isEmpty()) cached.values << t;
    }
    rs->close();
    // Set only after the last row: an error halfway leaves the list unread and the catch drops the
    // partial values.
    cached.read = true;
  } catch (const platform::DbError&) {
    cached.values.clear();
  }
}

// In the place the query's order gives it; a value the list holds already
// (in the collection's sense of equal text) is not added twice.
void Add(Cached& cached, const QString& value) {
  const QString v = value.trimmed();
  // An unread list needs no addition, as its later query finds the stored value. In a read list of
  // "Anna" and "Carl", " Bert " is trimmed and goes in before "Carl".
  if (!cached.read || v.isEmpty()) return;
  auto at = std::lower_bound(cached.values.begin(), cached.values.end(), v,
                             [](const QString& a, const QString& b) { return platform::CompareText(a, b) < 0; });
  if (at != cached.values.end() && platform::CompareText(*at, v) == 0) return;
  cached.values.insert(at, v);
}

}  // namespace

const QStringList& KnownValues(KnownList list) {
  FollowDatabase();
  Cached& cached = s_lists[size_t(list)];
  Read(cached, QString::fromLatin1(kListSql[size_t(list)]));
  return cached.values;
}

// The reference points into s_status. Asking for other properties leaves it valid, but
// DropKnownValues destroys the list behind it.
const QStringList& KnownStatusValues(int property) {
  FollowDatabase();
  Cached& cached = s_status[property];
  Read(cached,
       QStringLiteral("SELECT DISTINCT StatusWert FROM Status WHERE ENum=%1 ORDER BY StatusWert;").arg(property));
  return cached.values;
}

bool KnownValuesRead(KnownList list) {
  FollowDatabase();
  return s_lists[size_t(list)].read;
}

void NoteKnownValue(KnownList list, const QString& value) {
  FollowDatabase();
  Add(s_lists[size_t(list)], value);
}

void NoteKnownStatusValue(int property, const QString& value) {
  FollowDatabase();
  // find instead of [], so that noting a value creates no entry for a property nobody asked for.
  auto it = s_status.find(property);
  if (it != s_status.end()) Add(it->second, value);
}

void DropKnownValues() {
  s_source = nullptr;
  s_lists = {};
  s_status.clear();
}
