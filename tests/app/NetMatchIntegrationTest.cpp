// The game on a phone network: real wordrace and wordrace-server programs over real TLS,
// the client in one network namespace and the server in another, joined by a link with
// the delay, jitter, bandwidth and loss of a named profile.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "app/NetPlayRig.h"

namespace wr::testing {
namespace {

using namespace std::chrono_literals;

class NetMatch : public NetPlayRig, public ::testing::WithParamInterface<const char*> {};

TEST_P(NetMatch, AFirstStartReachesTheMainMenu) {
  UseNetwork(GetParam());
  StartServer({"--bot-wait", "1"});
  const auto start = std::chrono::steady_clock::now();
  PlayerClient& p = NewPlayer("first");
  std::cout << GetParam() << ": first start to the main menu in "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
  EXPECT_EQ(p.ErrorPanelsSince(), "") << p.output();
  EXPECT_EQ(p.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, NetMatch, ::testing::Values("3g", "edge"));

}  // namespace
}  // namespace wr::testing
