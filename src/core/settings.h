#pragma once

#include <QString>

// Settings of the installation in "Velmora.ini" in the data folder (INI
// format). A missing key gives the default.
QString SettingsFilePath();
QString ReadSetting(const QString& key, const QString& defaultValue = QString());
int ReadSettingInt(const QString& key, int defaultValue);

// Keys in use.
inline const QString kSettingMakerMail = QStringLiteral("About/Mail");
inline const QString kSettingMakerHomepage = QStringLiteral("About/Homepage");
// The web import: scheme and host of the wiki and of the picture server
// (no built-in value: the user names them), the time a transfer may take
// and the largest body taken.
inline const QString kSettingWikiAddress = QStringLiteral("Web/WikiAddress");
inline const QString kSettingPictureServerAddress = QStringLiteral("Web/PictureServerAddress");
inline const QString kSettingWebTimeoutMs = QStringLiteral("Web/TimeoutMs");
inline const QString kSettingWebMaxBodyBytes = QStringLiteral("Web/MaxBodyBytes");
