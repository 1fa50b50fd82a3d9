/*
 * Answers from a test list while one is set, otherwise asks Qt about the mounted volumes on each
 * call, with nothing cached.
 */
#include "platform/drives.h"

#include <QStorageInfo>

namespace platform {

namespace {

std::optional<std::vector<DriveInfo>>& TestDrives() {
  static std::optional<std::vector<DriveInfo>> drives;
  return drives;
}

QString WithTrailingSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

bool IsOpticalFileSystem(const QByteArray& type) {
  return type.compare("iso9660", Qt::CaseInsensitive) == 0 ||
         type.compare("udf", Qt::CaseInsensitive) == 0;
}

}  // namespace

std::vector<DriveInfo> ListDrives() {
  // An empty list still counts as set and means a machine without drives; only nullopt goes back
  // to the real volumes.
  if (TestDrives()) return *TestDrives();
  std::vector<DriveInfo> drives;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid()) continue;
    drives.push_back({WithTrailingSlash(volume.rootPath()),
                      IsOpticalFileSystem(volume.fileSystemType()), volume.name()});
  }
  return drives;
}

void SetTestDrives(std::optional<std::vector<DriveInfo>> drives) {
  TestDrives() = std::move(drives);
}

QString VolumeLabel(const QString& root) {
  if (TestDrives()) {
    const QString wanted = WithTrailingSlash(root);
    // Both sides get the slash, so "/media/cd" finds a drive listed as "/media/cd/".
    for (const DriveInfo& drive : *TestDrives())
      if (WithTrailingSlash(drive.root) == wanted) return drive.label;
    return {};
  }
  const QStorageInfo volume(root);
  if (!volume.isValid() || !volume.isReady()) return {};
  return volume.name();
}

}  // namespace platform
