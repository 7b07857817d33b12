/*
 * Tests which addresses a device bridge agrees to open, how the desktop bridge reports the
 * opener's success or failure, and how forced network state and deep links reach their readers.
 * The address check is tested alone first, then through the fake and the desktop bridge.
 */
#include <gtest/gtest.h>

#include "platform/DeviceBridge.h"
#include "support/PlatformPrinters.h"

using namespace wr::platform;

TEST(DeviceBridge, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://store.example/app/com.quarnel.wordgame", true},
      {"HTTP://example.org/", true},
      {"http://", true},
      {"wordrace://auth?code", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-e http://x", false},
      {"", false},
      {"https://a.example/\nsecond line", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;

  FakeDeviceBridge fake;
  EXPECT_FALSE(fake.OpenAddress("file:///etc/passwd"));
  EXPECT_TRUE(fake.OpenAddress("https://a.example/"));
  // The refused address leaves no entry.
  EXPECT_EQ(fake.opened, std::vector<std::string>{"https://a.example/"});
}

TEST(DeviceBridge, DesktopOpenerRunsWithoutAShell) {
  // "true" stands in for the system opener: it exists and ignores its argument, so a
  // shell-looking address is harmless and the call still reports success.
  DesktopDeviceBridge bridge(7, "wordrace://auth?x", "true");
  EXPECT_TRUE(bridge.OpenAddress("https://a.example/$(touch /tmp/never);x"));
  EXPECT_FALSE(bridge.OpenAddress("ftp://a.example/"));
  EXPECT_EQ(bridge.VersionCode(), 7);
  EXPECT_EQ(bridge.StartAddress(), "wordrace://auth?x");
  EXPECT_FALSE(bridge.SdkLevel().has_value());

  // A program that cannot be started makes the call return false.
  DesktopDeviceBridge missing(1, "", "no-such-opener-program");
  EXPECT_FALSE(missing.OpenAddress("https://a.example/"));
}

TEST(DeviceBridge, ForcedNetworkAndDeepLinkListeners) {
  DesktopDeviceBridge bridge(1, "");
  // The forced state is read back straight away, without a real network change.
  bridge.ForceNetwork(false);
  EXPECT_EQ(bridge.NetworkReachability(), Reachability::NotReachable);
  bridge.ForceNetwork(true);
  EXPECT_EQ(bridge.NetworkReachability(), Reachability::ViaLocalArea);

  std::vector<std::string> got;
  bridge.AddDeepLinkListener([&](const std::string& url) { got.push_back(url); });
  bridge.DeliverDeepLink("wordrace://auth?a");
  EXPECT_EQ(got, std::vector<std::string>{"wordrace://auth?a"});
}
