#include "platform/InterfaceWatch.h"

#include <gtest/gtest.h>

namespace {

using wr::platform::InterfaceWatch;

TEST(InterfaceWatch, AsksOnceThenOnlyAfterAChangeNotification) {
  int asked = 0;
  InterfaceWatch watch([&] {
    ++asked;
    return true;
  });
  if (!watch.watching()) GTEST_SKIP() << "no netlink route socket here: the timed fallback applies";
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(watch.AnyUp());
  // Interfaces may change while the test runs; a notification asks again, at most a few.
  EXPECT_LE(asked, 3);
  EXPECT_GE(asked, 1);
}

TEST(InterfaceWatch, TellsWhatTheSystemTells) {
  InterfaceWatch watch;
  EXPECT_EQ(watch.AnyUp(), InterfaceWatch::AnyInterfaceUp());
  EXPECT_TRUE(watch.AnyUp()) << "loopback at least is up";
}

}  // namespace
