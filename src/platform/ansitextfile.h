#pragma once

// Text files as the program has always written them: Windows-1252 bytes,
// CR LF line ends. Other programs and older versions read and write them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Each character one byte; characters outside Windows-1252 become '?'.
// The five unassigned positions (0x81, 0x8D, 0x8F, 0x90, 0x9D) round trip
// through U+0081 ... U+009D, as the Windows conversion does.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// Appends the lines, each ended by CR LF; creates the file when missing.
// False on any failure.
bool AppendAnsiLines(const QString& path, const QStringList& lines);

// Writes the lines as the whole content of the file (created or truncated).
bool WriteAnsiFile(const QString& path, const QStringList& lines);

// The lines of the file, split at CR LF, a lone LF or a lone CR; a line end
// at the very end gives no extra empty line. Nothing when it cannot be read.
std::optional<QStringList> ReadAnsiLines(const QString& path);

}  // namespace platform
