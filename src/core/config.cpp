#include "core/config.h"

#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"

#include <cmath>

void ReadKonfiguration() {
  try {
    g_Recordset = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM KONFIGURATION;"));
  } catch (const platform::DbError& e) {
    ReportDbOpenError(QStringLiteral("Konfigurations"), e);
  }
  try {
    if (!g_Recordset->eof()) {
      struct Target {
        QString* variable;
        int limit;
      };
      const Target targets[] = {{&g_SeriesName, 32}, {&g_ListKind, 32}, {&g_LogoFile, 128}, {&g_SplashFile, 128}};
      for (int i = 0; i < 4 && i < g_Recordset->fieldCount(); ++i) {
        const QVariant v = g_Recordset->value(i);
        if (!v.isNull()) *targets[i].variable = v.toString().left(targets[i].limit);
      }
    }
  } catch (const platform::DbError&) {
  }
  g_Recordset->close();
}

QString ConfiguredPicturePath(const QString& storedName) {
  const QString name = storedName.mid(
      std::max(storedName.lastIndexOf(QLatin1Char('/')), storedName.lastIndexOf(QLatin1Char('\\'))) + 1);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QString();
  return g_DataFolder + QStringLiteral("/bm/") + name;
}

namespace {

// A whole number within [low, high] from a parameter text; nothing when the
// text is null, does not begin with a number or the number does not fit.
bool ParameterNumber(const QVariant& value, int low, int high, int& out) {
  if (value.isNull()) return false;
  bool ok = false;
  const double number = RoundHalfEven(LeadingNumber(value.toString(), &ok));
  if (!ok || !std::isfinite(number) || number < low || number > high) return false;
  out = static_cast<int>(number);
  return true;
}

}  // namespace

void ReadParameters() {
  g_MaxEdition = 5;
  g_MaxInhaltLength = 255;
  g_PictureFolder = g_DataFolder;
  g_ArchiveFolder = g_DataFolder;
  try {
    g_Recordset = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM Parameter;"));
  } catch (const platform::DbError&) {
    return;
  }
  try {
    for (; !g_Recordset->eof(); g_Recordset->moveNext()) {
      if (g_Recordset->fieldCount() < 3) break;
      const QVariant key = g_Recordset->value(0);
      if (key.isNull()) continue;
      bool keyOk = false;
      const int k = key.toInt(&keyOk);
      if (!keyOk) continue;
      const QVariant value = g_Recordset->value(2);
      switch (k) {
        case 1:
          ParameterNumber(value, 0, 255, g_MaxEdition);
          break;
        case 2:
          ParameterNumber(value, -32768, 32767, g_MaxInhaltLength);
          break;
        case 3:
          if (!value.isNull()) g_PictureFolder = value.toString();
          break;
        case 4:
          if (!value.isNull()) g_ArchiveFolder = value.toString();
          break;
        default:
          break;
      }
    }
  } catch (const platform::DbError&) {
  }
  g_Recordset->close();
}

const char* const kUpgradeStatements[kUpgradeStatementCount] = {
    "CREATE TABLE Gestaltung (Nr LONG, TiBiZeichner TEXT(64), IlluZeichner TEXT(64), RZ BIT, "
    "RiZeObjekt TEXT(96), RiZeZeichner TEXT(64), CONSTRAINT Nummer UNIQUE(Nr));",
    "CREATE TABLE Status (Nr LONG, ENum LONG, StatusWert TEXT(128));",
    "CREATE INDEX INS1 ON Status (Nr);",
    "CREATE INDEX INS2 ON Status (ENum);",
    "CREATE TABLE Links (Nr LONG, ENum LONG, LinkNum LONG, LinkText TEXT(128), LinkSerie TEXT(48));",
    "CREATE INDEX INL1 ON Links (Nr);",
    "CREATE INDEX INL2 ON Links (ENum);",
};

void UpgradeSchema() {
  for (const char* statement : kUpgradeStatements) {
    // A statement whose table or index exists fails and changes nothing.
    ExecSqlQuiet(QString::fromLatin1(statement));
  }
  AddPlannerStatistics();
}

// Codes are stored upper case, so the key compares them binary and its
// order never depends on our collation (other SQLite tools lack it).
const char* const kCycleKeyStatement =
    "CREATE UNIQUE INDEX IF NOT EXISTS ZyklusCode ON ZyklusListe (Zyklus COLLATE BINARY);";

void UpgradeCycleSchema() {
  const int rc = ExecCycleSql(QString::fromLatin1(kCycleKeyStatement));
  if (rc == 0) return;
  QString detail = LastErrorDescription();
  if (rc == platform::dberr::kDuplicateKey) {
    QStringList codes;
    try {
      auto rs = g_CycleDb->openRecordset(QStringLiteral(
          "SELECT Zyklus FROM ZyklusListe GROUP BY Zyklus COLLATE BINARY HAVING COUNT(*) > 1 ORDER BY 1;"));
      for (; !rs->eof(); rs->moveNext()) codes << QLatin1Char('\'') + rs->value(0).toString() + QLatin1Char('\'');
    } catch (const platform::DbError&) {
    }
    detail = QStringLiteral("Zyklus mehrfach vorhanden: ") + codes.join(QStringLiteral(", "));
  }
  WriteLog(rc, QStringLiteral("Zyklus DB ohne Schlüssel auf Zyklus: ") + detail);
}

void AddPlannerStatistics() {
  // Without statistics the planner looks a status or link row of an entry up
  // through the index on the property number and scans every entry; these
  // figures tell it that the entry number is the selective one, and that a
  // property number holds one status row in 19. Statistics the file has
  // already are kept.
  struct Stat {
    const char* table;
    const char* index;
    const char* figures;
  };
  static const Stat stats[] = {{"Status", "INS1", "1000000 19"},
                               {"Status", "INS2", "1000000 52632"},
                               {"Links", "INL1", "1000000 2"},
                               {"Links", "INL2", "1000000 100000"}};
  // Earlier versions gave INS2 a figure that made the planner read every
  // status row in number order for a query on one property.
  const QString outdated = QStringLiteral("tbl='Status' AND idx='INS2' AND stat='1000000 100000'");
  // Usually they are there from an earlier start: then nothing is written.
  try {
    auto present = g_CollectionDb->openRecordset(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx IN ('INS1','INS2','INL1','INL2') AND NOT (") +
        outdated + QStringLiteral(");"));
    if (present->value(0).toInt() == 4) return;
  } catch (const platform::DbError&) {
    // no statistics table yet
  }
  ExecSqlQuiet(QStringLiteral("ANALYZE sqlite_schema;"));  // makes the statistics table when missing
  ExecSqlQuiet(QStringLiteral("DELETE FROM sqlite_stat1 WHERE ") + outdated + QLatin1Char(';'));
  for (const Stat& st : stats) {
    ExecSqlQuiet(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) SELECT '%1', '%2', '%3' "
                                "WHERE NOT EXISTS (SELECT 1 FROM sqlite_stat1 WHERE tbl='%1' AND idx='%2');")
                     .arg(QLatin1String(st.table), QLatin1String(st.index), QLatin1String(st.figures)));
  }
  ExecSqlQuiet(QStringLiteral("ANALYZE sqlite_schema;"));  // the planner reads them again
}
