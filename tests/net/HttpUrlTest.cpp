#include "net/HttpUrl.h"

#include <gtest/gtest.h>

namespace {

using wr::net::ParseHttpUrl;

TEST(HttpUrl, ReadsOriginAndTarget) {
  struct Case {
    const char* address;
    bool tls;
    const char* host;
    const char* port;
    const char* hostHeader;
    const char* target;
  };
  const Case cases[] = {
      {"https://game.example/api/launch", true, "game.example", "443", "game.example", "/api/launch"},
      {" https://127.0.0.1:8443/api/users/u%2D1 \n", true, "127.0.0.1", "8443", "127.0.0.1:8443", "/api/users/u%2D1"},
      {"HTTP://LocalHost:80/x", false, "LocalHost", "80", "LocalHost", "/x"},
      {"https://[::1]:9000/a?b=c#frag", true, "::1", "9000", "[::1]:9000", "/a?b=c"},
      {"https://[::1]", true, "::1", "443", "[::1]", "/"},
      {"https://h?assetId=3", true, "h", "443", "h", "/?assetId=3"},
      {"http://h:/", false, "h", "80", "h", "/"},
      {"https://h:0443/", true, "h", "443", "h", "/"},  // one origin with https://h/
      {"https://h:08443/", true, "h", "8443", "h:8443", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const auto url = ParseHttpUrl(c.address);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->tls, c.tls);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->hostHeader, c.hostHeader);
    EXPECT_EQ(url->target, c.target);
  }
}

// Every reader of an address must find the same host in it: what could be read two ways
// is refused.
TEST(HttpUrl, RefusesWhatIsNotAPlainHttpAddress) {
  for (const char* address : {"", "game.example/", "ftp://h/", "https://", "https:///x", "https://:443/",
                              "https://user@h/", "https://h:1@evil/", "https://h%2e/", "https://h x/", "https://h\t/",
                              "https://h:0/", "https://h:65536/", "https://h:8o/", "https://[::1/", "https://[::1]x/",
                              "https://[h]/", "https://h\\@evil/"}) {
    EXPECT_FALSE(ParseHttpUrl(address)) << address;
  }
}

}  // namespace
