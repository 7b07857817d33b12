// The profile object: one live profile, and the gold count step by step.

#include <gtest/gtest.h>

#include "NetFixture.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Engine.h"

using namespace wr;
using namespace wr::nettest;

namespace {

// One addGold call and what it should cause: the number of frames that change the gold, the signed
// change in each, and whether a sound plays.
struct CountRow {
  int amount;
  int steps;
  int firstStep;
  bool sound;
};

// Runs one count in `scene` and returns the gold after every frame that changed it.
std::vector<int> Count(NetWorld& w, int amount, int start = 1000) {
  auto& u = w.profile();
  u.Gold = start;
  u.addGold(amount);
  std::vector<int> golds;
  // Read after addGold, so a change made inside that call would not show up as a step.
  int last = u.Gold;
  // Longer than the longest count here, 199 steps, so extra steps after the target would be caught
  // too.
  for (int frame = 0; frame < 400; ++frame) {
    w.h.Frame();
    if (u.Gold != last) golds.push_back(u.Gold);
    last = u.Gold;
  }
  return golds;
}

TEST(UserInfo, GoldCountStepTable) {
  // The rows fit a step of one hundredth of the amount, rounded down but at least 1: 199 moves by
  // 1 in 199 frames, 250 by 2 in 125. A loss counts down the same way and is the case with a
  // sound.
  const CountRow rows[] = {
      {0, 0, 0, false},     {50, 50, 1, false},  {199, 199, 1, false},
      {250, 125, 2, false}, {-30, 30, -1, true}, {-250, 125, -2, true},
  };
  for (const CountRow& row : rows) {
    SCOPED_TRACE(row.amount);
    // A fresh world for each row, since header updates and played sounds add up.
    NetWorld w;
    w.MakeGameManager();
    w.Load(names::scene::MainMenu);
    const auto golds = Count(w, row.amount);
    ASSERT_EQ(static_cast<int>(golds.size()), row.steps);
    EXPECT_EQ(w.profile().Gold, 1000 + row.amount);
    if (row.steps > 0) { EXPECT_EQ(golds.front(), 1000 + row.firstStep); }
    for (size_t i = 1; i < golds.size(); ++i) EXPECT_EQ(golds[i] - golds[i - 1], row.firstStep) << "step " << i;
    EXPECT_EQ(w.uiHeader()->texts, row.steps);  // the header follows every step
    const auto& played = w.h.audio().played;
    ASSERT_EQ(played.size(), row.sound ? 1u : 0u);
    if (row.sound) {
      EXPECT_EQ(played[0].player, "gold");
      EXPECT_EQ(played[0].clip, "goldless");
    }
    EXPECT_FALSE(w.h.prefs().HasKey(names::pref::Gold));  // only the profile in memory changes
  }
}

TEST(UserInfo, TheRestOfACountGoesInTheLastStep) {
  NetWorld w;
  w.MakeGameManager();
  // Starting at 0 makes the entries running totals: index 99 is 100 steps of 3.
  const auto golds = Count(w, 301, 0);  // steps of 3: a hundred of them, then 1
  ASSERT_EQ(golds.size(), 101u);
  EXPECT_EQ(golds[99], 300);
  EXPECT_EQ(golds[100], 301);
}

TEST(UserInfo, RefreshFollowsTheSceneWhereTheCountStarted) {
  struct Row {
    const char* scene;
    int texts;
    int gold;
  };
  // The main menu header gets five text updates, the single-player header five gold updates, and
  // in multiplayer nothing is refreshed although the gold still reaches 1005.
  for (Row row : {Row{names::scene::MainMenu, 5, 0}, Row{names::scene::Singleplayer, 0, 5},
                  Row{names::scene::Multiplayer, 0, 0}}) {
    SCOPED_TRACE(row.scene);
    NetWorld w;
    w.MakeGameManager();
    w.Load(row.scene);
    Count(w, 5);
    EXPECT_EQ(w.profile().Gold, 1005);
    int texts = 0, gold = 0;
    if (auto* header = w.h.engine().FindComponent<FakeHeader>(names::object::UI_Header)) texts = header->texts;
    if (auto* header = w.h.engine().FindComponent<FakeHeader>(names::object::UI_Header_Singleplayer))
      gold = header->gold;
    // Both counters are added, so a refresh of either kind breaks the expected 0.
    if (auto* header = w.h.engine().FindComponent<FakeHeader>(names::object::UI_Header_Multiplayer))
      gold += header->gold + header->texts;
    EXPECT_EQ(texts, row.texts);
    EXPECT_EQ(gold, row.gold);
  }
}

TEST(UserInfo, TwoCountsTogetherBothApply) {
  NetWorld w;
  w.MakeGameManager();
  auto& u = w.profile();
  u.Gold = 100;
  u.addGold(40);
  u.addGold(-25);
  w.h.RunFor(2);
  // 100 + 40 - 25. A count that wrote back its own target would end at 140 or 75.
  EXPECT_EQ(u.Gold, 115);
}

TEST(UserInfo, TheGoldSoundObjectLivesTwoSeconds) {
  NetWorld w;
  w.MakeGameManager();
  w.profile().playGoldSound();
  EXPECT_NE(w.h.engine().Find(names::object::GoldLessSound), nullptr);
  w.h.RunFor(1.9);
  EXPECT_NE(w.h.engine().Find(names::object::GoldLessSound), nullptr);
  w.h.RunFor(0.2);
  EXPECT_EQ(w.h.engine().Find(names::object::GoldLessSound), nullptr);
}

TEST(UserInfo, ASecondProfileDestroysItsOwnObject) {
  NetWorld w;
  w.MakeGameManager();
  auto* first = &w.profile();
  EXPECT_EQ(net::userInfo::instace, first);
  // The newcomer removes its whole object and leaves the static pointer on the first profile.
  w.h.engine().Instantiate([](platform::GameObject& o) { o.AddComponent<net::userInfo>(); }, "Second");
  w.h.Frame();
  EXPECT_EQ(w.h.engine().Find("Second"), nullptr);
  EXPECT_EQ(net::userInfo::instace, first);
  // The profile survives scene changes; once destroyed, a new one may take its place.
  w.Load(names::scene::MainMenu);
  EXPECT_EQ(&w.profile(), first);
  w.h.engine().Destroy(w.gm());
  w.h.Frame();
  EXPECT_EQ(net::userInfo::instace, nullptr);
}

TEST(UserInfo, StartReadsNameAndTokenFromThePreferences) {
  NetWorld w;
  // Set before the game manager exists, because the profile reads them in its start, which the
  // frame below lets run.
  w.h.prefs().SetString(names::pref::DisplayName, "Sara");
  w.h.prefs().SetString(names::pref::Token, "tok-xyz");
  w.MakeGameManager();
  w.h.Frame();
  EXPECT_EQ(w.profile().Displayname, "Sara");
  EXPECT_EQ(w.profile().Token, "tok-xyz");
}

}  // namespace
