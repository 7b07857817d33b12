#include "platform/JsonReader.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/JsonScan.h"

namespace wr::platform {

namespace {

using json_scan::IsBlank;
using json_scan::IsDigit;
using json_scan::kStringPlain;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Overflow to infinity fails; underflow to zero is fine. Read in the C locale, whatever
// the process's is.
bool FitsDouble(const char* begin, const char* end) {
  double value = 0;
  if (std::from_chars(begin, end, value).ec == std::errc()) return true;
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return std::isfinite(strtod_l(std::string(begin, end).c_str(), nullptr, c));
}

// The checks of one pass over a text that ends in NUL padding. The padding stops every
// loop: a NUL is accepted nowhere but after the root value, where it ends the text (as
// it does for the tree reader). Each check returns false at the first fault and otherwise
// leaves `p` just past what it read.
class Scanner {
public:
  explicit Scanner(const char* text) : p(text) {}

  const char* p;

  void SkipBlanks() {
    while (IsBlank(*p)) ++p;
  }

  bool String() {
    ++p;  // the opening quote
    for (;;) {
      // Eight plain bytes at a time, then byte by byte; the padding stops both.
      for (std::uint64_t word; std::memcpy(&word, p, sizeof word), json_scan::StringStops(word) == 0;) p += 8;
      while (kStringPlain[static_cast<unsigned char>(*p)]) ++p;
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"') {
        ++p;
        return true;
      }
      if (c == '\\') {
        if (!Escape()) return false;
      } else if (c < 0x80 || !Utf8Sequence()) {
        return false;  // a control character (or the end), or broken UTF-8
      }
    }
  }

  bool Number() {
    const char* start = p;
    if (*p == '-') ++p;
    if (*p == '0') {
      ++p;
    } else if (IsDigit(*p)) {
      while (IsDigit(*p)) ++p;
    } else {
      return false;
    }
    bool integer = true;
    if (*p == '.') {
      integer = false;
      ++p;
      if (!IsDigit(*p)) return false;
      while (IsDigit(*p)) ++p;
    }
    if (*p == 'e' || *p == 'E') {
      integer = false;
      ++p;
      if (*p == '+' || *p == '-') ++p;
      if (!IsDigit(*p)) return false;
      while (IsDigit(*p)) ++p;
    }
    // A number that overflows a double is refused, as the tree reader refuses it; an
    // integer of up to 300 digits cannot.
    if (integer && p - start <= 300) return true;
    return FitsDouble(start, p);
  }

  bool Literal(std::string_view word) {
    for (char c : word)
      if (*p++ != c) return false;
    return true;
  }

private:
  bool Hex4(unsigned& code) {
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = HexValue(p[i]);
      if (h < 0) return false;  // also at the padding
      code = code * 16 + static_cast<unsigned>(h);
    }
    p += 4;
    return true;
  }

