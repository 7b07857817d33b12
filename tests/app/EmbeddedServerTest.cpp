#include "app/EmbeddedServer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/TempDir.h"

namespace wr::app {
namespace {

TEST(EmbeddedServerAnnounce, NeedsBothLinesInAnyOrder) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
    bool ready;
    int port;
    const char* ca;
  };
  const Case cases[] = {
      {"ca then port", {"ca: /tmp/x/ca.pem", "listening on 127.0.0.1:4443"}, true, 4443, "/tmp/x/ca.pem"},
      {"port then ca", {"listening on 127.0.0.1:1\r\n", "ca: /c.pem\n"}, true, 1, "/c.pem"},
      {"other lines between", {"starting", "ca: /c.pem", "words: 5000", "listening on 127.0.0.1:9"}, true, 9, "/c.pem"},
      {"port only", {"listening on 127.0.0.1:9"}, false, 9, ""},
      {"not loopback", {"ca: /c.pem", "listening on 0.0.0.0:9"}, false, 0, "/c.pem"},
      {"port out of range", {"ca: /c.pem", "listening on 127.0.0.1:70000"}, false, 0, "/c.pem"},
      {"port with junk", {"ca: /c.pem", "listening on 127.0.0.1:9x"}, false, 0, "/c.pem"},
  };
  for (const Case& c : cases) {
    EmbeddedServer server;
    bool ready = false;
    // Only the last call's answer is kept, so Announce has to remember earlier lines: in "port
    // then ca" the second line completes the pair.
    for (auto& line : c.lines) ready = server.Announce(line);
    EXPECT_EQ(ready, c.ready) << c.label;
    EXPECT_EQ(server.port(), c.port) << c.label;
    EXPECT_EQ(server.caFile(), c.ca) << c.label;
  }
  EmbeddedServer s;
  s.Announce("ca: /c.pem");
  s.Announce("listening on 127.0.0.1:8443");
  EXPECT_EQ(s.baseAddress(), "https://127.0.0.1:8443/");
  EXPECT_EQ(s.host(), "127.0.0.1:8443");
}

// A program that never announces, one that ends at once, one that does not exist: each
// start fails with a reason and leaves no child behind.
TEST(EmbeddedServerStart, FailuresLeaveNoChild) {
  testing::TempDir dir("wr-embedded");
  struct Case {
    const char* label;
    const char* binary;
    const char* reason;
  };
  const Case cases[] = {
      {"never announces", WR_SILENT_SERVER_BIN, "did not announce"},
      {"ends at once", "/bin/true", "ended before"},
      {"missing program", "/nonexistent/wordrace-server", "cannot start"},
  };
  for (const Case& c : cases) {
    EmbeddedServer server;
    EmbeddedServer::Options options;
    options.binary = c.binary;
    options.dataDir = dir.path() / "server";
    // Bounds the wait for the program that stays silent.
    options.startTimeout = std::chrono::milliseconds(300);
    EXPECT_FALSE(server.Start(options)) << c.label;
    EXPECT_NE(server.error().find(c.reason), std::string::npos) << c.label << ": " << server.error();
    EXPECT_FALSE(server.running()) << c.label;
  }
}

// A server that ends on its own is seen to have ended, and starts again on its port with
// the CA it had, so that a game's addresses stay right.
TEST(EmbeddedServerStart, AKilledServerIsSeenAndStartsAgainOnItsPort) {
  testing::TempDir dir("wr-embedded");
  EmbeddedServer server;
  EmbeddedServer::Options options;
  options.binary = WR_SERVER_BIN;
  options.dataDir = dir.path() / "server";
  ASSERT_TRUE(server.Start(options)) << server.error();
  EXPECT_FALSE(server.Exited());
  const int port = server.port();
  const std::string ca = server.caFile();
  kill(server.pid(), SIGKILL);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server.Exited() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(server.running());
  options.port = port;
  ASSERT_TRUE(server.Start(options)) << server.error();
  EXPECT_EQ(server.port(), port);
  EXPECT_EQ(server.caFile(), ca);
}

}  // namespace
}  // namespace wr::app
