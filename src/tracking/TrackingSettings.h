#pragma once
// The push and analytics services' identifiers and keys. The defaults reach no real
// account; the secret key has none.

#include <string>

namespace wr::tracking {

struct TrackingSettings {
  std::string pushAppId = "wordrace-desktop";
  std::string analyticsGameKey = "000000000000000000000000000000a1";  // 32 lowercase hexadecimal digits
  std::string analyticsSecretKey;  // 40 lowercase hexadecimal digits; never written anywhere
};

}  // namespace wr::tracking
