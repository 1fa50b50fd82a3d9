#pragma once

#include <QString>

// Settings of the installation in "Velmora.ini" in the data folder (INI
// format). A missing key gives the default.
QString ReadSetting(const QString& key, const QString& defaultValue = QString());
int ReadSettingInt(const QString& key, int defaultValue);

// Keys in use.
inline const QString kSettingMakerMail = QStringLiteral("About/Mail");
inline const QString kSettingMakerHomepage = QStringLiteral("About/Homepage");
