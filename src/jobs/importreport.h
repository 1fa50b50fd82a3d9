#pragma once

// The report of an import: the line of every record, its values in columns
// of fixed width, each padded with blanks, the last one unpadded, then CR
// LF (the error list puts the error kind in front of the same line); the
// column header of each file kind; the count lines on top of both lists.

#include <QString>
#include <QStringList>

// values: the record's seven values as read; cycle: as it is stored.
QString ListReportLine(int dataLine, const QStringList& values, const QString& cycle);
QString CycleReportLine(int dataLine, const QStringList& values);
QString DetailsReportLine(int dataLine, const QString& nr, const QString& date, const QString& subtitle);

// The column header lines, without their CR LF.
extern const QString kListReportHeader;
extern const QString kCycleReportHeader;
extern const QString kDetailsReportHeader;

// Puts the count lines and the header (with its CR LF) on top of the report
// and the error list of ok records stored and failed records refused; an
// empty list gets the text that says so.
void AddImportSummary(QString& report, QString& errors, int ok, int failed, const QString& header);
