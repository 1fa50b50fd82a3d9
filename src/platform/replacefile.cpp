#include "platform/replacefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <stdio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A link is replaced in the file it names, as writing through it would.
QString Resolved(const QString& target) {
  const QFileInfo info(target);
  return info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
}

// Without a separator at the end, as the file functions name a folder.
QByteArray FolderName(const QString& folder) {
  QByteArray name = QFile::encodeName(folder);
  while (name.size() > 1 && name.endsWith('/')) name.chop(1);
  return name;
}

// Writes every byte to the open file; false on any failure.
bool WriteAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n > 0)
      done += n;
    else if (n < 0 && errno == EINTR)
      continue;
    else
      return false;
  }
  return true;
}

// The name a file or folder of one's own beside base takes at an attempt.
QByteArray NameBeside(const QByteArray& base) {
  return base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

}  // namespace

QString CreateFileBeside(const QString& target) {
  const QByteArray base = QFile::encodeName(Resolved(target));
  if (base.isEmpty()) return {};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QByteArray name = NameBeside(base);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return QFile::decodeName(name);
    }
    if (errno != EEXIST) break;
  }
  return {};
}

bool PutInPlace(const QString& written, const QString& target, Sync sync) {
  const QString destination = Resolved(target);
  const QByteArray from = QFile::encodeName(written);
  if (sync == Sync::First) {
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) return false;
  }
  if (QFileInfo::exists(destination) && !QFile::setPermissions(written, QFile::permissions(destination))) return false;
  return std::rename(from.constData(), QFile::encodeName(destination).constData()) == 0;
}

bool ReplaceFile(const QString& target, const QByteArray& bytes, Sync sync) {
  // One file of its own beside the target, written through the descriptor
  // that made it: a run of thousands of pages asks the file system little.
  const QByteArray destination = QFile::encodeName(Resolved(target));
  if (destination.isEmpty()) return false;
  QByteArray written;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    written = NameBeside(destination);
    fd = ::open(written.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  if (ok && sync == Sync::First) ok = ::fsync(fd) == 0;
  // An earlier target's permissions go to its successor.
  struct stat earlier;
  if (ok && ::stat(destination.constData(), &earlier) == 0) ok = ::fchmod(fd, earlier.st_mode & 0777) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(written.constData(), destination.constData()) == 0) return true;
  ::unlink(written.constData());
  return false;
}

bool WriteNewFile(const QString& path, const QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(name.constData());
  return ok;
}

QString CreateFolderBeside(const QString& target) {
  const QByteArray base = FolderName(target);
  if (base.isEmpty()) return {};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QByteArray name = NameBeside(base);
    if (::mkdir(name.constData(), 0777) == 0) return QFile::decodeName(name) + QLatin1Char('/');
    if (errno != EEXIST) break;
  }
  return {};
}

bool PutFolderInPlace(const QString& written, const QString& target) {
  const QByteArray from = FolderName(written);
  const QByteArray to = FolderName(target);
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot keep a name from being replaced: nothing
  // there, a dangling link included, is looked for first.
  struct stat there;
  if (::lstat(to.constData(), &there) == 0 || errno != ENOENT) return false;
  return std::rename(from.constData(), to.constData()) == 0;
}

}  // namespace platform
