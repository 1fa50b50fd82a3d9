#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh temporary folder for one test; removed afterwards.
class TempFolder {
 public:
  TempFolder();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  // Writes bytes to a file below the folder (creating subfolders).
  QString write(const QString& name, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};

QByteArray ReadBytes(const QString& path);

// A disk that fills up: while it lives, the process may write no more than
// `bytes` into any file (a write beyond fails as on a full disk).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }

 private:
  long long old_ = 0;
  bool active_ = false;
};
// The bytes of a file that a database of this process holds open, read
// through SQLite's file layer: closing a descriptor of our own would drop
// the file's locks.
QByteArray ReadBytesOfOpenFile(const QString& path);

// The shipped files as the build stages them (the common data folder).
QString ShippedShareDir();                      // .../share
QString ShippedFile(const QString& relative);  // e.g. "DBs/Velmora.mdb"
