#pragma once
// Random tokens and their hashes. Tokens are handed out once and only their SHA-256
// hash is stored.

#include <string>
#include <string_view>

namespace wrs::crypto {

std::string RandomBytes(std::size_t n);         // from the OpenSSL CSPRNG; throws on failure
std::string Base64Url(std::string_view bytes);  // RFC 4648 section 5, no padding
std::string Sha256(std::string_view data);      // 32 raw bytes
std::string Hex(std::string_view bytes);        // lowercase
std::string NewToken();                         // 32 random bytes, URL-safe text
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace wrs::crypto
