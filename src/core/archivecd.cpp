/*
 * Recognises the archive by volume label alone, reading no file on the medium. Each search asks
 * for drives and labels anew and keeps nothing between calls.
 */
#include "core/archivecd.h"

#include "platform/drives.h"

int ListCdRomDrives(QStringList& drives) {
  drives.clear();
  for (const platform::DriveInfo& drive : platform::ListDrives()) {
    // Tested before appending, so a 27th CD-ROM root is never added.
    if (drives.size() == kMaxCdRomDrives) break;
    if (drive.isCdRom) drives.append(drive.root);
  }
  return int(drives.size());
}

QString GetVolumeLabel(const QString& root) { return platform::VolumeLabel(root); }

QString FindArchiveCd(QString& label) {
  label.clear();
  QStringList drives;
  const int count = ListCdRomDrives(drives);
  for (int i = 0; i < count; ++i) {
    label = GetVolumeLabel(drives[i]);
    if (label == kArchiveCdIILabel || label == kArchiveCdILabel) return drives[i];
  }
  return {};
}
