#include "net/DisplayName.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace wr::net {

namespace {

// A letter or number that draws something: not one of the default-ignorable code points
// (such as U+3164, a letter that renders as nothing).
bool Visible(UChar32 c) {
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0 &&
         !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

}  // namespace

bool DisplayNameAllowed(std::string_view name) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  if (static_cast<std::size_t>(length) != name.size()) return false;
  bool visible = false;
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0 || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL)) return false;
    visible = visible || Visible(c);
  }
  return visible;
}

}  // namespace wr::net
