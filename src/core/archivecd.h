#pragma once

// Finding the publisher's archive CD (edition I or II) in the CD-ROM drives.

#include <QLatin1String>
#include <QString>
#include <QStringList>

// Volume labels of the two editions, compared case-sensitively.
inline constexpr QLatin1String kArchiveCdILabel{"RHODAN_1"};
inline constexpr QLatin1String kArchiveCdIILabel{"PR_ARCHIV_2"};

// At most this many CD-ROM roots are listed.
constexpr int kMaxCdRomDrives = 26;

// Replaces drives by the roots of the CD-ROM drives, in the order the system
// lists the drives, and returns their number.
int ListCdRomDrives(QStringList& drives);

// The volume label of the drive; empty without medium or label.
QString GetVolumeLabel(const QString& root);

// The root of the first CD-ROM drive holding either edition, its label in
// label; empty when none does. Then label holds the last drive's label (empty
// without CD-ROM drives), so callers test the result first.
QString FindArchiveCd(QString& label);
