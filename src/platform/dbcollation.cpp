// The German case-insensitive text order that every connection installs as NOCASE.

#include "platform/dbinternal.h"

#include <QCollator>
#include <QLocale>
#include <QVarLengthArray>
#include <cstring>

namespace platform::database_detail {

namespace {

using Utf16 = QVarLengthArray<char16_t, 256>;

void ToUtf16(const void* p, int n, Utf16& out) {
  out.resize(n);  // never more UTF-16 units than UTF-8 bytes
  char16_t* w = out.data();
  DecodeUtf8(static_cast<const unsigned char*>(p), n, [&w](char32_t c) {
    if (c < 0x10000) {
      *w++ = char16_t(c);
    } else {
      *w++ = QChar::highSurrogate(c);
      *w++ = QChar::lowSurrogate(c);
    }
  });
  out.resize(w - out.data());
}

// Most texts differ early, in plain letters. Where the German order is
// certain from the base letters alone, decide without the collator: case
// counts for nothing, an accent only breaks ties (ä sorts as a), digits come
// before letters, and blanks, punctuation and symbols before both. Anything
// else (ties with accents, ß, control characters, two punctuation marks,
// other scripts) goes to the collator. Returns false when undecided.
class BaseLetters {
 public:
  BaseLetters(const unsigned char* p, int n) : p_(p), end_(p + n) {}
  bool atEnd() const { return p_ >= end_; }
  bool accented() const { return accented_; }
  // The next base letter, folded; -1 when it has no certain one.
  int next() {
    const unsigned char c = *p_;
    if (c >= 0x20 && c < 0x7F) {
      ++p_;
      return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    if (c == 0xC3 && p_ + 1 < end_) {
      // U+00C0..U+00FF: a letter with one diacritic, by its base letter
      static const char kBase[] = "aaaaaa_ceeeeiiii_nooooo_ouuuuy__aaaaaa_ceeeeiiii_nooooo_ouuuuy_y";
      const unsigned char d = p_[1];
      if (d >= 0x80 && d <= 0xBF && kBase[d - 0x80] != '_') {
        p_ += 2;
        accented_ = true;
        return kBase[d - 0x80];
      }
    }
    return -1;
  }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
  bool accented_ = false;
};

bool QuickCompare(const unsigned char* a, int na, const unsigned char* b, int nb, int* result) {
  auto alnum = [](int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
  BaseLetters x(a, na), y(b, nb);
  while (!x.atEnd() && !y.atEnd()) {
    const int fa = x.next(), fb = y.next();
    if (fa < 0 || fb < 0) return false;
    if (fa == fb) continue;
    const bool aa = alnum(fa), ab = alnum(fb);
    if (!aa && !ab) return false;
    *result = aa && ab ? (fa < fb ? -1 : 1) : (aa ? 1 : -1);
    return true;
  }
  if (x.atEnd() && y.atEnd()) {
    if (x.accented() || y.accented()) return false;  // the accents decide
    *result = 0;
    return true;
  }
  // one is the start of the other: the shorter comes first, unless the rest could be ignorable
  const bool firstIsShorter = x.atEnd();
  if ((firstIsShorter ? y : x).next() < 0) return false;
  *result = firstIsShorter ? -1 : 1;
  return true;
}

}  // namespace

const QCollator& GermanCollator() {
  static const QCollator collator = [] {
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.compare(QStringLiteral("a"), QStringLiteral("b"));  // initialises it now, not during a sort
    return c;
  }();
  return collator;
}

int GermanCompare(void* arg, int n1, const void* p1, int n2, const void* p2) {
  if (n1 == n2 && std::memcmp(p1, p2, size_t(n1)) == 0) return 0;
  int quick = 0;
  if (QuickCompare(static_cast<const unsigned char*>(p1), n1, static_cast<const unsigned char*>(p2), n2, &quick))
    return quick;
  Utf16 a, b;
  ToUtf16(p1, n1, a);
  ToUtf16(p2, n2, b);
  const auto* collator = static_cast<const QCollator*>(arg);
  const int r = collator->compare(QStringView(a.constData(), a.size()), QStringView(b.constData(), b.size()));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace platform::database_detail

namespace platform {

int CompareText(const QString& a, const QString& b) { return CompareTextUtf8(a.toUtf8(), b.toUtf8()); }

int CompareTextUtf8(QByteArrayView a, QByteArrayView b) {
  return database_detail::GermanCompare(const_cast<QCollator*>(&database_detail::GermanCollator()), int(a.size()),
                                        a.data(), int(b.size()), b.data());
}

}  // namespace platform
