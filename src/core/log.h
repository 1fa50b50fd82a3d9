#pragma once

#include <QString>

// Record codes of the program log.
constexpr int kLogInfo = 0;
constexpr int kLogKonfig = 10;

// Appends one record to "Velmora.log" in the data folder:
//   code 0:  "[Info]", the text
//   code 10: an empty line, "[Konfig]", the text
//   else:    the current statement g_SqlText, "[Fehler <code>]", the text
// A record that cannot be written is dropped; the caller never sees a failure.
void WriteLog(int code, const QString& text);

QString LogFilePath();     // the log of this run
QString OldLogFilePath();  // the log of the previous run
