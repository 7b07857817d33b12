/*
 * Reads values straight out of checked JSON text by rescanning its characters, so no tree is
 * built. Lookup and counting walk an object from name to colon to value, and End() jumps over a
 * nested array or object through the container table instead of reading its contents. The
 * container index has to travel with the text offset: each step passes on the index that End()
 * gave for the value before. Syntax is not tested again, so the loops depend on the reader's check
 * and the NUL padding.
 */
#include "platform/JsonView.h"

#include <charconv>

#include "platform/JsonReader.h"
#include "platform/JsonScan.h"

namespace wr::platform {

namespace {

using json_scan::IsBlank;
using json_scan::IsDigit;
using json_scan::StringEnd;

// Takes a hex digit in either case and tests nothing. Setting bit 0x20 folds upper case to lower:
// 'F' becomes 'f', giving 5 + 10 = 15.
int HexValue(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// Writes one code point as one to four UTF-8 bytes, the lead byte's high bits telling the length:
// 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

unsigned Hex4(const char* p) {
  unsigned code = 0;
  for (int i = 0; i < 4; ++i) code = code * 16 + static_cast<unsigned>(HexValue(p[i]));
  return code;
}

// The content of a well-formed string with its escapes decoded.
void Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    // Steps onto the character after the backslash; a well-formed string never ends in a lone
    // backslash, so this stays inside.
    const char e = raw[++i];
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        unsigned code = Hex4(raw.data() + i + 1);
        i += 4;
        if (code >= 0xD800 && code <= 0xDBFF) {  // a pair: "\uD83D\uDE00"
          // i now rests on the high half's last digit, and the next backslash and 'u' put the low
          // digits at i + 3. For the pair shown, 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          const unsigned low = Hex4(raw.data() + i + 3);
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
        AppendUtf8(out, code);
        break;
      }
      default: out += e; break;  // '"', '\\' and '/'
    }
  }
}

}  // namespace

std::optional<JsonView> JsonView::Find(std::string_view key) const {
  std::optional<JsonView> found;
  FindMembers(&key, &found, 1);
  return found;
}

void JsonView::FindMembers(const std::string_view* keys, std::optional<JsonView>* found, std::size_t n) const {
  // Clears the results first, so a non-object or an absent key leaves nullopt.
  for (std::size_t i = 0; i < n; ++i) found[i].reset();
  if (kind() != Kind::Object) return;
  const char* text = text_;
  std::string scratch;
  JsonView member = EntryAt(at_ + 1, container_ + 1);
  // In an empty object the first entry lands on '}', so the loop does not start.
  while (text[member.at_] == '"') {
    const char* name = text + member.at_ + 1;
    bool escaped = false;
    const char* nameEnd = StringEnd(name, escaped);
    std::string_view raw(name, static_cast<std::size_t>(nameEnd - name));
    if (escaped) {
      Unescape(raw, scratch);
      raw = scratch;
    }
    const char* colon = SkipBlanks(nameEnd + 1);  // the check saw the colon here
    const JsonView value = EntryAt(static_cast<std::uint32_t>(colon + 1 - text), member.container_);
    for (std::size_t i = 0; i < n; ++i)
      if (raw == keys[i]) found[i] = value;  // a later repeat replaces it
    std::uint32_t next = 0;
    const char* after = SkipBlanks(text + value.End(next));
    if (*after != ',') break;
    member = EntryAt(static_cast<std::uint32_t>(after + 1 - text), next);
  }
}

std::size_t JsonView::size() const {
  std::size_t n = 0;
  if (kind() == Kind::Array) {
    for (auto it = begin(), e = end(); it != e; ++it) ++n;
    return n;
  }
  if (kind() != Kind::Object) return 0;
  const char* text = text_;
  JsonView member = EntryAt(at_ + 1, container_ + 1);
  while (text[member.at_] == '"') {
    ++n;
    bool escaped = false;
    const char* colon = SkipBlanks(StringEnd(text + member.at_ + 1, escaped) + 1);
    const JsonView value = EntryAt(static_cast<std::uint32_t>(colon + 1 - text), member.container_);
    std::uint32_t next = 0;
    const char* after = SkipBlanks(text + value.End(next));
    if (*after != ',') break;
    member = EntryAt(static_cast<std::uint32_t>(after + 1 - text), next);
  }
  return n;
}

std::string_view JsonView::NumberToken() const {
  std::uint32_t next = 0;
  return std::string_view(text_ + at_, End(next) - at_);
}

// Takes the digits without their sign. from_chars fails past 64 unsigned bits, and the limit test
// then cuts to the signed range: 9223372036854775808 converts when negative and is refused when
// positive.
std::optional<std::int64_t> JsonView::LongInteger(const char* digits, const char* end, bool negative) {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;  // |INT64_MIN|
  std::uint64_t magnitude = 0;
  if (std::from_chars(digits, end, magnitude).ec != std::errc() || magnitude > kLimit) return std::nullopt;
  // 2^63 is picked out because negating its signed cast would overflow.
  if (negative) return magnitude == kLimit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  if (magnitude == kLimit) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::string_view JsonView::StringContent(std::string& scratch) const {
  const char* content = text_ + at_ + 1;
  bool escaped = false;
  const std::string_view raw(content, static_cast<std::size_t>(StringEnd(content, escaped) - content));
  if (!escaped) return raw;
  Unescape(raw, scratch);
  return scratch;
}

}  // namespace wr::platform
