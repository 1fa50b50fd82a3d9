#pragma once

// The machine's drives as the archive CD search sees them: mounted volumes,
// which of them hold an optical disc, and their volume labels.

#include <QString>

#include <optional>
#include <vector>

namespace platform {

struct DriveInfo {
  QString root;  // mount point, ending in "/"
  bool isCdRom = false;
  QString label;
};

// The mounted volumes in the order the system lists them. A volume counts
// as a CD-ROM when its file system is ISO 9660 or UDF.
std::vector<DriveInfo> ListDrives();

// Test hook: while set, ListDrives and VolumeLabel answer from this list.
void SetTestDrives(std::optional<std::vector<DriveInfo>> drives);

// The volume label of the drive at root; empty when it has no medium, no
// label or cannot be read.
QString VolumeLabel(const QString& root);

}  // namespace platform
