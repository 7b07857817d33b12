#pragma once
// The rule for display names, which other players see in matches and on leaderboards.

#include <cstddef>
#include <string_view>

namespace wrs {

inline constexpr std::size_t kMaxPlayerName = 24;  // code points

// Well-formed UTF-8 of 1 to kMaxPlayerName code points; no control characters, line or
// paragraph separators, nor bidirectional controls (which could reorder the text around
// the name); and at least one visible letter or digit, so a name is never blank or made
// of invisible characters alone.
bool IsValidPlayerName(std::string_view utf8);

}  // namespace wrs
