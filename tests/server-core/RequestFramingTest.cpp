// Request framing on the TLS port, over a raw TLS socket: a body whose length the server
// cannot be sure of is refused and the connection closed, so that its bytes are never read
// as a request of their own (RFC 9112, section 6.1).
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace wrs::test {
namespace {

using namespace std::chrono_literals;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(RequestFraming, ATransferEncodingThatDoesNotEndInChunkedIsRefusedAndCloses) {
  LiveServer live;
  const std::string token = live.Client().Register();
  // What a smuggler hides in the body: a request of the player's.
  const std::string hidden =
      "GET /api/account HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer " + token + "\r\n\r\n";
  struct Case {
    const char* name;
    std::string fields;
  };
  const Case cases[] = {
      {"identity", "Transfer-Encoding: identity\r\n"},
      {"gzip", "Transfer-Encoding: gzip\r\n"},
      {"chunked, then identity", "Transfer-Encoding: chunked, identity\r\n"},
      {"identity with a length", "Transfer-Encoding: identity\r\nContent-Length: " + std::to_string(hidden.size()) +
                                     "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawTls tls(live.server->Port(), live.tls.caFile);
    ASSERT_TRUE(tls.ok());
    ASSERT_TRUE(tls.Write("POST /api/launch HTTP/1.1\r\nHost: localhost\r\n" + c.fields + "\r\n" + hidden));
    bool closed = false;
    const std::string answer = tls.ReadUntilClosed(5s, &closed);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 ")) << answer;
    EXPECT_EQ(Count(answer, "HTTP/1.1 "), 1) << "the hidden request got no answer of its own\n" << answer;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos) << answer;
    EXPECT_TRUE(closed);
  }

  // A chunked body (chunked last) is read as the body, and the connection stays open.
  RawTls tls(live.server->Port(), live.tls.caFile);
  ASSERT_TRUE(tls.ok());
  const std::string body = R"({"version":1})";
  char size[16];
  std::snprintf(size, sizeof size, "%zx", body.size());
  ASSERT_TRUE(tls.Write("POST /api/launch HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n" +
                        std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n"));
  bool closed = false;
  const std::string answer = tls.ReadUntilClosed(1s, &closed);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 ")) << answer;
  EXPECT_FALSE(closed);
}

}  // namespace
}  // namespace wrs::test
