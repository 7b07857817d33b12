#pragma once

#include <string>
#include <string_view>

namespace wr::platform {

// A new random GUID (version 4, RFC 9562) from the system's CSPRNG, in the 36-character
// lowercase form 8-4-4-4-12, e.g. "3f2b6c1e-9a4d-4e8f-b1c2-0d9e8f7a6b5c".
std::string NewGuid();

// True when `text` has the 36-character lowercase form above (any version).
bool IsGuid(std::string_view text);

}  // namespace wr::platform
