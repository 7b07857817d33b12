#pragma once
// Character classes shared by the JSON reader's check and its views.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace wr::platform::json_scan {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsNumberChar(char c) { return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Bytes that a string may hold as they are: printable ASCII but the quote and the backslash.
inline constexpr std::array<bool, 256> kStringPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

static_assert(std::endian::native == std::endian::little, "the eight-byte scans read the first byte lowest");

// Eight bytes at a time: the high bit set in the lowest byte of `word` that equals `c`
// (and maybe in bytes above it; only the lowest is used).
constexpr std::uint64_t BytesEqual(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ (0x0101010101010101ull * static_cast<unsigned char>(c));
  return (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
}

// The lowest byte of `word` that a string may not hold as it stands: a quote, a
// backslash, a control character or a byte of a multi-byte letter. 0 when there is none.
constexpr std::uint64_t StringStops(std::uint64_t word) {
  const std::uint64_t control = (word - 0x2020202020202020ull) & ~word & 0x8080808080808080ull;
  return BytesEqual(word, '"') | BytesEqual(word, '\\') | control | (word & 0x8080808080808080ull);
}

// The closing quote of a checked string whose content starts at `p`; `escaped` tells
// whether the content holds any escape. Reads up to seven bytes past the quote, which
// the reader's padding holds.
inline const char* StringEnd(const char* p, bool& escaped) {
  escaped = false;
  for (;;) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t hits = BytesEqual(word, '"') | BytesEqual(word, '\\');
    if (hits == 0) {
      p += 8;
      continue;
    }
    p += __builtin_ctzll(hits) / 8;  // the first of them (bytes are in little-endian order)
    if (*p == '"') return p;
    escaped = true;
    p += 2;  // a backslash and the character it escapes (a "\u" escape's digits follow)
  }
}
inline const char* StringEnd(const char* p) {
  bool escaped = false;
  return StringEnd(p, escaped);
}

}  // namespace wr::platform::json_scan
