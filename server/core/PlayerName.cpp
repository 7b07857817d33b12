/*
 * Decides whether a UTF-8 name may be used, in one pass that stops at the first bad code point.
 * Refused bars characters that break lines or reorder text, and Visible makes sure something can
 * be seen.
 */
#include "core/PlayerName.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace wrs {

namespace {

bool Refused(UChar32 c) {
  const auto type = u_charType(c);
  return type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR ||
         u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL);
}

// A letter or number that shows: default-ignorable ones (U+3164 HANGUL FILLER) do not.
bool Visible(UChar32 c) {
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0 &&
         !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

}  // namespace

bool IsValidPlayerName(std::string_view utf8) {
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  std::size_t count = 0;
  bool visible = false;
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT advances i past the whole sequence and sets c negative on ill-formed UTF-8. The
    // limit therefore counts code points, not bytes: a two-byte "é" counts once.
    U8_NEXT(s, i, length, c);
    if (c < 0 || Refused(c) || ++count > kMaxPlayerName) return false;
    visible = visible || Visible(c);
  }
  // Still false for an empty name or one made only of blanks or punctuation.
  return visible;
}

}  // namespace wrs
