/*
 * Starts the core without a window, fills HEFTLIST with four rows, runs import jobs on the
 * collection and reads single values back as text.
 */
#include "import_jobfixture.h"

#include "core/globals.h"
#include "core/startup.h"

void ImportJobTest::SetUp() {
  RunWindowlessStartup(QString());
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (12, 'Zebra', 'Der Titel', 0, NULL, 0, 'Rand');"));
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (3, 'Ärger', 'Erster', 3, 'XXIII', -1, NULL);"));
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (20, 'ärger', 'Letzter', 1, '- - -', 0, NULL);"));
  RunSql(QStringLiteral("INSERT INTO HEFTLIST VALUES (7, 'Mahr', 'Mitte', 2, 'II', -1, 'O''Neil');"));
}

// The reference returned is to the member result, so the next call overwrites it; announced
// likewise holds the numbers of the latest run only.
const ImportResult& ImportJobTest::Import(const QString& path, ImportMode mode, JobProgress& progress) {
  announced.clear();
  ImportJob job(path);
  job.listRecordStored = [this](int nr) { announced.push_back(nr); };
  result = job.run(mode, progress);
  return result;
}

QString ImportJobTest::Stored(const QString& sql) {
  auto rs = g_CollectionDb->openRecordset(sql);
  if (rs->eof()) return QStringLiteral("<none>");
  const QVariant v = rs->value(0);
  return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

QString ImportJobTest::StoredList(const char* column, int nr) {
  // The cast lets numbers compare as text, while NULL stays NULL and still gives "<null>". The
  // column goes in unquoted, as SQL.
  return Stored(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM HEFTLIST WHERE Nr=%2;").arg(QLatin1String(column)).arg(nr));
}
