// Many sessions on several threads against the real timer thread: every match ends and
// every frame of a session arrives whole and in order; and a match whose lock is held
// holds up no other. Run under ThreadSanitizer in CI.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>

#include "GameFakes.h"
#include "support/Eventually.h"

namespace wrs::test {
namespace {

using namespace std::chrono_literals;

// Twelve players play three matches each, every player on a thread of its own. The threads share
// the service, the store and the word list but never a phone.
TEST(ThreadedMatches, SessionsOnManyThreadsAllFinish) {
  const std::vector<std::string> words = {"ستاره", "باران", "پرنده", "آسمان", "مدرسه", "شیرین",
                                          "انگور", "گیلاس", "نارنج", "بادام", "خرگوش", "کبوتر"};
  auto lexicon = std::make_shared<const Lexicon>(Lexicon::FromTexts(words, {"ستاره", "باران"}));
  FakeStore store;
  MatchServiceOptions o;
  o.seed = 5;
  // These waits pass in real time here, so they are kept to milliseconds; three matches per player
  // must each end within the 10 seconds allowed below.
  o.botWait = 50ms;
  o.botMinRow = 1ms;
  o.botMaxRow = 10ms;
  auto service = MakeMatchService(store, o, lexicon, std::make_shared<ThreadTimerQueue>(), true);

  constexpr int kPlayers = 12;
  // All phones are made before the first thread starts, so the vector no longer changes while the
  // threads read it.
  std::vector<std::unique_ptr<Phone>> phones;
  for (int i = 0; i < kPlayers; ++i) {
    const auto id = "p" + std::to_string(i);
    store.AddPlayer(id, 100000);
    phones.push_back(std::make_unique<Phone>(*service, id));
  }
  // Counts the matches that have ended for a player so far, whichever way they ended.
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
        // Taken before Start, so that even a result that comes at once is seen as a change.
        const int before = results(p);
        // Odd players always start 3. The even ones, 0 to 10, get 0, 2, 1, 0, 2, 1, which puts two
        // players in each league.
        p.Start(i % 2 ? 3 : i % 3);  // single-player, and leagues with humans or bots
        std::size_t w = 0;
        wr::testing::Eventually([&] { return results(p) != before; }, 10s,
                                [&] {
                                  // Goes round the twelve words for as long as the match lasts, so
                                  // a match that needs more rows than there are words still gets
                                  // them.
                                  p.Submit(words[w++ % words.size()]);
                                  p.Fetch();
                                  std::this_thread::sleep_for(1ms);
                                });
      }
    });
  }
  // The checks below read every phone, so all the threads must have finished with them.
  for (auto& t : threads) t.join();
  for (auto& p : phones) {
    EXPECT_GE(results(*p), kMatches) << p->Id();
    for (const auto& f : p->Frames()) EXPECT_NE(f.command, "ERROR") << p->Id() << ": " << f.body;
  }
  // The phones were made on the service and have to go before it.
  phones.clear();
  service.reset();
}

// A hint asked again while the first ask is still being charged (a slow commit) gets an
// answer too: "hint_used" once the first is bought, "no_gold" when it was not.
TEST(ThreadedMatches, AHintAskedAgainDuringItsChargeIsAnswered) {
  auto lexicon = std::make_shared<const Lexicon>(Lexicon::FromTexts({"ستاره", "باران"}, {"ستاره"}));
  FakeStore store;
  store.AddPlayer("p", 500);
  auto service = MakeMatchService(store, {}, lexicon, std::make_shared<ManualTimerQueue>(), true);
  Phone p(*service, "p");
  p.Connect();
  p.Start(3);
  ASSERT_TRUE(wr::testing::Eventually([&] { return p.EventNames() == std::vector<std::string>{"started"}; }));
  struct Case {
    int type;
    int gold;
    const char* first;  // the first ask's answer
    const char* again;
  };
  for (const Case& c : {Case{2, 500, "hinted", "hint_used"}, Case{1, 0, "no_gold", "no_gold"}}) {
    SCOPED_TRACE(c.first);
    store.SetGold("p", c.gold);
    p.Take();
    store.HoldHintCharges();
    p.Hint(c.type);
    ASSERT_TRUE(store.WaitForHeldCharge());
    p.Hint(c.type);
    store.ReleaseHintCharges();
    auto answers = [&] {  // events, then errors
      std::vector<std::string> out;
      for (const auto& e : p.Events()) out.push_back(e.at("event"));
      for (const auto& e : p.Errors()) out.push_back(e.at("type"));
      return out;
    };
    const std::vector<std::string> want{c.first, c.again};
    EXPECT_TRUE(wr::testing::Eventually([&] { return answers() == want; })) << testing::PrintToString(answers());
  }
  EXPECT_EQ(store.Hints().size(), 1u) << "bought once";
}

