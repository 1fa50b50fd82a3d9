#pragma once

// Files that are in place whole or not at all: pictures and text files
// replace older ones, and a full disk must not leave a cut one instead.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace platform {

// Writes a file through a temporary one beside it that takes the file's
// name only when every write succeeded: a failure leaves an older file as
// it was and no temporary file behind.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const QString& path) : file_(path) {}
  bool open();
  // Appends the bytes; a failure shows in failed() and at commit().
  void write(const QByteArray& bytes);
  bool failed() const { return failed_; }
  // True when the whole file is in place under its name.
  bool commit();

 private:
  QSaveFile file_;
  bool failed_ = false;
};

}  // namespace platform
