/*
 * Reads texts and whole numbers from one INI file, which is opened anew for each read; a value
 * that is no integer gives the default.
 */
#include "core/settings.h"

#include "core/globals.h"

#include <QSettings>

QString SettingsFilePath() { return g_DataFolder + QStringLiteral("/Velmora.ini"); }

QString ReadSetting(const QString& key, const QString& defaultValue) {
  QSettings settings(SettingsFilePath(), QSettings::IniFormat);
  return settings.value(key, defaultValue).toString();
}

int ReadSettingInt(const QString& key, int defaultValue) {
  bool ok = false;
  const int value = ReadSetting(key).toInt(&ok);
  return ok ? value : defaultValue;
}