// Virtual time whose clock reading parks one chosen thread until released. The hall reads
// the clock while it holds a match's lock, so a parked submit holds that lock.
class ParkingTimers final : public TimerQueue {
public:
  // Only the thread named by Park stops here. While it waits, the condition variable gives mu_
  // back, so other threads can still read the clock and call Release. The lock ends before the
  // inner queue is asked, and after a release even the parked thread passes straight through, as
  // released_ is never reset.
  double Now() override {
    {
      std::unique_lock lock(mu_);
      if (std::this_thread::get_id() == parkThread_) {
        parked_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return released_; });
      }
    }
    return inner_.Now();
  }
  std::int64_t WallMillis() override { return inner_.WallMillis(); }
  std::uint64_t After(double seconds, Callback fn) override { return inner_.After(seconds, std::move(fn)); }
  void Cancel(std::uint64_t id) override { inner_.Cancel(id); }
  void Stop() override { inner_.Stop(); }

  void Park(std::thread::id id) {
    std::lock_guard lock(mu_);
    parkThread_ = id;
  }
  // False if the thread has not reached the clock within 10 seconds, so a failure ends the wait
  // instead of hanging the test.
  bool WaitParked() {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, 10s, [&] { return parked_; });
  }
  void Release() {
    std::lock_guard lock(mu_);
    // Set under the lock, so the change cannot fall between the waiting thread's check and its
    // sleep and be missed.
    released_ = true;
    cv_.notify_all();
  }

private:
  ManualTimerQueue inner_;
  std::mutex mu_;
  std::condition_variable cv_;
  // Until Park is called this is the default id, which no running thread has, so nobody is held.
  std::thread::id parkThread_;
  bool parked_ = false, released_ = false;
};

TEST(ThreadedMatches, OtherMatchesGoOnWhileOneMatchIsBusy) {
  const std::vector<std::string> words = {"ستاره", "باران", "پرنده", "آسمان"};
  auto lexicon = std::make_shared<const Lexicon>(Lexicon::FromTexts(words, {"ستاره"}));
  FakeStore store;
  for (const char* id : {"alice", "bob", "carol"}) store.AddPlayer(id, 1000);
  auto timers = std::make_shared<ParkingTimers>();
  MatchServiceOptions o;
  o.seed = 3;
  auto service = MakeMatchService(store, o, lexicon, timers);
  Phone alice(*service, "alice"), bob(*service, "bob"), carol(*service, "carol");
  // Both are in a match before any thread is marked for parking, so these calls run through on the
  // main thread.
  for (Phone* p : {&alice, &bob}) {
    p->Connect();
    p->Start(3);
  }

  // Alice's row stops inside her match's lock.
  std::promise<void> parkedSet;
  std::thread held([&] {
    // The thread names itself, and does so before it submits, so that the first clock reading of
    // the submit is the one that stops.
    timers->Park(std::this_thread::get_id());
    parkedSet.set_value();
    alice.Submit("باران");
  });
  parkedSet.get_future().wait();
  // The promise only says that the thread is marked. This waits until it really stands in the
  // clock reading, or the others could run before the lock is held.
  ASSERT_TRUE(timers->WaitParked());

  // Meanwhile Bob plays rows of his match, and Carol forms a match and plays in it.
  auto others = std::async(std::launch::async, [&] {
    bob.Submit("پرنده");
    bob.Submit("آسمان");
    bob.Fetch();
    carol.Connect();
    carol.Start(3);
    carol.Submit("باران");
  });
  // Only noted here and asserted further down. The parked thread must first be released and
  // joined, since leaving the test with it unjoined would end the process, and the future would
  // block on a stuck task.
  const bool wentOn = others.wait_for(10s) == std::future_status::ready;
  timers->Release();
  held.join();
  others.wait();
  ASSERT_TRUE(wentOn) << "another match waited on a busy one";

  // Both threads are done, so the lists are final. The provideMatch is the answer to the fetch.
  EXPECT_EQ(bob.EventNames(), (std::vector<std::string>{"started", "submitted", "submitted", "provideMatch"}));
  EXPECT_EQ(carol.EventNames(), (std::vector<std::string>{"started", "submitted"}));
  EXPECT_EQ(alice.EventNames(), (std::vector<std::string>{"started", "submitted"})) << "the held row completes";
}

// The three callbacks are added with delays of 30, 10 and 20 ms, so running them in the order they
// were added would show up as 3 before 1.
TEST(ThreadedMatches, TimerQueueRunsInOrderAndCancels) {
  ThreadTimerQueue q;
  std::mutex mu;
  std::vector<int> order;
  // Atomic because the wait below reads it without taking mu.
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
  // Two callbacks are all that should come. If the cancel had failed, 2 would already be in the
  // list, as it is due before 3.
  wr::testing::Eventually([&] { return done >= 2; }, 5s);
  q.Stop();
  std::lock_guard l(mu);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace wrs::test
