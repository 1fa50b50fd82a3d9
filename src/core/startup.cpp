#include "core/startup.h"

#include "core/config.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/textutil.h"
#include "platform/system.h"
#include "platform/units.h"
#include "version.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include <cmath>

const char* const kShippedFiles[] = {"bm/Logo.svg",   "bm/Splash.svg", "DBs/Velmora.mdb",
                                     "DBs/PR-HR.mdb", "DBs/PR-TB.mdb", "DBs/Perry Rhodan Zyklus.mdb"};
const int kShippedFileCount = 6;
const char* const kMarkerFile = "DBs/Velmora.marker";

namespace {

bool MarkerPresent() {
  const QFileInfo marker(g_DataFolder + QLatin1Char('/') + QLatin1String(kMarkerFile));
  return marker.isFile() && marker.size() > 0;
}

// Copies a shipped file unless the data folder holds one of that name already
// (it may be the user's data); the copy is the user's to change.
void CopyShippedFile(const QString& source, const QString& target) {
  if (QFileInfo::exists(target)) return;
  if (QFile::copy(source, target)) {
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
  }
}

QString VersionLine() {
  const QDateTime now = QDateTime::currentDateTime();
  return QStringLiteral("V%1.%2.%3, %4/%5 %6/%7/%8-%9")
      .arg(velmora::kVersionMajor)
      .arg(velmora::kVersionMinor)
      .arg(velmora::kVersionRevision)
      .arg(now.toString(QStringLiteral("dd.MM.yyyy")), now.toString(QStringLiteral("HH:mm:ss")))
      .arg(g_OsVersion.dwPlatformId)
      .arg(g_OsVersion.dwMajorVersion)
      .arg(g_OsVersion.dwMinorVersion)
      .arg(g_OsVersion.dwBuildNumber);
}

void OpenCycleDb() {
  g_CycleDb.reset();
  // The series name comes from the opened file, which anyone can hand us:
  // it names a file in "DBs" and nothing else.
  const QString series = FileNamePart(g_SeriesName);
  const QString path = g_DataFolder + QStringLiteral("/DBs/") + series + QStringLiteral(" Zyklus.mdb");
  try {
    if (IsDotName(series))
      throw platform::DbError(platform::dberr::kInvalidPath,
                              QStringLiteral("'%1' ist kein zulässiger Pfad. Stellen Sie sicher, dass der Pfadname "
                                             "richtig geschrieben ist und dass Sie mit dem Server, auf dem sich die "
                                             "Datei befindet, verbunden sind.")
                                  .arg(path));
    g_CycleDb = platform::Database::open(path);
  } catch (const platform::DbError& e) {
    WriteLog(e.number(), QStringLiteral("Fehler beim Öffnen der Zyklus DB: ") + e.description());
    return;
  }
  UpgradeCycleSchema();
}

void StartLog() {
  RotateLog();
  WriteLog(kLogInfo, VersionLine());
  WriteLog(kLogInfo, QStringLiteral("Programmdaten in ") + g_DataFolder);
}

// The log belongs to the data folder, not to one run: a start refused
// because another instance holds the collection leaves that instance's log
// alone. Any other refusal is this start's own and goes into its log.
[[noreturn]] void RefuseStart(const QString& name, const platform::DbError& e) {
  if (e.number() == platform::dberr::kAlreadyOpen) ReportDbOpenErrorUnlogged(name);
  StartLog();
  ReportDbOpenError(name, e);
}

int ScrollBarWidthTwips() {
  int pixels = 16;
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    pixels = app->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return static_cast<int>(std::lround(platform::PixelsToTwips(pixels)));
}

}  // namespace

QString GetSpecialFolder(int csidl) { return platform::GetSpecialFolderPath(csidl); }

