// Many sessions on several threads against the real timer thread: every match ends and
// every frame of a session arrives whole and in order. Run under ThreadSanitizer in CI.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "GameFakes.h"
#include "support/Eventually.h"

namespace wrs::test {
namespace {

using namespace std::chrono_literals;

TEST(ThreadedMatches, SessionsOnManyThreadsAllFinish) {
  const std::vector<std::string> words = {"ستاره", "باران", "پرنده", "آسمان", "مدرسه", "شیرین",
                                          "انگور", "گیلاس", "نارنج", "بادام", "خرگوش", "کبوتر"};
  auto lexicon = std::make_shared<const Lexicon>(Lexicon::FromTexts(words, {"ستاره", "باران"}));
  FakeStore store;
  MatchServiceOptions o;
  o.seed = 5;
  o.botWait = 50ms;
  o.botMinRow = 1ms;
  o.botMaxRow = 10ms;
  auto service = MakeMatchService(store, o, lexicon, std::make_shared<ThreadTimerQueue>(), true);

  constexpr int kPlayers = 12;
  std::vector<std::unique_ptr<Phone>> phones;
  for (int i = 0; i < kPlayers; ++i) {
    const auto id = "p" + std::to_string(i);
    store.AddPlayer(id, 100000);
    phones.push_back(std::make_unique<Phone>(*service, id));
  }
  auto results = [](Phone& p) {
    int n = 0;
    for (const auto& e : p.Events()) {
      const auto name = e.at("event").get<std::string>();
      n += name == "victory" || name == "defeat" || name == "draw";
    }
    return n;
  };
  constexpr int kMatches = 3;
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i) {
    threads.emplace_back([&, i] {
      Phone& p = *phones[static_cast<std::size_t>(i)];
      p.Connect();
      for (int m = 0; m < kMatches; ++m) {
        const int before = results(p);
        p.Start(i % 2 ? 3 : i % 3);  // single-player, and leagues with humans or bots
        std::size_t w = 0;
        wr::testing::Eventually([&] { return results(p) != before; }, 10s,
                                [&] {
                                  p.Submit(words[w++ % words.size()]);
                                  p.Fetch();
                                  std::this_thread::sleep_for(1ms);
                                });
      }
    });
  }
  for (auto& t : threads) t.join();
  for (auto& p : phones) {
    EXPECT_GE(results(*p), kMatches) << p->Id();
    for (const auto& f : p->Frames()) EXPECT_NE(f.command, "ERROR") << p->Id() << ": " << f.body;
  }
  phones.clear();
  service.reset();
}

TEST(ThreadedMatches, TimerQueueRunsInOrderAndCancels) {
  ThreadTimerQueue q;
  std::mutex mu;
  std::vector<int> order;
  std::atomic<int> done{0};
  q.After(0.03, [&] {
    std::lock_guard l(mu);
    order.push_back(3);
    ++done;
  });
  q.After(0.01, [&] {
    std::lock_guard l(mu);
    order.push_back(1);
    ++done;
  });
  const auto id = q.After(0.02, [&] {
    std::lock_guard l(mu);
    order.push_back(2);
    ++done;
  });
  q.Cancel(id);
  wr::testing::Eventually([&] { return done >= 2; }, 5s);
  q.Stop();
  std::lock_guard l(mu);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace wrs::test
