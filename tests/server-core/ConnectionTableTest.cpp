// The connection table: which connection makes room for a new one, and when none can.
#include "core/ConnectionTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

// Sessions: one player's newest sessions stay and the oldest beyond the cap goes; at the
// limit, idle connections go first, then sessions whose peers have been quiet long enough,
// the quietest first; sessions with recent traffic are never closed for room.
TEST(ConnectionTable, APlayersOldestSessionGoesBeyondTheCapAndQuietSessionsMakeRoom) {
  ConnectionTable::Clock::time_point now{};
  ConnectionTable table(std::chrono::seconds(30), [&now] { return now; });
  std::vector<std::string> closed;
  auto closer = [&](std::string name) { return [&closed, name] { closed.push_back(name); }; };

  std::vector<std::unique_ptr<ConnectionTable::Slot>> mine;
  for (std::size_t i = 0; i <= ConnectionTable::kSessionsPerPlayer; ++i) {
    mine.push_back(table.Admit(100));
    mine.back()->Session("p1", closer("p1-" + std::to_string(i)));
    now += std::chrono::seconds(1);
  }
  EXPECT_EQ(closed, std::vector<std::string>{"p1-0"}) << "one token holds at most the cap";
  mine.erase(mine.begin());
  closed.clear();

  const std::size_t limit = table.Count() + 2;
  auto other = table.Admit(limit);
  other->Session("p2", closer("p2"));
  auto idle = table.Admit(limit);
  idle->Idle(closer("idle"));
  auto next = table.Admit(limit);
  EXPECT_EQ(closed, std::vector<std::string>{"idle"}) << "an idle connection goes before any session";
  idle.reset();
  closed.clear();
  next->Busy();

  EXPECT_EQ(table.Admit(limit), nullptr) << "every session has just had traffic: refused";
  now += std::chrono::seconds(31);
  for (std::size_t i = 0; i < mine.size(); ++i)
    if (i != 1) mine[i]->Traffic();
  other->Traffic();
  auto fresh = table.Admit(limit);
  EXPECT_TRUE(fresh);
  EXPECT_EQ(closed, std::vector<std::string>{"p1-2"}) << "the one session quiet for 30 s";
  closed.clear();
  EXPECT_FALSE(table.CloseOldestIdle()) << "nothing idle, nothing quiet";
  EXPECT_TRUE(closed.empty());
}

}  // namespace
}  // namespace wrs
