#pragma once
// The HTTP API as a plain function of a request: no sockets, so it can be tested and
// fuzzed directly. The transport (Server) parses HTTP and calls Handle.

#include <cstdint>
#include <functional>
#include <string>

#include "core/RateLimiter.h"

namespace wrs {

class Store;

struct ApiRequest {
  std::string method;         // "GET", "POST", ...
  std::string target;         // path and query, e.g. "/api/assets/unlock?assetId=3"
  std::string authorization;  // the Authorization header, empty when absent
  std::string body;
  std::string peer;  // the client's address; requests without one share one limit
};

struct ApiResponse {
  int status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;
};

struct ApiOptions {
  int minVersion = 0;  // launch answers "outdated" below it
  bool maintenance = false;
  int guestsPerHour = 30;               // guest registrations per client address and hour (429 above); 0: no limit
  std::function<std::int64_t()> clock;  // seconds since the epoch; system clock when empty
};

class Api {
public:
  Api(Store& store, ApiOptions options);
  ApiResponse Handle(const ApiRequest& request);  // never throws

  static constexpr std::size_t kMaxBody = 64 * 1024;

private:
  ApiResponse Route(const ApiRequest& request);
  std::int64_t Now() const;

  Store& store_;
  ApiOptions options_;
  RateLimiter registrations_;
};

}  // namespace wrs
