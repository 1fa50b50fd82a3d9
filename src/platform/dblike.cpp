// LIKE with Jet's wildcards, ignoring case, umlauts included.

#include "platform/dbinternal.h"

#include <sqlite3.h>

#include <QCollator>
#include <QVarLengthArray>
#include <cstdint>
#include <vector>

namespace platform::database_detail {

namespace {

// Implements SQL's like() in three steps: pattern and text are decoded and case-folded, the
// pattern is parsed into tokens, and the tokens are matched against the text. Both sides must pass
// through the same folding, since literals are compared by code point. LikeFunction() leaves the
// parsed pattern with SQLite as auxiliary data, so that further rows can skip the parsing.
char32_t Fold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return QChar::toCaseFolded(c);
}

// ch counts for Literal, negate and ranges for Class. A single character in a class is a range
// with equal ends.
struct LikeToken {
  enum Kind { Literal, AnyRun, AnyOne, Digit, Class } kind = Literal;
  char32_t ch = 0;
  bool negate = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;
};

// source and escape together are the key of the kept pattern, because the tokens depend on both.
struct LikePattern {
  QByteArray source;
  char32_t escape = 0;
  std::vector<LikeToken> tokens;
};

using Ucs4 = QVarLengthArray<char32_t, 128>;

void FoldedUcs4(const unsigned char* s, int n, Ucs4& out) {
  out.clear();
  DecodeUtf8(s, n, [&out](char32_t c) { out.append(Fold(c)); });
}

void ParseLike(const Ucs4& p, char32_t escape, std::vector<LikeToken>& tokens) {
  tokens.clear();
  const qsizetype n = p.size();
  for (qsizetype i = 0; i < n; ++i) {
    LikeToken t;
    const char32_t c = p[i];
    // With '!' as escape, "!*" is a literal '*'. An escape at the very end has nothing to protect
    // and is read like any other character.
    if (escape && c == escape && i + 1 < n) {
      t.ch = p[++i];
    } else if (c == '*') {
      if (!tokens.empty() && tokens.back().kind == LikeToken::AnyRun) continue;
      t.kind = LikeToken::AnyRun;
    } else if (c == '?') {
      t.kind = LikeToken::AnyOne;
    } else if (c == '#') {
      t.kind = LikeToken::Digit;
    } else if (c == '[') {
      qsizetype j = i + 1;
      bool negate = false;
      if (j < n && p[j] == '!') {
        negate = true;
        ++j;
      }
      qsizetype close = j;
      while (close < n && p[close] != ']') ++close;
      // "[]", "[!]" and a '[' never closed fall here; i stays put, so the characters after '[' are
      // parsed on their own.
      if (close >= n || close == j) {  // no class: an ordinary '['
        t.ch = c;
      } else {
        t.kind = LikeToken::Class;
        t.negate = negate;
        for (qsizetype k = j; k < close; ++k) {
          // A range needs both ends before the ']': "[a-c]" gives one range, "[a-]" the single
          // characters 'a' and '-'.
          if (k + 2 < close && p[k + 1] == '-') {
            t.ranges.emplace_back(p[k], p[k + 2]);
            k += 2;
          } else {
            t.ranges.emplace_back(p[k], p[k]);
          }
        }
        i = close;
      }
    } else {
      t.ch = c;
    }
    tokens.push_back(std::move(t));
  }
}

bool InRange(char32_t c, char32_t lo, char32_t hi) {
  // Equal ends demand the same character, so "[a]" doesn't match ä even though "[a-z]" does.
  if (lo == hi) return c == lo;
  if (c < 0x80 && lo < 0x80 && hi < 0x80) return lo <= c && c <= hi;
  // beyond ASCII the range follows the German order ([a-z] holds ä)
  const QString cs = QString::fromUcs4(&c, 1), ls = QString::fromUcs4(&lo, 1), hs = QString::fromUcs4(&hi, 1);
  const QCollator& col = GermanCollator();
  return col.compare(ls, cs) <= 0 && col.compare(cs, hs) <= 0;
}

bool MatchOne(const LikeToken& t, char32_t c) {
  switch (t.kind) {
    case LikeToken::Literal:
      return t.ch == c;
    case LikeToken::AnyOne:
      return true;
    case LikeToken::Digit:
      return c >= '0' && c <= '9';
    case LikeToken::Class: {
      bool in = false;
      for (const auto& [lo, hi] : t.ranges) {
        if (InRange(c, lo, hi)) {
          in = true;
          break;
        }
      }
      // For "[!a]" and 'b', in is false and negate true, so the character matches.
      return in != t.negate;
    }
    case LikeToken::AnyRun:
      break;
  }
  return false;
}

bool MatchLike(const std::vector<LikeToken>& p, const Ucs4& s) {
  // Every token but '*' takes exactly one character, so going back to the
  // last '*' is enough.
  size_t pi = 0, si = 0;
  const size_t pn = p.size(), sn = size_t(s.size());
  size_t starP = SIZE_MAX, starS = 0;
  while (si < sn) {
    if (pi < pn && p[pi].kind == LikeToken::AnyRun) {
      starP = pi++;
      starS = si;
    } else if (pi < pn && MatchOne(p[pi], s[qsizetype(si)])) {
      ++pi;
      ++si;
    } else if (starP != SIZE_MAX) {
      // The last '*' takes one more character and matching resumes behind it. For "a*bc" and
      // "abbc", 'c' fails at the second 'b'; starS goes from 1 to 2, and "bc" then fits the end.
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < pn && p[pi].kind == LikeToken::AnyRun) ++pi;
  // Tokens left over once the text is used up mean no match; an empty pattern matches only empty
  // text.
  return pi == pn;
}

}  // namespace

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // Returning without setting a result makes it NULL.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
  char32_t escape = 0;
  if (argc == 3) {
    const auto* e = sqlite3_value_text(argv[2]);
    Ucs4 esc;
    if (e) FoldedUcs4(e, sqlite3_value_bytes(argv[2]), esc);
    // A null, empty or longer escape ends here. It was folded like the pattern, so the two can be
    // compared.
    if (esc.size() != 1) {
      sqlite3_result_error(ctx, "Das ESCAPE-Zeichen muss ein einzelnes Zeichen sein.", -1);
      return;
    }
    escape = esc[0];
  }
  const auto* pattern = sqlite3_value_text(argv[0]);
  const int patternBytes = sqlite3_value_bytes(argv[0]);
  auto* cached = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
  if (!cached || cached->escape != escape ||
      cached->source != QByteArrayView(reinterpret_cast<const char*>(pattern), patternBytes)) {
    auto* fresh = new LikePattern;
    fresh->source = QByteArray(reinterpret_cast<const char*>(pattern), patternBytes);
    fresh->escape = escape;
    Ucs4 p;
    FoldedUcs4(pattern, patternBytes, p);
    ParseLike(p, escape, fresh->tokens);
    // SQLite now owns fresh and may delete it within this call, so it isn't touched again and the
    // kept pattern is fetched anew.
    sqlite3_set_auxdata(ctx, 0, fresh, [](void* d) { delete static_cast<LikePattern*>(d); });
    cached = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!cached) {  // not kept (pattern not constant): use it once
      std::vector<LikeToken> tokens;
      ParseLike(p, escape, tokens);
      Ucs4 s;
      FoldedUcs4(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), s);
      sqlite3_result_int(ctx, MatchLike(tokens, s) ? 1 : 0);
      return;
    }
  }
  Ucs4 s;
  FoldedUcs4(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), s);
  sqlite3_result_int(ctx, MatchLike(cached->tokens, s) ? 1 : 0);
}

}  // namespace platform::database_detail
