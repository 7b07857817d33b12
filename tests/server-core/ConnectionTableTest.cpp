// The connection table: which connection makes room for a new one, and when none can.
#include "core/ConnectionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrs {
namespace {

TEST(ConnectionTable, TheConnectionIdleLongestMakesRoomAndBusyOnesNever) {
  ConnectionTable table;
  std::vector<std::string> closed;
  auto closer = [&](const char* name) { return [&closed, name] { closed.push_back(name); }; };

  auto a = table.Admit(2);
  auto b = table.Admit(2);
  ASSERT_TRUE(a && b);
  a->Idle(closer("a"));
  b->Idle(closer("b"));
  a->Idle(closer("a"));  // waits on its peer again: now idle for less time than b
  auto c = table.Admit(2);
  ASSERT_TRUE(c);
  EXPECT_EQ(closed, std::vector<std::string>{"b"});
  EXPECT_EQ(table.Count(), 3u) << "b counts until its connection is gone";
  b.reset();

  a->Busy();
  c->Busy();
  EXPECT_EQ(table.Admit(2), nullptr) << "nothing idle to close: refused";
  EXPECT_FALSE(table.CloseOldestIdle());
  EXPECT_EQ(closed.size(), 1u);

  c->Idle(closer("c"));
  EXPECT_TRUE(table.CloseOldestIdle());
  EXPECT_EQ(closed.back(), "c");
  c.reset();
  a.reset();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_TRUE(table.Admit(2));
}

}  // namespace
}  // namespace wrs
