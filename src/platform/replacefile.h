#pragma once

// Replacing a file only with a whole new one: the new bytes go into a file
// of their own beside the target, which takes the target's place once they
// are all on the disk.

#include <QString>

namespace platform {

// A new, empty file in the target's folder (the folder of the file a link
// names) under a name of its own; its path, empty when none can be made.
QString CreateFileBeside(const QString& target);

// Puts the written file on the disk and in place of the target (keeping an
// earlier target's permissions); false when it could not, with the written
// file left to the caller. Many small files of one run (the HTML export's
// pages) go in place without waiting for the disk each.
enum class Sync { First, Skip };
bool PutInPlace(const QString& written, const QString& target, Sync sync = Sync::First);

}  // namespace platform
