// The WebSocket side of the TLS port: the upgrade is refused without a valid token; a
// session gets every text frame in order, writes from many threads arrive whole, an
// oversized message is refused, and OnClosed comes once.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <set>
#include <thread>

#include "TestSupport.h"

namespace wrs::test {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

// A blocking WebSocket client that trusts only the server's CA and checks the host name.
class WsClient {
public:
  // `receiveBuffer`: a small socket receive buffer (bytes), fixed before connecting.
  WsClient(unsigned short port, const std::filesystem::path& ca, int receiveBuffer = 0)
      : ctx_(ssl::context::tls_client) {
    ctx_.load_verify_file(ca.string());
    ctx_.set_verify_mode(ssl::verify_peer);
    ws_ = std::make_unique<websocket::stream<beast::ssl_stream<tcp::socket>>>(ioc_, ctx_);
    auto& tls = ws_->next_layer();
    SSL_set_tlsext_host_name(tls.native_handle(), "localhost");
    SSL_set1_host(tls.native_handle(), "localhost");
    if (receiveBuffer > 0) {
      beast::get_lowest_layer(*ws_).open(tcp::v4());
      beast::get_lowest_layer(*ws_).set_option(net::socket_base::receive_buffer_size(receiveBuffer));
    }
    beast::get_lowest_layer(*ws_).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    tls.handshake(ssl::stream_base::client);
  }

  // The HTTP status of the upgrade answer (101 when accepted).
  unsigned Upgrade(const std::string& token) {
    websocket::response_type res;
    beast::error_code ec;
    ws_->handshake(res, "localhost", "/websocket/app/websocket?access_token=" + token, ec);
    return res.result_int();
  }

  void Send(const std::string& text) { ws_->write(net::buffer(text)); }

  // The next text message, or empty with `closed` set when the server closed.
  std::string Read(bool* closed = nullptr) {
    beast::flat_buffer b;
    beast::error_code ec;
    ws_->read(b, ec);
    if (closed) *closed = bool(ec);
    return ec ? std::string() : beast::buffers_to_string(b.data());
  }

