// Deep-link addresses come from outside the process: any text must yield either no code
// or a code that is clean UTF-8 text without control characters (it goes into JSON).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/LoginDeepLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  auto code = wr::net::LoginDeepLink::CodeFromLink(url);
  if (!code) return 0;
  if (code->empty()) std::abort();
  for (unsigned char c : *code)
    if (c < 0x20 || c == 0x7F) std::abort();
  // Throws (and so aborts the run) on text that is not valid UTF-8.
  (void)nlohmann::json{{"authCode", *code}}.dump();
  return 0;
}
