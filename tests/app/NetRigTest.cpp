// The network rig itself: each profile's round trip is what it names, a partition drops
// the link for its time and no longer, and nothing of a rig outlives it or its process.

#include "app/NetRig.h"

#include "support/Eventually.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace wr::testing {
namespace {

using namespace std::chrono_literals;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

bool NamespaceExists(const std::string& ns) { return std::filesystem::exists("/run/netns/" + ns); }

TEST(NetRig, EachProfileHasTheRoundTripItNames) {
  for (const NetProfile& profile : NetProfiles()) {
    if (profile.name == "tunnel") continue;  // 3g's link
    NetRig rig(profile);
    if (!rig.available()) GTEST_SKIP() << rig.error();
    ASSERT_TRUE(rig.ok()) << rig.error();
    // Apart enough that a connect never waits behind the last one's closing segments.
    const std::vector<double> trips = rig.ConnectRoundTrips(7, profile.roundTrip);
    // A lost SYN costs a second, which the median sees past; a connect that fails is left out.
    ASSERT_GE(trips.size(), 6u) << profile.name;
    const double rtt = static_cast<double>(profile.roundTrip.count());
    const double jitter = static_cast<double>(profile.jitter.count());
    const double median = Median(trips);
    std::cout << profile.name << ": connect round trip p50 " << median << " ms\n";
    EXPECT_GE(median, rtt - jitter) << profile.name;
    EXPECT_LE(median, rtt + jitter) << profile.name;
    for (double t : trips) EXPECT_GE(t, rtt - jitter - 2) << profile.name;
  }
}

TEST(NetRig, APartitionDropsTheLinkForItsTimeBothWays) {
  NetRig rig(ProfileNamed("4g"));
  if (!rig.available()) GTEST_SKIP() << rig.error();
  ASSERT_TRUE(rig.ok()) << rig.error();
  rig.PartitionFor(1500ms);
  EXPECT_TRUE(rig.partitioned());
  // Its SYNs are lost until the rule goes: the connect takes the partition's time at least
  // (its retransmit three seconds in gets through), or fails.
  const std::vector<double> during = rig.ConnectRoundTrips(1, 0ms);
  if (!during.empty()) {
    EXPECT_GE(during[0], 1400) << "a SYN passed the partition";
  }
  Eventually([&] { return !rig.partitioned(); }, 3s);
  EXPECT_FALSE(rig.partitioned());
  const std::vector<double> after = rig.ConnectRoundTrips(3, 50ms);
  ASSERT_EQ(after.size(), 3u) << "healed";
  EXPECT_LT(Median(after), 500) << "no retransmit needed once healed";
}

TEST(NetRig, LeavesNothingBehindAndReapsTheRigsOfEndedRuns) {
  std::string client, server;
  {
    NetRig rig(ProfileNamed("4g"));
    if (!rig.available()) GTEST_SKIP() << rig.error();
    ASSERT_TRUE(rig.ok()) << rig.error();
    client = rig.NamespaceOf(NetRig::Side::Client);
    server = rig.NamespaceOf(NetRig::Side::Server);
    EXPECT_TRUE(NamespaceExists(client));
    rig.Cut();  // left cut on purpose: the namespace goes with its rules
  }
  EXPECT_FALSE(NamespaceExists(client));
  EXPECT_FALSE(NamespaceExists(server));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / client.substr(0, client.size() - 1)));

  // What a killed run leaves: a namespace and a folder named after a process now gone.
  ChildProcess gone;
  ASSERT_TRUE(gone.Start({"/bin/true"}));
  const pid_t dead = gone.pid();
  gone.Wait(5s);
  const std::string stale = "wrn" + std::to_string(dead) + "x0c";
  ChildProcess add;
  ASSERT_TRUE(add.Start({"/usr/sbin/ip", "netns", "add", stale}));
  ASSERT_EQ(add.Wait(5s), 0);
  std::filesystem::create_directories(std::filesystem::temp_directory_path() / ("wrn" + std::to_string(dead) + "x0"));
  NetRig::ReapStale();
  EXPECT_FALSE(NamespaceExists(stale));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / ("wrn" + std::to_string(dead) + "x0")));
}

}  // namespace
}  // namespace wr::testing
