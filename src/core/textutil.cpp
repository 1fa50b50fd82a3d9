/*
 * Small stateless helpers that compare numbers, decode text and make names fit for files.
 */
#include "core/textutil.h"

#include "platform/ansitextfile.h"

double MaxOf(double a, double b) { return a < b ? b : a; }

double MinOf(double a, double b) { return a < b ? a : b; }

// 250 gives 2; 99 and -250 give 0.
int32_t HundredsOf(int32_t n) { return n >= 100 ? n / 100 : 0; }

QString FlattenLineBreaks(const QString& text) {
  QString result = text;
  for (QChar& c : result)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  return result;
}

QString Utf8ToText(const QString& text) {
  if (text.isEmpty()) return {};
  // ToAnsi first turns the characters back into the bytes they stood for; only then can they be
  // decoded as UTF-8.
  return QString::fromUtf8(platform::ToAnsi(text));
}

QString FileNamePart(const QString& raw) {
  QString name = raw;
  for (QChar& c : name)
    if (c == u'/' || c == u'\\' || c == QChar(0)) c = u'_';
  return name;
}

bool IsDotName(const QString& name) {
  const QString trimmed = name.trimmed();
  return trimmed == QLatin1String(".") || trimmed == QLatin1String("..");
}
