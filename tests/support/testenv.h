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
// The bytes of a file that a database of this process holds open, read
// through SQLite's file layer: closing a descriptor of our own would drop
// the file's locks.
QByteArray ReadBytesOfOpenFile(const QString& path);

// The shipped files as the build stages them (the common data folder).
QString ShippedShareDir();                      // .../share
QString ShippedFile(const QString& relative);  // e.g. "DBs/Velmora.mdb"
