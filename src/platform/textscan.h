#pragma once

// Looking at every character of a text quickly: the text is taken in
// blocks of a fixed length, which the compiler runs in wide steps.

#include <QStringView>

#include <type_traits>

namespace platform {

// The control characters (category Other_Control): C0, DEL and C1. A
// lambda, so that a scan takes it in.
constexpr auto IsControlCharacter = [](unsigned c) { return unsigned(c < 0x20u) | unsigned(c - 0x7Fu < 0x21u); };

// True when test gives non-zero for some character (its UTF-16 unit). The
// test must be cheap and without branches, (c >> 8) | (c == '&'), and a
// lambda rather than a function pointer, so that it is taken in.
template <typename Test>
bool AnyCharacter(QStringView text, Test test) {
  const char16_t* u = text.utf16();
  const qsizetype n = text.size();
  auto block = [&](qsizetype at, auto length) {
    unsigned found = 0;
    for (qsizetype k = 0; k < decltype(length)::value; ++k) found |= unsigned(test(unsigned(u[at + k])));
    return found != 0;
  };
  qsizetype i = 0;
  for (; i + 16 <= n; i += 16)
    if (block(i, std::integral_constant<qsizetype, 16>())) return true;
  if (i + 8 <= n) {
    if (block(i, std::integral_constant<qsizetype, 8>())) return true;
    i += 8;
  }
  for (; i < n; ++i)
    if (test(unsigned(u[i]))) return true;
  return false;
}

}  // namespace platform
