#include "platform/ansitextfile.h"

#include "platform/replacefile.h"
#include "platform/textscan.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

namespace {

// Not their own byte: beyond Latin-1, and the C1 controls, which stand for
// other characters in Windows-1252.
constexpr auto NotLatin1 = [](unsigned c) { return (c >> 8) | unsigned(c - 0x80u < 0x20u); };

}  // namespace

bool NarrowLatin1(const char16_t* u, qsizetype n, char* p) {
  qsizetype i = 0;
#ifdef __SSE2__
  // Eight at a time: none above 0xFF, none a C1 control (0x80 to 0x9F).
  const __m128i c1Bits = _mm_set1_epi16(short(0xFFE0));
  const __m128i c1 = _mm_set1_epi16(0x80);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
    const __m128i latin1 = _mm_cmpeq_epi16(_mm_srli_epi16(v, 8), zero);
    const __m128i control = _mm_cmpeq_epi16(_mm_and_si128(v, c1Bits), c1);
    if (_mm_movemask_epi8(_mm_andnot_si128(control, latin1)) != 0xFFFF) return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(v, v));
  }
#endif
  if (AnyCharacter(QStringView(u + i, n - i), NotLatin1)) return false;
  for (; i < n; ++i) p[i] = char(u[i]);
  return true;
}

