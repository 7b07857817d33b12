#pragma once
// The reader of HTTP answers: Beast's response parser with our bounds. Only
// HttpConnection.cpp (and the fuzz target of answers) include it: Beast is heavy to compile.

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <string_view>

namespace wr::net {

using HttpAnswerParser = boost::beast::http::response_parser<boost::beast::http::string_body>;

// An answer whose body is larger than this is refused as if none came.
constexpr std::size_t kMaxAnswerBodyBytes = 16u << 20;
// The status line and headers together.
constexpr std::size_t kMaxAnswerHeaderBytes = 64 * 1024;

// Bounds `parser` for the answer to a `method` request: the answer to HEAD has no body,
// whatever its headers say.
void LimitAnswerParser(HttpAnswerParser& parser, std::string_view method);

}  // namespace wr::net
