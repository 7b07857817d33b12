// Arbitrary text as an http(s) address, read by the HTTP client's address reader. What it
// reads must be plain: a host with no blank, control character, '@' or '%'; a port of 1
// to 65535; a target from '/' with no fragment. And every reader must find the same
// origin in it: the origin and target it found read again give the same parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/HttpUrl.h"

namespace {

bool Plain(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '@' || c == '%' || c == '/' || c == '\\')
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto url = wr::net::ParseHttpUrl(text);
  if (!url) return 0;
  if (url->host.empty() || !Plain(url->host) || !Plain(url->hostHeader)) __builtin_trap();
  const unsigned long port = std::stoul(url->port);
  if (port < 1 || port > 65535 || url->port != std::to_string(port)) __builtin_trap();
  if (url->target.empty() || url->target.front() != '/' || url->target.find('#') != std::string::npos) __builtin_trap();

  const auto again = wr::net::ParseHttpUrl(url->Origin() + url->target);
  if (!again || again->tls != url->tls || again->host != url->host || again->port != url->port ||
      again->hostHeader != url->hostHeader || again->target != url->target)
    __builtin_trap();
  return 0;
}
