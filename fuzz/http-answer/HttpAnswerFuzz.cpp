// Arbitrary bytes as a server's answer, read by the HTTP client's answer parser the way a
// connection reads them: in pieces as they come off the socket, then the end of the stream.
//
// Input layout: byte 0 picks the request method (bit 0: HEAD, else GET) and the size of
// the pieces (the other bits, 1 to 128 bytes); the rest is the answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/HttpAnswerParser.h"

namespace {

namespace http = boost::beast::http;

// Puts `pending` into the parser as far as it goes; what it has not taken yet stays.
bool Put(wr::net::HttpAnswerParser& parser, std::string& pending) {
  while (!pending.empty() && !parser.is_done()) {
    boost::beast::error_code ec;
    const std::size_t used = parser.put(boost::asio::buffer(pending), ec);
    pending.erase(0, used);
    if (ec == http::error::need_more) return true;
    if (ec) return false;
    if (used == 0) return true;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool head = (data[0] & 1) != 0;
  const std::size_t piece = (data[0] >> 1) + 1u;
  std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);

  wr::net::HttpAnswerParser parser;
  wr::net::LimitAnswerParser(parser, head ? "HEAD" : "GET");
  std::string pending;
  bool ok = true;
  while (ok && !answer.empty() && !parser.is_done()) {
    const std::size_t n = std::min(piece, answer.size());
    pending.append(answer.substr(0, n));
    answer.remove_prefix(n);
    ok = Put(parser, pending);
  }
  // The end of the stream, as a read that meets it passes it on: an answer cut short, or
  // one whose body runs to the close; with no byte at all there is no answer.
  if (ok && !parser.is_done() && parser.got_some()) {
    boost::beast::error_code ec;
    parser.put_eof(ec);
    ok = !ec;
  }
  if (!ok || !parser.is_done()) return 0;

  const auto& message = parser.get();
  if (message.body().size() > wr::net::kMaxAnswerBodyBytes) __builtin_trap();
  if (head && !message.body().empty()) __builtin_trap();  // a HEAD answer carries no body
  if (message.result_int() > 999) __builtin_trap();
  (void)message.keep_alive();
  return 0;
}
