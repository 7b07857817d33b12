#include "net/HttpUrl.h"

#include <algorithm>
#include <cctype>

namespace wr::net {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  const char* blanks = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }

bool IsHostChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '-' || c == '.' || c == '_' || u >= 0x80;  // names in UTF-8 pass through
}

bool IsV6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

// The port text, 1 to 65535 in decimal, written without leading zeros (so that "h:0443"
// and "h:443" are one origin); nothing when it is not one.
std::optional<std::string> ReadPort(std::string_view p) {
  if (p.empty() || p.size() > 5 || !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const long n = std::stol(std::string(p));
  if (n < 1 || n > 65535) return std::nullopt;
  return std::to_string(n);
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view address) {
  std::string_view s = TrimBlanks(address);
  HttpUrl url;
  if (StartsWithNoCase(s, "https://")) {
    url.tls = true;
    s.remove_prefix(8);
  } else if (StartsWithNoCase(s, "http://")) {
    s.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  if (std::any_of(s.begin(), s.end(), IsControlOrBlank)) return std::nullopt;

  const auto authorityEnd = s.find_first_of("/?#");
  const std::string_view authority = s.substr(0, authorityEnd);
  std::string_view rest = authorityEnd == std::string_view::npos ? std::string_view{} : s.substr(authorityEnd);

  std::string_view host, port;
  bool bracketed = false;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    bracketed = true;
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return std::nullopt;
    if (!after.empty()) port = after.substr(1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsV6Char)) return std::nullopt;
  } else {
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return std::nullopt;
  }
  // An empty port ("host:") is the default one.
  const std::string defaultPort = url.tls ? "443" : "80";
  if (port.empty()) {
    url.port = defaultPort;
  } else if (auto read = ReadPort(port)) {
    url.port = std::move(*read);
  } else {
    return std::nullopt;
  }
  url.host = std::string(host);
  const std::string shownHost = bracketed ? "[" + url.host + "]" : url.host;
  url.hostHeader = url.port == defaultPort ? shownHost : shownHost + ":" + url.port;

  rest = rest.substr(0, rest.find('#'));
  url.target = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
  return url;
}

}  // namespace wr::net