void AppendAnsi(QByteArray& out, QStringView text) {
  const qsizetype at = out.size();
  out.resize(at + text.size());
  if (NarrowLatin1(text.utf16(), text.size(), out.data() + at)) return;
  out.truncate(at);
  out += ToAnsi(text.toString());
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
  // The code page gives each byte one character: the converter fills a
  // table once, and a line is read by a lookup per byte (the converter per
  // line cost more than the line's record).
  struct Table {
    bool valid = false;
    char16_t of[256] = {};
  };
  static const Table table = [] {
    Table t;
    QStringDecoder decoder(kCodec);
    if (!decoder.isValid()) return t;
    for (int b = 0; b < 256; ++b) {
      const char byte = char(b);
      decoder.resetState();
      const QString c = decoder.decode(QByteArrayView(&byte, 1));
      if (c.size() != 1) return t;
      t.of[b] = c[0].unicode();
    }
    t.valid = true;
    return t;
  }();
  if (!table.valid) {
    QStringDecoder decoder(kCodec);
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
  }
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(table.of[uchar(bytes[i])]);
  return text;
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
// Writing in pieces.

AnsiFileWriter::AnsiFileWriter(const QString& path)
    : file_(path), buffer_(kRoom, Qt::Uninitialized), data_(buffer_.data()) {}

void AnsiFileWriter::writeOther(QStringView text) {
  if (text.size() > kRoom - 2 - used_) send();
  if (text.size() <= kRoom - 2 - used_ && NarrowLatin1(text.utf16(), text.size(), data_ + used_)) {
    used_ += text.size();
    return;
  }
  const QByteArray bytes = ToAnsi(text.toString());
  if (bytes.size() > kRoom - 2 - used_) {
    // Longer than the buffer: it goes out by itself.
    send();
    file_.write(bytes);
    return;
  }
  std::memcpy(data_ + used_, bytes.constData(), size_t(bytes.size()));
  used_ += bytes.size();
}

namespace {

// What ToAnsi gives for a character outside Latin-1 (a surrogate counts
// alone, as a QString holds it): asked of the converter once per character.
char AnsiByteOf(char16_t c) {
  static std::array<std::atomic<quint16>, 0x10000> known{};  // the byte + 1; 0: not asked yet
  quint16 k = known[c].load(std::memory_order_relaxed);
  if (k == 0) {
    const QByteArray bytes = ToAnsi(QString(QChar(c)));
    k = quint16(uchar(bytes.size() == 1 ? bytes[0] : '?')) + 1;
    known[c].store(k, std::memory_order_relaxed);
  }
  return char(k - 1);
}

bool Continues(uchar b) { return (b & 0xC0) == 0x80; }

// Eight bytes that are ASCII characters written as they are: none above
// 0x7F and, where controls become blanks, none below 0x20 and no DEL.
bool PlainAscii8(const uchar* p, bool blanks) {
  constexpr quint64 kOnes = 0x0101010101010101u;
  constexpr quint64 kHigh = 0x8080808080808080u;
  quint64 w;
  std::memcpy(&w, p, 8);
  if (w & kHigh) return false;
  if (!blanks) return true;
  const quint64 del = w ^ (0x7F * kOnes);
  const bool control = ((w - 0x20 * kOnes) & ~w & kHigh) != 0;
  const bool hasDel = ((del - kOnes) & ~del & kHigh) != 0;
  return !control && !hasDel;
}

// The character a well-formed UTF-8 sequence at p (before end) stands for,
// and its length; 0 for any other bytes.
int DecodeUtf8(const uchar* p, const uchar* end, char32_t* c) {
  const uchar b = *p;
  const qsizetype left = end - p;
  if (b >= 0xC2 && b <= 0xDF && left >= 2 && Continues(p[1])) {
    *c = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF && left >= 3 && Continues(p[1]) && Continues(p[2])) {
    *c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return *c >= 0x800 && (*c < 0xD800 || *c > 0xDFFF) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4 && left >= 4 && Continues(p[1]) && Continues(p[2]) && Continues(p[3])) {
    *c = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    return *c >= 0x10000 && *c <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

}  // namespace

void AnsiFileWriter::writeUtf8(QByteArrayView utf8, qsizetype width, Controls controls) {
  if (utf8.isEmpty()) return;
  const bool blanks = controls == Controls::AsBlanks;
  const auto* const begin = reinterpret_cast<const uchar*>(utf8.data());
  const auto* const end = begin + utf8.size();
  qsizetype units = width < 0 ? utf8.size() : width;  // UTF-16 units still to write
  qsizetype done = 0;                                  // UTF-16 units written
  bool unmapped = false;                               // a character written as '?'
  // No character gives more than two bytes; room is kept for the line end.
  constexpr qsizetype kFull = kRoom - 2 - 2;
  static const std::array<char, 0x80> kAsIs = [] {
    std::array<char, 0x80> t{};
    for (int b = 0; b < 0x80; ++b) t[size_t(b)] = char(b);
    return t;
  }();
  static const std::array<char, 0x80> kBlanked = [] {
    std::array<char, 0x80> t = kAsIs;
    for (int b = 0; b < 0x80; ++b)
      if (IsControlCharacter(b)) t[size_t(b)] = ' ';
    return t;
  }();
  const char* const ascii = blanks ? kBlanked.data() : kAsIs.data();
  for (const uchar* p = begin; p < end && units > 0;) {
    if (used_ >= kFull) send();
    // A run of ASCII, each character its own byte, as far as there is room.
    const qsizetype most = std::min({qsizetype(end - p), units, kFull - used_});
    char* const out = data_ + used_;
    qsizetype k = 0;
    for (;;) {
      for (; k + 8 <= most && PlainAscii8(p + k, blanks); k += 8) std::memcpy(out + k, p + k, 8);
      const qsizetype stop = std::min(most, k + 8);
      for (; k < stop && p[k] < 0x80; ++k) out[k] = ascii[p[k]];
      if (k < stop || k == most) break;
    }
    used_ += k, p += k, done += k, units -= k;
    if (k == most) continue;
    char32_t c = 0;
    const int length = DecodeUtf8(p, end, &c);
    if (length == 0) {
      // Not well formed: the rest as the decoder reads it, which keeps every
      // character before.
      QString rest = QString::fromUtf8(utf8).mid(done, units);
      if (blanks)
        for (QChar& r : rest)
          if (IsControlCharacter(r.unicode())) r = QLatin1Char(' ');
      write(rest);
      return;
    }
    p += length;
    if (c >= 0xA0 && c <= 0xFF) {
      data_[used_++] = char(c);
    } else if (c < 0x10000) {
      const char byte = blanks && IsControlCharacter(c) ? ' ' : AnsiByteOf(char16_t(c));
      unmapped = unmapped || byte == '?';
      data_[used_++] = byte;
    } else if (units >= 2) {
      // Two UTF-16 units, each a '?'.
      data_[used_++] = '?';
      data_[used_++] = '?';
      unmapped = true;
      ++done, --units;
    } else if (unmapped) {
      // A cut keeps the first unit alone: the converter gives a '?' for
      // it in a text with characters it cannot write, else nothing.
      data_[used_++] = '?';
    }
    ++done, --units;
  }
}

void AnsiFileWriter::send() {
  if (used_ == 0) return;
  buffer_.truncate(used_);
  file_.write(buffer_);
  // The file may keep the bytes it was given: then a buffer of our own again.
  if (buffer_.isDetached())
    buffer_.resize(kRoom);
  else
    buffer_ = QByteArray(kRoom, Qt::Uninitialized);
  data_ = buffer_.data();
  used_ = 0;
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
