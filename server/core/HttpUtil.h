#pragma once
// Small pieces of HTTP text handling shared by the API and the WebSocket upgrade.

#include <optional>
#include <string>
#include <string_view>

namespace wrs::http {

// Undoes %XX escapes; with plusIsSpace ('+' as blank, form encoding). nullopt on a broken escape.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace = false);

// "/a/b?x=1" -> path "/a/b", query "x=1".
struct Target {
  std::string_view path;
  std::string_view query;
};
Target SplitTarget(std::string_view target);

// The decoded value of the first `name` in a query or form body.
std::optional<std::string> Param(std::string_view query, std::string_view name, bool plusIsSpace = false);

// The token of an "Authorization: Bearer TOKEN" value (scheme compared without case).
std::optional<std::string> BearerToken(std::string_view authorization);

std::string HtmlEscape(std::string_view text);

}  // namespace wrs::http
