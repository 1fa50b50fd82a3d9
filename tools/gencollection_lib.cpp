#include "gencollection_lib.h"

#include "core/config.h"
#include "core/globals.h"
#include "core/roman.h"
#include "core/startup.h"
#include "platform/database.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kAuthors[] = {"Clark Darlton", "K. H. Scheer", "Kurt Mahr", "William Voltz", "Hans Kneifel",
                                "H. G. Ewers", "Ernst Vlcek", "Marianne Sydow", "Peter Terrid", "Arndt Ellmer",
                                "Robert Feldhoff", "Uwe Anton", "Horst Hoffmann", "Ölmann Ärger", "Ulrich Zeb"};

}  // namespace

bool GenerateCollection(const QString& shippedDb, const QString& target, int entries, QString* error) {
  QFile::remove(target);
  if (!QFile::copy(shippedDb, target)) {
    if (error) *error = QStringLiteral("cannot copy %1").arg(shippedDb);
    return false;
  }
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  try {
    auto db = platform::Database::open(target);
    for (const char* sql : kUpgradeStatements) {
      try {
        db->execute(QString::fromLatin1(sql));
      } catch (const platform::DbError&) {
        // already there
      }
    }
    platform::Transaction all(*db);
    const int authorCount = sizeof(kAuthors) / sizeof(kAuthors[0]);
    for (int nr = 1; nr <= entries; ++nr) {
      const QString author = QString::fromUtf8(kAuthors[(nr * 7) % authorCount]);
      const int cycle = (nr - 1) / 100 + 1;
      db->execute(QStringLiteral("INSERT INTO HEFTLIST (Nr, Autor, Titel, Auflage, Zyklus, GL, Bemerkung) "
                                 "VALUES (%1, '%2', 'Titel von Band %1', %3, '%4', %5, %6);")
                      .arg(nr)
                      .arg(author)
                      .arg(nr % 6)
                      .arg(NumberToRoman(cycle))
                      .arg(nr % 3 == 0 ? 255 : 0)
                      .arg(nr % 5 == 0 ? QStringLiteral("'Zweitexemplar'") : QStringLiteral("NULL")));
      db->execute(QStringLiteral("INSERT INTO Details VALUES (%1, '%2', 'Untertitel %1', 'Perry Rhodan', "
                                 "'Reginald Bull', 'Gucky', '', '', '', '', '', '', 'Inhalt von Band %1.');")
                      .arg(nr)
                      .arg(QDate(1961, 9, 8).addDays(7 * (nr - 1)).toString(Qt::ISODate)));
      for (int e = 1; e <= 19; ++e) {
        const QString value = e == 1 ? QStringLiteral("2024-05-17 um 14:03:09")
                              : e == 5 ? QStringLiteral("0001.50")
                              : e == 3 ? QStringLiteral("gut")
                                       : QString();
        db->execute(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (%1, %2, '%3');")
                        .arg(nr)
                        .arg(e)
                        .arg(value));
      }
      for (int e = 1; e <= 2; ++e) {
        const int link = (nr + e * 10 - 1) % entries + 1;
        db->execute(QStringLiteral("INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES "
                                   "(%1, %2, %3, 'Siehe Band %3', 'Perry Rhodan Heftromane');")
                        .arg(nr)
                        .arg(e)
                        .arg(link));
      }
    }
    if (all.commit() != 0) throw all.error();
    db->close();
  } catch (const platform::DbError& e) {
    if (error) *error = QStringLiteral("%1: %2").arg(e.number()).arg(e.description());
    return false;
  }
  return true;
}

QString GenerateDataFolder(const QString& shippedDb, const QString& home, int entries) {
  qputenv("XDG_DATA_HOME", home.toLocal8Bit());
  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();
  const QString collection = g_DataFolder + QStringLiteral("/DBs/Velmora.mdb");
  QString error;
  if (!GenerateCollection(shippedDb, collection, entries, &error)) {
    std::fprintf(stderr, "generating the collection failed: %s\n", qPrintable(error));
    std::exit(1);
  }
  ResetGlobals();
  return collection;
}
