// The detail pages' folder of an export: a new one written under a name of
// its own that takes the folder's name once, or an earlier one whose pages
// are replaced one by one.

#include "jobs/exportwriters.h"
#include "platform/replacefile.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

ExportPages::ExportPages(const QString& folder) : folder_(folder) {
  if (folder_.isEmpty()) return;
  // An existing folder stays with what it holds.
  newFolder_ = !QFileInfo(folder_).isDir();
  writing_ = newFolder_ ? platform::CreateFolderBeside(folder_) : folder_;
}

bool ExportPages::write(const QString& name, const QByteArray& bytes) {
  const bool ok = !writing_.isEmpty() && (newFolder_ ? platform::WriteNewFile(writing_ + name, bytes)
                                                     : platform::ReplaceFile(writing_ + name, bytes, platform::Sync::Skip));
  ++(ok ? written_ : failed_);
  return ok;
}

void ExportPages::finish() {
  if (!newFolder_ || writing_.isEmpty()) return;
  const QString written = std::exchange(writing_, QString());
  if (written_ == 0 && failed_ > 0) {
    QDir(written).removeRecursively();
    return;
  }
  if (platform::PutFolderInPlace(written, folder_)) return;
  // A folder of that name came meanwhile: each page goes in place of its own.
  const QStringList names = QDir(written).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : names) {
    if (platform::PutInPlace(written + name, folder_ + name, platform::Sync::Skip)) continue;
    --written_;
    ++failed_;
  }
  QDir(written).removeRecursively();
}
