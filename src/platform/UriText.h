#pragma once
// RFC 3986 percent-encoding of address parts.

#include <string>
#include <string_view>

namespace wr::platform {

// Letters and digits stay, as do the characters in `keep` (the other unreserved ones by
// default); every other byte becomes %XX with capital hex digits.
std::string PercentEncode(std::string_view text, std::string_view keep = "-._~");

// Undoes %XX escapes; a "%" without two hex digits stays as it is, and "+" is not a space
// (this is URI data, not a form).
std::string PercentDecode(std::string_view text);

}  // namespace wr::platform
