#include "platform/ansitextfile.h"

#include "platform/replacefile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace platform {

namespace {

constexpr auto kCodec = "windows-1252";
constexpr char kSubstitute = 0x1A;  // what the converter writes for an unmappable character

QByteArray EncodeLines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += ToAnsi(line);
    bytes += "\r\n";
  }
  return bytes;
}

bool WriteBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
  QFile file(path);
  if (!file.open(mode)) return false;
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

}  // namespace

QByteArray ToAnsi(const QString& text) {
  // ASCII and Latin-1 letters (umlauts, "ß") have the same byte in both: most
  // text needs no converter.
  const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
  });
  if (latin1) return text.toLatin1();
  QStringEncoder encoder(kCodec);
  if (!encoder.isValid()) {
    // Without the codec keep at least ASCII intact.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    return bytes;
  }
  QByteArray bytes = encoder.encode(text);
  if (!encoder.hasError()) return bytes;

  // Some character did not map: go one UTF-16 unit at a time so that each
  // becomes one byte (a surrogate pair gives two '?', as on Windows).
  bytes.clear();
  bytes.reserve(text.size());
  for (QChar c : text) {
    if (c.isSurrogate()) {
      bytes.append('?');
      continue;
    }
    // The error flag stays set once raised; the substitute byte tells.
    encoder.resetState();
    const QByteArray one = encoder.encode(QStringView(&c, 1));
    if (one.size() != 1 || (one[0] == kSubstitute && c.unicode() != 0x1A))
      bytes.append('?');
    else
      bytes.append(one);
  }
  return bytes;
}

void AppendAnsi(QByteArray& out, QStringView text) {
  // Latin-1 letters are their own byte: most text needs no converter. Two
  // plain loops over the characters, which the compiler runs in wide steps.
  const char16_t* u = text.utf16();
  const qsizetype n = text.size();
  bool other = false;
  for (qsizetype i = 0; i < n; ++i) other |= (u[i] >= 0x80 && u[i] < 0xA0) || u[i] > 0xFF;
  if (other) {
    out += ToAnsi(text.toString());
    return;
  }
  const qsizetype at = out.size();
  out.resize(at + n);
  char* p = out.data() + at;
  for (qsizetype i = 0; i < n; ++i) p[i] = char(u[i]);
}

bool InAnsiCodePage(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return true;
  // The bytes 0x80 to 0x9F stand for these (the euro sign, typographic
  // quotes, ...) and for the five unassigned positions themselves.
  static const QString upper = [] {
    QByteArray bytes;
    for (int b = 0x80; b <= 0x9F; ++b) bytes.append(char(b));
    return FromAnsi(bytes);
  }();
  return upper.contains(c);
}

QString FromAnsi(const QByteArray& bytes) {
  QStringDecoder decoder(kCodec);
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

bool AppendAnsiLines(const QString& path, const QStringList& lines) {
  return WriteBytes(path, EncodeLines(lines), QIODevice::WriteOnly | QIODevice::Append);
}

bool WriteAnsiFile(const QString& path, const QStringList& lines) {
  return WriteBytes(path, EncodeLines(lines), QIODevice::WriteOnly | QIODevice::Truncate);
}

bool ReplaceAnsiFile(const QString& path, const QStringList& lines) {
  return ReplaceFile(path, EncodeLines(lines), Sync::Skip);
}

std::optional<QStringList> ReadAnsiLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;

  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.append(FromAnsi(bytes.mid(start, i - start)));
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(FromAnsi(bytes.mid(start)));
  return lines;
}

// ---------------------------------------------------------------------------
// Line by line.

namespace {
constexpr qint64 kChunk = 64 * 1024;
}

bool AnsiLineReader::open(const QString& path) {
  close();
  file_.setFileName(path);
  if (!file_.open(QIODevice::ReadOnly)) return false;
  size_ = file_.size();
  return true;
}

void AnsiLineReader::close() {
  if (file_.isOpen()) file_.close();
  buffer_.clear();
  start_ = 0;
  position_ = 0;
  size_ = 0;
  atEnd_ = false;
  failed_ = false;
}

bool AnsiLineReader::fill() {
  if (atEnd_ || failed_ || !file_.isOpen()) return false;
  if (start_ > 0) {
    buffer_.remove(0, start_);
    start_ = 0;
  }
  const QByteArray more = file_.read(kChunk);
  if (more.isEmpty()) {
    if (file_.error() != QFileDevice::NoError) failed_ = true;
    atEnd_ = true;
    return false;
  }
  buffer_ += more;
  return true;
}

bool AnsiLineReader::readLine(QString* line) {
  if (failed_) return false;
  qsizetype scanned = start_;
  for (;;) {
    const qsizetype cr = buffer_.indexOf('\r', scanned);
    if (cr >= 0) {
      // A CR at the end of the buffer may be the first half of a CR LF.
      if (cr + 1 >= buffer_.size() && !atEnd_) {
        const qsizetype offset = cr - start_;
        fill();
        if (failed_) return false;
        scanned = start_ + offset;
        continue;
      }
      *line = FromAnsi(QByteArray::fromRawData(buffer_.constData() + start_, cr - start_));
      qsizetype next = cr + 1;
      if (next < buffer_.size() && buffer_[next] == '\n') ++next;
      position_ += next - start_;
      start_ = next;
      return true;
    }
    const qsizetype offset = buffer_.size() - start_;
    if (fill()) {
      scanned = start_ + offset;
      continue;
    }
    if (failed_) return false;
    if (start_ >= buffer_.size()) return false;
    *line = FromAnsi(buffer_.mid(start_));
    position_ += buffer_.size() - start_;
    start_ = buffer_.size();
    return true;
  }
}

}  // namespace platform
