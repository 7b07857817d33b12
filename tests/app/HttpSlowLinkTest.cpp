// The HTTPS client against the real development server behind a proxy that holds every
// byte the server sends: the TLS handshake alone takes longer than a short time-out, which
// counts only once the connection is ready.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/FaultProxy.h"
#include "app/ServerProcess.h"
#include "net/HttpClient.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

namespace wr::testing {
namespace {

using namespace std::chrono_literals;

TEST(SlowLink, TheHttpTimeOutCountsFromTheReadyConnection) {
  TempDir dir("wr-slow-http");
  ServerProcess server;
  server.Start(dir.path() / "server", {});
  FaultProxy proxy(server.port());
  // Each flight of the server 1.2 s late: the handshake, then the answer.
  proxy.SetMode(FaultProxy::Mode::Slow, 1200ms);
  net::HttpClient client(net::HttpClientOptions{server.ca(), 1});
  client.SetTimeout(2000ms);
  client.SetRetryLimit(0);
  net::HttpResponse got;
  bool done = false;
  const auto sent = std::chrono::steady_clock::now();
  client.Send({"POST", "https://127.0.0.1:" + std::to_string(proxy.port()) + "/api/launch", R"({"version":1})",
               "application/json; charset=utf-8"},
              [&](const net::HttpResponse& r) {
                got = r;
                done = true;
              });
  ASSERT_TRUE(Eventually([&] { return client.Dispatch() > 0 || done; }, 30s, [&] { client.WaitForCompletion(100ms); }));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  EXPECT_EQ(got.status, 200) << "answered " << took << " s after sending";
  EXPECT_GT(took, 2.0) << "the whole request took longer than the time-out";
}

}  // namespace
}  // namespace wr::testing
