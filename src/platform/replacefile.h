#pragma once

// Replacing a file only with a whole new one: the new bytes go into a file
// of their own beside the target, which takes the target's place once they
// are all on the disk.

#include <QByteArray>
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

// Replaces the target with the bytes through a file beside it that takes
// the target's name once every byte is written: a failure leaves an older
// file as it was and no file of its own. False on any failure.
bool ReplaceFile(const QString& target, const QByteArray& bytes, Sync sync);

// Writes the bytes as a new file where none is (in a folder no one else
// writes into): whole or not at all, a failed write leaves no file. False
// on any failure, a file already there included.
bool WriteNewFile(const QString& path, const QByteArray& bytes);

// A folder's files written whole before the folder takes its name: a new,
// empty folder beside the target folder (given with or without its
// separator) under a name of its own; its path with a separator, empty
// when none can be made.
QString CreateFolderBeside(const QString& target);

// Gives the written folder the target's name; false when it cannot, the
// written folder left to the caller. Nothing of that name is replaced: a
// target that came meanwhile (a folder, a file, a link) stays.
bool PutFolderInPlace(const QString& written, const QString& target);

}  // namespace platform
