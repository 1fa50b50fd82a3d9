#pragma once

// Exchange files for the import's tests, below a test's folder ("in/"):
// the header line, then one line per record, in Windows-1252 with CR LF.
// Header only: the import job's tests and the import window's share it.

#include "core/exchangefile.h"
#include "platform/ansitextfile.h"
#include "testenv.h"

#include <QStringList>

// Record lines as they stand (malformed ones too).
inline QString WriteImportLines(const TempFolder& temp, const QString& name, const QString& header,
                                const QStringList& lines) {
  QByteArray bytes = platform::ToAnsi(header) + "\r\n";
  for (const QString& line : lines) bytes += platform::ToAnsi(line) + "\r\n";
  return temp.write(QStringLiteral("in/") + name, bytes);
}

// One line per record of values.
inline QString WriteImportFile(const TempFolder& temp, const QString& name, ExchangeKind kind,
                               const QList<QStringList>& records) {
  QStringList lines;
  for (const QStringList& r : records) lines << ExchangeRecordLine(r);
  return WriteImportLines(temp, name, ExchangeHeader(kind), lines);
}

// A list record of seven values.
inline QStringList ListRecord(int nr, const QString& autor, const QString& titel, const QString& auflage = QString(),
                              const QString& zyklus = QString(), const QString& gl = QString(),
                              const QString& bem = QString()) {
  return {QString::number(nr), autor, titel, auflage, zyklus, gl, bem};
}

// The record lines of a report or an error list: the lines after the count
// line, the empty line and the header.
inline QStringList ImportRecordLines(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  return lines.size() > 3 ? lines.mid(3) : QStringList();
}
