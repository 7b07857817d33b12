// Arbitrary requests straight into the API router (no sockets): method, target,
// authorization and body come from the input. Also the text helpers the transport uses.
//
// Input layout: byte 0 picks the method; then the target up to '\n'; then one byte that
// picks the authorization (none, a valid token, or the next line as given); the rest is
// the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Api.h"
#include "core/HttpUtil.h"
#include "core/PlayerName.h"
#include "core/Store.h"

namespace {

struct World {
  wrs::Store store{":memory:"};
  wrs::Api api{store, {}};
  std::string token = store.RegisterGuest().token;
};

std::string_view TakeLine(std::string_view& in) {
  auto nl = in.find('\n');
  std::string_view line = in.substr(0, nl);
  in = nl == std::string_view::npos ? std::string_view{} : in.substr(nl + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (size == 0) return 0;
  static const char* const kMethods[] = {"GET", "POST", "PUT", "DELETE", "HEAD", ""};
  std::string_view in(reinterpret_cast<const char*>(data), size);
  wrs::ApiRequest req;
  req.method = kMethods[static_cast<unsigned char>(in[0]) % 6];
  in.remove_prefix(1);
  req.target = std::string(TakeLine(in));
  if (!in.empty()) {
    unsigned char pick = static_cast<unsigned char>(in[0]);
    in.remove_prefix(1);
    if (pick % 3 == 1)
      req.authorization = "Bearer " + world.token;
    else if (pick % 3 == 2)
      req.authorization = std::string(TakeLine(in));
  }
  req.body = std::string(in);

  wrs::ApiResponse res = world.api.Handle(req);
  if (res.status < 200 || res.status > 599) __builtin_trap();
  if (res.status == 500) __builtin_trap();  // a request never breaks the store

  // The helpers on the same bytes.
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  (void)wrs::http::PercentDecode(raw, true);
  (void)wrs::IsValidPlayerName(raw);
  (void)wrs::http::Param(raw, "access_token");
  (void)wrs::http::BearerToken(raw);
  (void)wrs::http::HtmlEscape(raw);
  return 0;
}
