#pragma once
// An http or https address as the HTTP client reads it: the origin it connects to and the
// request target it sends. Only plain addresses are read: a user name or password, a
// percent sign, a blank or a control character in the host, or a port that is not a
// number are refused, so that every reader of an address finds the same host in it.

#include <optional>
#include <string>
#include <string_view>

namespace wr::net {

struct HttpUrl {
  bool tls = false;        // https
  std::string host;        // a name, an IPv4 address, or an IPv6 address without brackets
  std::string port;        // decimal; 443 or 80 when the address gives none
  std::string hostHeader;  // the Host header: the host as written, with the port unless the default
  std::string target;      // path and query as written, "/" when empty; the fragment is dropped

  // Where a connection goes: connections to one origin serve each other's requests.
  std::string Origin() const { return (tls ? "https://" : "http://") + hostHeader; }
};

// Blanks around the address are ignored.
std::optional<HttpUrl> ParseHttpUrl(std::string_view address);

}  // namespace wr::net
