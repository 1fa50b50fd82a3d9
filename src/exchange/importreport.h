#pragma once

// The report line of an imported record: its values in columns of fixed
// width, each padded with blanks, the last one unpadded, then CR LF. The
// error list puts the error kind in front of the same line.

#include <QString>
#include <QStringList>

// values: the record's seven values as read; cycle: as it is stored.
QString ListReportLine(int dataLine, const QStringList& values, const QString& cycle);
QString CycleReportLine(int dataLine, const QStringList& values);
QString DetailsReportLine(int dataLine, const QString& nr, const QString& date, const QString& subtitle);