void InitDataFolder() {
  const QString base = g_DataFolder;
  g_DataFolder = base + QStringLiteral("/Orvanta/Velmora");
  if (!MarkerPresent()) {
    QDir dir;
    dir.mkdir(base + QStringLiteral("/Orvanta"));
    dir.mkdir(g_DataFolder);
    static const char* const folders[] = {
        "export",
        "import",
        "DBs",
        "bm",
        "Archiv",
        "tibis",
        "illus",
        "rizes",
        "tibis/Perry Rhodan (Heftromane)",
        "illus/Perry Rhodan (Heftromane)",
        "rizes/Perry Rhodan (Heftromane)",
        "tibis/Perry Rhodan (Taschenbücher)",
        "illus/Perry Rhodan (Taschenbücher)",
        "rizes/Perry Rhodan (Taschenbücher)",
    };
    for (const char* f : folders) dir.mkdir(g_DataFolder + QLatin1Char('/') + QString::fromUtf8(f));

    const QString source = GetSpecialFolder(platform::kCommonAppData) + QStringLiteral("/Orvanta/Velmora/");
    for (int i = 0; i < kShippedFileCount; ++i) {
      const QString name = QString::fromUtf8(kShippedFiles[i]);
      CopyShippedFile(source + name, g_DataFolder + QLatin1Char('/') + name);
    }
    // The marker last: a set-up that stopped half-way is tried again.
    CopyShippedFile(source + QLatin1String(kMarkerFile), g_DataFolder + QLatin1Char('/') + QLatin1String(kMarkerFile));
  }
  if (!MarkerPresent()) g_DataFolder = platform::ProgramFolder();
}

QString DataFolderPath(const QString& name) {
  const QDir folder(g_DataFolder);
  const QStringList entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return folder.filePath(name);
}

void RotateLog() {
  QFile::remove(OldLogFilePath());
  QFile::rename(LogFilePath(), OldLogFilePath());
}

void RunStartupUntilSplash(const QString& argument) {
  g_OsVersion = {};
  g_OsVersion.dwOSVersionInfoSize = 148;
  platform::GetVersionEx(g_OsVersion);

  g_DataFolder = GetSpecialFolder(platform::kUserAppData);
  InitDataFolder();

  QString dbName = argument.trimmed();
  if (!dbName.isEmpty()) {
    // Only a name that "DBs" does not hold is looked for as a path: a file
    // there that cannot be opened (locked, damaged) is reported as such, and
    // never stands in for another file of that name.
    const QString inDbs = g_DataFolder + QStringLiteral("/DBs/") + dbName;
    try {
      OpenCollectionDb(QFileInfo::exists(inDbs) ? inDbs : dbName);
    } catch (const platform::DbError& e) {
      RefuseStart(dbName, e);
    }
  } else {
    dbName = g_DataFolder + QStringLiteral("/DBs/Velmora.mdb");
    try {
      OpenCollectionDb(dbName);
    } catch (const platform::DbError& e) {
      RefuseStart(dbName, e);
    }
  }
  StartLog();

  ReadKonfiguration();
  ReadParameters();

  // Every check that can refuse the file comes before its first change.
  try {
    OpenWholeList();
    g_CollectionDb->startWriting();
  } catch (const platform::DbError& e) {
    ReportDbOpenError(dbName, e);
  }
  UpgradeSchema();

  OpenCycleDb();
  g_ScrollBarWidth = ScrollBarWidthTwips();
}

void RunStartupAfterSplash() {
  // Twice, for the splash window; the whole list stands already.
  platform::DoEvents();
  platform::DoEvents();

  g_HelpFile = GetSpecialFolder(platform::kCommonAppData) + QStringLiteral("/Orvanta/Velmora/Velmora.html");
}

void RunWindowlessStartup(const QString& argument) {
  RunStartupUntilSplash(argument);
  RunStartupAfterSplash();
}

int RunWithLastCatch(const std::function<int()>& program) {
  const QString ending = QStringLiteral("Unerwarteter Fehler, das Programm wird beendet: ");
  try {
    return program();
  } catch (const platform::DbError& e) {
    WriteLog(e.number(), ending + e.description());
  } catch (const std::exception& e) {
    constexpr int kInternalError = 51;
    WriteLog(kInternalError, ending + QString::fromLocal8Bit(e.what()));
  }
  CloseDatabases();
  return 1;
}
