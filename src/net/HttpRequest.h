#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace wr::net {

struct HttpRequest {
  std::string method;       // "GET" or "POST"; another token is sent as a custom method
  std::string url;          // blanks around it are trimmed before use
  std::string body;         // sent as it stands (UTF-8); a GET sends none
  std::string contentType;  // Content-Type of the body; empty: no such header
};

struct HttpResponse {
  int status = 0;  // the HTTP status, or kNoAnswer when no answer came at all
  std::string body;
};

// The status a request gets when it ends without any HTTP answer (time-out, refused
// connection, no route, failed TLS handshake, connection closed without an answer).
inline constexpr int kNoAnswer = 408;

// 200 and 201 are success; every other status is failure.
inline bool IsSuccess(int status) { return static_cast<std::uint32_t>(status) - 200u < 2u; }

using HttpHeaders = std::map<std::string, std::string>;
using HttpCompletion = std::function<void(const HttpResponse&)>;

}  // namespace wr::net
