#pragma once
#include <cstdint>
#include <string>

namespace wr::net {

// The friend code: a signed 64-bit tag written in base 36 with the digits 0-9 and A-Z,
// most significant first, "0" for zero, a leading "-" for negative values.
std::string FriendCode(std::int64_t tag);

}  // namespace wr::net