  bool Escape() {
    const char e = p[1];
    p += 2;
    switch (e) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't': return true;
      case 'u': break;
      default: return false;
    }
    unsigned code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code < 0xD800 || code > 0xDBFF) return true;
    // A high surrogate must be followed by an escaped low one.
    if (p[0] != '\\' || p[1] != 'u') return false;
    p += 2;
    return Hex4(code) && code >= 0xDC00 && code <= 0xDFFF;
  }

  // One well-formed UTF-8 sequence of two to four bytes (RFC 3629): no overlong forms,
  // no surrogates, nothing above U+10FFFF. The padding is no continuation byte.
  bool Utf8Sequence() {
    auto at = [&](int i) { return static_cast<unsigned char>(p[i]); };
    auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = at(0);
    int len = 0;
    if (in(b0, 0xC2, 0xDF)) {
      len = in(at(1), 0x80, 0xBF) ? 2 : 0;
    } else if (b0 == 0xE0) {
      len = in(at(1), 0xA0, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    } else if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) {
      len = in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    } else if (b0 == 0xED) {
      len = in(at(1), 0x80, 0x9F) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    } else if (b0 == 0xF0) {
      len = in(at(1), 0x90, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    } else if (in(b0, 0xF1, 0xF3)) {
      len = in(at(1), 0x80, 0xBF) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    } else if (b0 == 0xF4) {
      len = in(at(1), 0x80, 0x8F) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    p += len;
    return len != 0;
  }
};

// The closing bracket of the array at `p` when it is a row of one-digit numbers written
// without blanks ("[2,1,0,0,2]"), else null. The padding is no digit: it ends the scan.
const char* DigitRowEnd(const char* p) {
  for (++p;; p += 2) {
    if (!IsDigit(p[0])) return nullptr;
    if (p[1] == ']') return p + 1;
    if (p[1] != ',') return nullptr;
  }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<JsonView> JsonReader::Parse(std::string_view text) {
  containers_.clear();
  // Offsets are 32-bit; a JSON text of 4 GiB is not a match event.
  if (text.size() >= UINT32_MAX - kPadding) return std::nullopt;
  buffer_.assign(text);
  buffer_.append(kPadding, '\0');
  size_ = static_cast<std::uint32_t>(text.size());
  std::uint32_t root = text.substr(0, 3) == kByteOrderMark ? 3 : 0;  // a byte-order mark is skipped
  if (!Validate(root)) return std::nullopt;
  while (IsBlank(buffer_[root])) ++root;
  return JsonView(buffer_.data(), containers_.data(), root, 0);
}

bool JsonReader::Validate(std::uint32_t start) {
  const char* text = buffer_.data();
  Scanner in(text + start);

  // Open containers: their index in containers_ and whether each is an object.
  std::uint32_t open[kMaxJsonDepth];
  bool isObject[kMaxJsonDepth];
  int depth = 0;

  enum class Next { Value, Key, AfterValue };
  Next next = Next::Value;
  for (;;) {
    in.SkipBlanks();
    if (next == Next::Key) {
      if (*in.p != '"' || !in.String()) return false;
      in.SkipBlanks();
      if (*in.p != ':') return false;
      ++in.p;
      next = Next::Value;
      continue;
    }
    if (next == Next::Value) {
      const char c = *in.p;
      if (c == '[' && depth < kMaxJsonDepth) {
        if (const char* end = DigitRowEnd(in.p)) {  // a row of codes: checked and marked in one step
          const auto index = static_cast<std::uint32_t>(containers_.size());
          containers_.push_back({static_cast<std::uint32_t>(end - text), index + 1, true});
          in.p = end + 1;
          next = Next::AfterValue;
          continue;
        }
      }
      if (c == '{' || c == '[') {
        if (depth == kMaxJsonDepth) return false;
        open[depth] = static_cast<std::uint32_t>(containers_.size());
        isObject[depth] = c == '{';
        ++depth;
        containers_.push_back({0, 0});
        ++in.p;
        in.SkipBlanks();
        const bool empty = *in.p == (c == '{' ? '}' : ']');
        next = empty ? Next::AfterValue : c == '{' ? Next::Key : Next::Value;
        continue;
      }
      if (IsDigit(c) && !json_scan::IsNumberChar(in.p[1])) {  // a one-digit number, as in a row of codes
        ++in.p;
        next = Next::AfterValue;
        continue;
      }
      bool ok = false;
      if (c == '"')
        ok = in.String();
      else if (c == 't')
        ok = in.Literal("true");
      else if (c == 'f')
        ok = in.Literal("false");
      else if (c == 'n')
        ok = in.Literal("null");
      else if (c == '-' || IsDigit(c))
        ok = in.Number();
      if (!ok) return false;
      next = Next::AfterValue;
      continue;
    }
    // After a value, or right after the opening bracket of an empty container.
    if (depth == 0) return *in.p == '\0' && in.p - text <= size_;
    const char c = *in.p;
    if (c == ',') {
      ++in.p;
      next = isObject[depth - 1] ? Next::Key : Next::Value;
      continue;
    }
    if (c != (isObject[depth - 1] ? '}' : ']')) return false;
    const auto end = static_cast<std::uint32_t>(in.p - text);
    containers_[open[depth - 1]] = {end, static_cast<std::uint32_t>(containers_.size())};
    --depth;
    ++in.p;
  }
}

}  // namespace wr::platform
