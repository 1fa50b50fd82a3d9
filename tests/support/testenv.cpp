/*
 * Gives tests files of their own, a cap on file sizes and the paths of the shipped files.
 * FileSizeLimit acts on the whole process, not just on the test's files. ReadBytes opens a
 * descriptor of its own, so a file held open by a database here has to go through
 * ReadBytesOfOpenFile.
 */
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>

#include <vector>

TempFolder::TempFolder() { dir_.setAutoRemove(true); }

QString TempFolder::write(const QString& name, const QByteArray& bytes) const {
  const QString path = file(name);
  // Opening a file does not create its folders.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

FileSizeLimit::FileSizeLimit(long long bytes) {
  // Beyond the limit a write fails instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit changes; the hard one stays, so the destructor may raise the soft limit
  // again without special rights.
  old_ = static_cast<long long>(limit.rlim_cur);
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(old_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_DFL);
}

QByteArray ReadBytesOfOpenFile(const QString& path) {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  QByteArray full(vfs->mxPathname + 1, '\0');
  vfs->xFullPathname(vfs, QFile::encodeName(path).constData(), vfs->mxPathname + 1, full.data());
  // SQLite leaves it to the caller to provide szOsFile bytes for the layer's own file object.
  std::vector<char> memory(size_t(vfs->szOsFile) + 16);
  auto* file = reinterpret_cast<sqlite3_file*>(memory.data());
  QByteArray bytes;
  if (vfs->xOpen(vfs, full.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, nullptr) == SQLITE_OK) {
    sqlite3_int64 size = 0;
    file->pMethods->xFileSize(file, &size);
    bytes.resize(qsizetype(size));
    file->pMethods->xRead(file, bytes.data(), int(size), 0);
  }
  // Even a failed xOpen may set pMethods, and then xClose is due.
  if (file->pMethods) file->pMethods->xClose(file);
  return bytes;
}

QString ShippedShareDir() { return QStringLiteral(VELMORA_TEST_SHARE_DIR); }

QString ShippedFile(const QString& relative) {
  return ShippedShareDir() + QStringLiteral("/Orvanta/Velmora/") + relative;
}
