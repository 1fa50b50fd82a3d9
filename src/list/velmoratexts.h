#pragma once

// Texts the main window's files share.

#include <QString>

namespace mainwindow {

inline const QString kReady = QStringLiteral("Fertig und Bereit.");
inline const QString kPerryRhodan = QStringLiteral("Perry Rhodan");

}  // namespace mainwindow
