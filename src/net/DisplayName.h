#pragma once

#include <string_view>

namespace wr::net {

// Whether a display name may be sent to the server: valid UTF-8, no bidirectional
// control (which would reorder the text around the name wherever it is shown), and at
// least one visible letter or digit, so that no name reads as blank.
bool DisplayNameAllowed(std::string_view name);

}  // namespace wr::net
