#include "platform/wholefile.h"

#include <cerrno>

#include <unistd.h>

namespace platform {

bool WholeFileWriter::open() { return file_.open(QIODevice::WriteOnly); }

void WholeFileWriter::write(const QByteArray& bytes) {
  if (failed_ || !file_.isOpen() || file_.write(bytes) != bytes.size()) failed_ = true;
}

bool WholeFileWriter::commit() {
  if (!file_.isOpen()) return false;
  // The save file's commit writes what still waits in its buffer and syncs
  // the file, but does not tell when either fails (a full disk): the cut
  // file would take the name. Both are done and checked here first; a file
  // system that cannot sync says EINVAL, which is no failure of ours.
  if (!failed_ && !file_.flush()) failed_ = true;
  if (!failed_ && ::fsync(file_.handle()) != 0 && errno != EINVAL) failed_ = true;
  if (failed_) {
    file_.cancelWriting();
    file_.commit();  // a cancelled commit removes the temporary file
    return false;
  }
  return file_.commit();
}

}  // namespace platform
