/*
 * Answers questions about the system and its folders, ends the process and runs pending events.
 * The file's static variables hold what tests set: GetSpecialFolderPath() looks at the override
 * before it searches, and EndProgram() at the count of live hooks before it exits.
 */
#include "platform/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
QString s_commonOverride;
bool s_commonOverridden = false;
// A count and not a flag, so with nested hooks EndProgram() goes on throwing until the last one is
// gone.
int s_endHooks = 0;

QString CommonShareFolder() {
  const QString sub = QStringLiteral("/Orvanta/Velmora");
  QStringList candidates;
  const QString exeDir = ProgramFolder();
  // Tried first, so a program in /opt/x/bin finds /opt/x/share before the XDG folders.
  if (!exeDir.isEmpty()) candidates << QDir::cleanPath(exeDir + QStringLiteral("/../share"));
  const QString xdg = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
  for (const QString& d : xdg.split(QLatin1Char(':'), Qt::SkipEmptyParts)) candidates << QDir::cleanPath(d);
  for (const QString& c : candidates)
    if (QFileInfo(c + sub).isDir()) return c;
  return QString();
}
}  // namespace

QString GetSpecialFolderPath(int csidl) {
  switch (csidl) {
    case kUserAppData: {
      // A new account may not have it yet; the system's own folder always exists.
      const QString path = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
      QDir().mkpath(path);
      return path;
    }
    case kCommonAppData:
      return s_commonOverridden ? s_commonOverride : CommonShareFolder();
    default:
      return QString();
  }
}

void SetCommonAppDataForTests(const QString& path) {
  s_commonOverride = path;
  // A null string ends the override; an empty one that is not null still counts and gives an empty
  // path.
  s_commonOverridden = !path.isNull();
}

QString ProgramFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // applicationDirPath() needs an application object; before there is one, the process's own link
  // names the program file.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

bool GetVersionEx(OsVersionInfo& info) {
  struct utsname u {};
  if (uname(&u) != 0) return false;
  unsigned major = 0, minor = 0, patch = 0;
  // Numbers the release text lacks stay 0: "6.8-rc1" gives 6, 8 and 0.
  std::sscanf(u.release, "%u.%u.%u", &major, &minor, &patch);
  info.dwMajorVersion = major;
  info.dwMinorVersion = minor;
  info.dwBuildNumber = patch;
  info.dwPlatformId = 2;
  info.szCSDVersion = QString::fromLocal8Bit(u.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(u.release);
  info.szCSDVersion.truncate(128);
  return true;
}

EndProgramTestHook::EndProgramTestHook() { ++s_endHooks; }
EndProgramTestHook::~EndProgramTestHook() { --s_endHooks; }

void EndProgram(int exitCode) {
  if (s_endHooks > 0) throw ProgramEnded{exitCode};
  // _Exit() runs no destructors or exit handlers and leaves stdio buffers unwritten, so they are
  // flushed first.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

void DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
