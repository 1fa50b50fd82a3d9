#include "platform/replacefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A link is replaced in the file it names, as writing through it would.
QString Resolved(const QString& target) {
  const QFileInfo info(target);
  return info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
}

}  // namespace

QString CreateFileBeside(const QString& target) {
  const QByteArray base = QFile::encodeName(Resolved(target));
  if (base.isEmpty()) return {};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QByteArray name = base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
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

}  // namespace platform
