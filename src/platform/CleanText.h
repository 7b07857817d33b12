#pragma once
// Text from outside (a typed name, a code from a link) that may be shown or sent on.

#include <cstddef>
#include <optional>
#include <string_view>

namespace wr::platform {

// The number of code points of `text` when it is well-formed UTF-8 (no overlongs, no
// surrogates) without control characters (C0, DEL, C1, U+2028, U+2029) or bidirectional
// embeddings, overrides and isolates (U+202A..U+202E, U+2066..U+2069), which would turn
// the text around the name on screen; nullopt otherwise.
std::optional<std::size_t> CleanTextLength(std::string_view text);

}  // namespace wr::platform
