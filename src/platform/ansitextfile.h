#pragma once

// Text files as the program has always written them: Windows-1252 bytes,
// CR LF line ends. Other programs and older versions read and write them.

#include "platform/wholefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <QFile>

#include <cstring>
#include <optional>
#include <string_view>

namespace platform {

// Each character one byte; characters outside Windows-1252 become '?'.
// The five unassigned positions (0x81, 0x8D, 0x8F, 0x90, 0x9D) round trip
// through U+0081 ... U+009D, as the Windows conversion does.
QByteArray ToAnsi(const QString& text);
// Appends what ToAnsi gives for the text to out.
void AppendAnsi(QByteArray& out, QStringView text);
// The bytes of a text of Latin-1 letters, which are their own bytes, one
// per character at out; false (out partly written) when a character needs
// the converter.
bool NarrowLatin1(const char16_t* text, qsizetype size, char* out);
QString FromAnsi(const QByteArray& bytes);
// True when ToAnsi writes the character as its own byte, not as '?'.
bool InAnsiCodePage(QChar c);

// Appends the lines, each ended by CR LF; creates the file when missing.
// False on any failure.
bool AppendAnsiLines(const QString& path, const QStringList& lines);

// Writes the lines as the whole content of the file (created or truncated).
bool WriteAnsiFile(const QString& path, const QStringList& lines);

// Writes the lines as the whole content of the file through a temporary
// file that takes its name only when every byte was written: a failure
// leaves an older file as it was. It does not wait for the disk to hold
// the file, which suits a run of thousands of small files. False on any
// failure.
bool ReplaceAnsiFile(const QString& path, const QStringList& lines);

// The lines of the file, split at CR LF, a lone LF or a lone CR; a line end
// at the very end gives no extra empty line. Nothing when it cannot be read.
std::optional<QStringList> ReadAnsiLines(const QString& path);

// Reads a file line by line, as the exchange files are read: a line runs up
// to CR, a CR LF pair is one line end, and a lone LF belongs to the line's
// text. The last line needs no line end. Any bytes are read (NUL and bytes
// no character stands for included); the file is never read whole.
class AnsiLineReader {
 public:
  // False when the file cannot be opened for reading.
  bool open(const QString& path);
  // The next line; false at the end of the file or when reading failed.
  bool readLine(QString* line);
  // True once reading the file failed (not merely ended).
  bool failed() const { return failed_; }
  // Bytes consumed so far: the lines read and their line ends.
  qint64 position() const { return position_; }
  // The file's length in bytes when it was opened.
  qint64 size() const { return size_; }
  void close();

 private:
  bool fill();

  QFile file_;
  QByteArray buffer_;
  qsizetype start_ = 0;  // first unread byte of buffer_
  qint64 position_ = 0;
  qint64 size_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

// Writes a file through a temporary one that replaces the target only when
// every line was written: a failed write leaves an older file as it was.
// The lines are put together in a buffer of its own and go out in large
// pieces; a failure shows in failed() once a piece went out, and at commit().
class AnsiFileWriter {
 public:
  explicit AnsiFileWriter(const QString& path);
  bool open() { return file_.open(); }
  // Appends the line and CR LF.
  void writeLine(QStringView line) {
    write(line);
    endLine();
  }
  // A line in pieces: each appended as it comes, endLine() ends it.
  void write(QStringView text) {
    // Room is kept for the line end.
    if (text.size() <= kRoom - 2 - used_ && NarrowLatin1(text.utf16(), text.size(), data_ + used_)) {
      used_ += text.size();
      return;
    }
    writeOther(text);
  }
  // UTF-8 text (a value as the engine holds it) appended as write()
  // appends the text it decodes to, cut to its first width UTF-16 units as
  // QString::left cuts (a negative width cuts nothing), the control
  // characters (C0, DEL, C1) as blanks where asked: no text is made of it.
  enum class Controls { Keep, AsBlanks };
  void writeUtf8(QByteArrayView utf8, qsizetype width, Controls controls);
  // A piece of ASCII characters (markup, quotes), each its own byte.
  void writeAscii(std::string_view ascii) { writeAnsi(QByteArrayView(ascii.data(), qsizetype(ascii.size()))); }
  // Bytes in the file's code page already (what ToAnsi gave for a text
  // written again and again), as they are.
  void writeAnsi(QByteArrayView bytes) {
    if (bytes.size() > kRoom - 2 - used_) send();
    if (bytes.size() > kRoom - 2) {
      file_.write(bytes.toByteArray());
      return;
    }
    std::memcpy(data_ + used_, bytes.data(), size_t(bytes.size()));
    used_ += bytes.size();
  }
  void endLine() {
    data_[used_++] = '\r';
    data_[used_++] = '\n';
    if (used_ >= kPiece) send();
  }
  bool failed() const { return file_.failed(); }
  // True when the whole file is in place.
  bool commit() {
    send();
    return file_.commit();
  }

 private:
  static constexpr qsizetype kPiece = 64 * 1024;      // what goes out at once
  static constexpr qsizetype kRoom = kPiece + 4096;  // the buffer
  // A text that does not fit or needs the converter.
  void writeOther(QStringView text);
  void send();

  WholeFileWriter file_;
  QByteArray buffer_;
  char* data_ = nullptr;  // of buffer_
  qsizetype used_ = 0;
};

}  // namespace platform