  websocket::stream<beast::ssl_stream<tcp::socket>>& ws() { return *ws_; }

private:
  net::io_context ioc_;
  ssl::context ctx_;
  std::unique_ptr<websocket::stream<beast::ssl_stream<tcp::socket>>> ws_;
};

struct WebSocketTest : ::testing::Test {
  LiveServer live;
  std::string token = live.Client().Register();
  WsClient Connect() { return WsClient(live.server->Port(), live.tls.caFile); }
};

TEST_F(WebSocketTest, UpgradeNeedsAValidToken) {
  struct Case {
    const char* label;
    std::string token;
    unsigned status;
  };
  const Case cases[] = {
      {"no token", "", 401},
      {"unknown token", "bogus", 401},
      {"percent-encoded bogus", "%ZZ", 401},
  };
  for (const auto& c : cases) EXPECT_EQ(Connect().Upgrade(c.token), c.status) << c.label;
  EXPECT_TRUE(live.match.openedFor.empty());

  // A token with its URL-safe characters escaped is decoded before the lookup.
  std::string escaped;
  for (char ch : token) escaped += ch == '-' ? std::string("%2D") : ch == '_' ? std::string("%5F") : std::string(1, ch);
  WsClient ws = Connect();
  EXPECT_EQ(ws.Upgrade(escaped), 101u);
  ASSERT_TRUE(live.match.WaitFor([&] { return live.match.openedFor.size() == 1; }));
  EXPECT_EQ(live.match.openedFor[0], *live.store->PlayerForToken(token));
}

TEST_F(WebSocketTest, FramesArriveInOrderAndRepliesComeBackWhole) {
  WsClient ws = Connect();
  ASSERT_EQ(ws.Upgrade(token), 101u);
  for (int i = 0; i < 50; ++i) ws.Send("f" + std::to_string(i));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ws.Read(), "echo:f" + std::to_string(i));
  {
    std::lock_guard lock(live.match.mu);
    ASSERT_EQ(live.match.received.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(live.match.received[i], "f" + std::to_string(i));
  }

  ws.Send("burst 32");  // 32 threads call SendText at once
  std::set<std::string> got;
  for (int i = 0; i < 32; ++i) got.insert(ws.Read());
  EXPECT_EQ(got.size(), 32u);
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(got.count("frame " + std::to_string(i))) << i;
}

TEST_F(WebSocketTest, CloseFlushesPendingFramesAndOnClosedComesOnce) {
  WsClient ws = Connect();
  ASSERT_EQ(ws.Upgrade(token), 101u);
  ws.Send("close");
  ws.Send("after the close");
  EXPECT_EQ(ws.Read(), "bye") << "written before the close";
  bool closed = false;
  ws.Read(&closed);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(live.match.WaitFor([&] { return live.match.closed == 1; }));
  std::lock_guard lock(live.match.mu);
  EXPECT_EQ(live.match.received, std::vector<std::string>{"close"})
      << "nothing reaches the session once it asked to close";
}

TEST_F(WebSocketTest, AMessageOverSixtyFourKibIsRefused) {
  WsClient ws = Connect();
  ASSERT_EQ(ws.Upgrade(token), 101u);
  ws.Send(std::string(Server::kMaxMessage, 'a'));
  EXPECT_EQ(ws.Read(), "echo:" + std::string(Server::kMaxMessage, 'a')) << "64 KiB exactly is fine";
  beast::error_code ec;
  ws.ws().write(net::buffer(std::string(Server::kMaxMessage + 1, 'b')), ec);
  bool closed = false;
  ws.Read(&closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ws.ws().reason().code, websocket::close_code::too_big);
  EXPECT_TRUE(live.match.WaitFor([&] { return live.match.closed == 1; }));
  std::lock_guard lock(live.match.mu);
  EXPECT_EQ(live.match.received.size(), 1u) << "the oversized message never reached the session";
}

// Large replies to a client with a small receive window arrive whole and in order; a
// client that never reads while its replies pile up past 4 MiB is dropped (its writes
// then wait on the socket, so this also drives the stream's wait-to-write path).
TEST_F(WebSocketTest, ALateReaderGetsEveryReplyAndOneThatNeverReadsIsDropped) {
  auto message = [](int i) {
    std::string m = "m" + std::to_string(i) + ":";
    for (std::size_t k = 0; m.size() < 60 * 1000; ++k) m += static_cast<char>('a' + (i + k) % 26);
    return m;
  };
  {
    WsClient ws(live.server->Port(), live.tls.caFile, 64 * 1024);
    ASSERT_EQ(ws.Upgrade(token), 101u);
    constexpr int kCount = 40;  // 2.4 MB, under the 4 MiB limit
    for (int i = 0; i < kCount; ++i) ws.Send(message(i));
    ASSERT_TRUE(live.match.WaitFor([&] { return live.match.received.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(ws.Read(), "echo:" + message(i)) << "reply " << i;
  }
  ASSERT_TRUE(live.match.WaitFor([&] { return live.match.closed == 1; }));

  // 12 MB of replies: more than the socket buffers (at most 4 MiB here) and the limit.
  WsClient ws(live.server->Port(), live.tls.caFile, 64 * 1024);
  ASSERT_EQ(ws.Upgrade(token), 101u);
  beast::error_code ec;
  for (int i = 0; i < 200 && !ec; ++i) ws.ws().write(net::buffer(message(i)), ec);
  EXPECT_TRUE(live.match.WaitFor([&] { return live.match.closed == 2; })) << "a peer that stopped reading is dropped";
}

TEST_F(WebSocketTest, ABinaryMessageClosesTheConnection) {
  WsClient ws = Connect();
  ASSERT_EQ(ws.Upgrade(token), 101u);
  ws.ws().binary(true);
  ws.Send("CONNECT\n\n");
  bool closed = false;
  ws.Read(&closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ws.ws().reason().code, websocket::close_code::unknown_data);
  EXPECT_TRUE(live.match.WaitFor([&] { return live.match.closed == 1; }));
}

TEST_F(WebSocketTest, ADroppedClientEndsTheSession) {
  {
    WsClient ws = Connect();
    ASSERT_EQ(ws.Upgrade(token), 101u);
    ws.Send("hello");
    EXPECT_EQ(ws.Read(), "echo:hello");
    beast::get_lowest_layer(ws.ws()).close();  // no close frame, no TLS shutdown
  }
  EXPECT_TRUE(live.match.WaitFor([&] { return live.match.closed == 1; }));
}

TEST_F(WebSocketTest, StoppingTheServerClosesLiveSessionsFirst) {
  WsClient ws = Connect();
  ASSERT_EQ(ws.Upgrade(token), 101u);
  ws.Send("hello");
  EXPECT_EQ(ws.Read(), "echo:hello");
  live.server->Stop();
  std::lock_guard lock(live.match.mu);
  EXPECT_EQ(live.match.closed, 1) << "OnClosed before Stop returns";
}

// At the connection limit, connections that have not authenticated make room for new
// ones; a WebSocket session is never closed for them, and when only sessions are left a
// new connection is refused until one of them ends.
TEST(ConnectionLimit, IdleConnectionsMakeRoomAndSessionsStay) {
  LiveServer live({}, 3);
  const std::string token = live.Client().Register();
  WsClient first(live.server->Port(), live.tls.caFile);
  ASSERT_EQ(first.Upgrade(token), 101u);
  {
    IdleConnections idle(live.server->Port(), 20);
    EXPECT_EQ(live.Client().Get("/api/account", token).status, 200) << "the oldest idle connection made room";
  }
  first.Send("still here");
  EXPECT_EQ(first.Read(), "echo:still here");

  WsClient second(live.server->Port(), live.tls.caFile);
  ASSERT_EQ(second.Upgrade(token), 101u);
  WsClient third(live.server->Port(), live.tls.caFile);
  ASSERT_EQ(third.Upgrade(token), 101u);
  EXPECT_EQ(live.Client().Get("/api/account", token).status, 0) << "three sessions fill the table";
  third.ws().close(websocket::close_code::normal);
  // Its place is free once the connection is gone, just after the session's close.
  long status = 0;
  wr::testing::Eventually([&] { return (status = live.Client().Get("/api/account", token).status) == 200; });
  EXPECT_EQ(status, 200);
  second.Send("and here");
  EXPECT_EQ(second.Read(), "echo:and here");
}

// At the limit with only sessions left, the one whose peer has been quiet longest makes
// room; one whose peer keeps pinging stays.
TEST(ConnectionLimit, AQuietSessionMakesRoomAndAPingingOneStays) {
  LiveServer live({}, 3, std::chrono::seconds(1));
  const std::string token = live.Client().Register();
  WsClient pinging(live.server->Port(), live.tls.caFile);
  ASSERT_EQ(pinging.Upgrade(token), 101u);
  WsClient quiet(live.server->Port(), live.tls.caFile);
  ASSERT_EQ(quiet.Upgrade(token), 101u);
  WsClient third(live.server->Port(), live.tls.caFile);
  ASSERT_EQ(third.Upgrade(token), 101u);
  EXPECT_EQ(live.Client().Get("/api/account", token).status, 0) << "everyone has just spoken: refused";

  for (int i = 0; i < 13; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pinging.ws().ping({});
  }
  third.Send("still here");
  EXPECT_EQ(third.Read(), "echo:still here");
  EXPECT_EQ(live.Client().Get("/api/account", token).status, 200) << "the quiet session made room";
  bool closed = false;
  quiet.Read(&closed);
  EXPECT_TRUE(closed);
  pinging.Send("and here");
  EXPECT_EQ(pinging.Read(), "echo:and here");
}

}  // namespace
}  // namespace wrs::test
