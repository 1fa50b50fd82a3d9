#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempFolder::TempFolder() { dir_.setAutoRemove(true); }

QString TempFolder::write(const QString& name, const QByteArray& bytes) const {
  const QString path = file(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QString ShippedShareDir() { return QStringLiteral(VELMORA_TEST_SHARE_DIR); }

QString ShippedFile(const QString& relative) {
  return ShippedShareDir() + QStringLiteral("/Orvanta/Velmora/") + relative;
}
