#include "platform/nocasepath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

QStringList Components(const QString& relative) { return relative.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

// Entries of dir named like name without regard to case; the exact name
// first, then the others in name order.
QStringList MatchingEntries(const QString& dir, const QString& name, bool wantDir) {
  QStringList result;
  const QFileInfo exact(JoinPath(dir, name));
  if (exact.exists() && (wantDir ? exact.isDir() : exact.isFile())) result << name;
  const QDir::Filters filters = (wantDir ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::Hidden |
                                QDir::System;
  for (const QString& entry : QDir(dir).entryList(filters, QDir::Name))
    if (entry != name && entry.compare(name, Qt::CaseInsensitive) == 0) result << entry;
  return result;
}

// Walks the components from index on; several folders may differ only in
// case, so each is tried until the rest is found below one.
QString FindBelow(const QString& dir, const QStringList& parts, int index, bool lastIsDir) {
  if (index == parts.size()) return dir;
  const bool last = index == parts.size() - 1;
  for (const QString& entry : MatchingEntries(dir, parts[index], last ? lastIsDir : true)) {
    const QString found = FindBelow(JoinPath(dir, entry), parts, index + 1, lastIsDir);
    if (!found.isEmpty()) return found;
  }
  return {};
}

}  // namespace

QString JoinPath(const QString& dir, const QString& name) {
  return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

QString FindFileNoCase(const QString& folder, const QString& relative) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
  const QStringList parts = Components(relative);
  if (parts.isEmpty()) return {};
  return FindBelow(folder, parts, 0, false);
}

QString FindFolderNoCase(const QString& folder, const QString& relative) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
  return FindBelow(folder, Components(relative), 0, true);
}

QString ResolveFolderNoCase(const QString& folder, const QString& relative) {
  QString path = folder;
  const QStringList parts = Components(relative);
  int i = 0;
  for (; i < parts.size(); ++i) {
    const QStringList matches = MatchingEntries(path, parts[i], true);
    if (matches.isEmpty()) break;
    path = JoinPath(path, matches.first());
  }
  for (; i < parts.size(); ++i) path = JoinPath(path, parts[i]);
  return path;
}

}  // namespace platform
