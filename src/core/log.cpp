#include "core/log.h"

#include "core/globals.h"
#include "platform/ansitextfile.h"

QString LogFilePath() { return g_DataFolder + QStringLiteral("/Velmora.log"); }
QString OldLogFilePath() { return g_DataFolder + QStringLiteral("/Velmora.old"); }

void WriteLog(int code, const QString& text) {
  QStringList lines;
  if (code == kLogInfo) {
    lines << QStringLiteral("[Info]");
  } else if (code == kLogKonfig) {
    lines << QString() << QStringLiteral("[Konfig]");
  } else {
    lines << g_SqlText << QStringLiteral("[Fehler %1]").arg(code);
  }
  // Embedded CR LF line breaks are written as they are and fill several lines.
  lines << text;
  platform::AppendAnsiLines(LogFilePath(), lines);
}
