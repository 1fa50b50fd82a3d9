#include "core/settings.h"

#include "core/globals.h"

#include <QSettings>

namespace {
QString SettingsFile() { return g_DataFolder + QStringLiteral("/Velmora.ini"); }
}  // namespace

QString ReadSetting(const QString& key, const QString& defaultValue) {
  QSettings settings(SettingsFile(), QSettings::IniFormat);
  return settings.value(key, defaultValue).toString();
}

int ReadSettingInt(const QString& key, int defaultValue) {
  bool ok = false;
  const int value = ReadSetting(key).toInt(&ok);
  return ok ? value : defaultValue;
}
