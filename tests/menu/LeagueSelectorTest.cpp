// The league selector: labels from the profile, the card in focus by the scroll position,
// and the snap to a card when the pointer is released.

#include "menu/SwipMenu.h"
#include "names/Names.h"

#include <gtest/gtest.h>

#include "menu/ControlList.h"
#include "net/userInfo.h"
#include "support/EngineHarness.h"
#include "support/PlatformPrinters.h"

namespace wr::menu {
namespace {

using platform::GameObject;

// A power of two is exact in binary, so adding up many frames brings no rounding error.
constexpr double kDt = 1.0 / 64;

class LeagueSelector : public ::testing::Test {
protected:
  void SetUp() override {
    platform::Engine& e = h.engine();
    GameObject& gm = e.Instantiate(
        [](GameObject& g) {
          // The lists hold four leagues but the selector gets three cards: card i shows entry i,
          // and the fourth entry stays unused.
          auto& p = g.AddComponent<net::userInfo>();
          p.LeaguesWinnerGold = {20, 100, 200, 5};
          p.LeaguesGrail = {1, 2, 3, 0};
          p.LeaguesEnteryGold = {10, 50, 100, 0};
        },
        names::object::Gamemanager);
    e.DontDestroyOnLoad(gm);
    GameObject& view = e.Instantiate(
        [this](GameObject& v) {
          v.scroll.emplace();
          // The view starts far from league 0, so that the opening snap is visible, and at an odd
          // height, so that a change of the vertical position would be noticed.
          v.scroll->normalizedPosition = {0.9f, 0.25f};
          GameObject& content = v.AddChild("Content");
          auto& swipe = v.AddComponent<SwipMenu>();
          for (int i = 0; i < 3; ++i) {
            GameObject& card = content.AddChild("Card" + std::to_string(i));
            LeaguesItems item;
            item.leagues = &card;
            item.LeagueEffects = &card.AddChild("Effects");
            // Points at the three label slots of the item, so that each gets its own child with a
            // text. The item is copied into the list only after its slots are filled.
            for (GameObject** text : {&item.Reward, &item.Entrance, &item.RewardScoreNumber}) {
              *text = &card.AddChild("Text");
              (*text)->text.emplace();
            }
            swipe.Leagues.push_back(item);
          }
          selector = &swipe;
        },
        "Leagues");
    scroll = &*view.scroll;
    // This first frame already moves the view, so tests start with the opening snap under way.
    // Those that place the view themselves call Settle first or release the pointer.
    h.Frame(kDt);
  }
  float X() const { return scroll->normalizedPosition.x; }
  // The position has to be set before the frame runs, because the league is chosen from where the
  // view stands when the release is read.
  void Release(float at) {
    scroll->normalizedPosition.x = at;
    h.input().ReleasePointer();
    h.Frame(kDt);  // the release is read in this frame
  }
  // Frames until the snap stops (it ends 0.2 s after the last frame that ran it).
  void Settle() { h.RunFor(0.5, kDt); }

  wr::testing::EngineHarness h;
  SwipMenu* selector = nullptr;
  platform::ScrollViewWidget* scroll = nullptr;
};

TEST_F(LeagueSelector, CardsShowPrizeTrophiesAndFeeOfTheirLeague) {
  for (int i = 0; i < 3; ++i) {
    const LeaguesItems& card = selector->Leagues[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(card.Reward->text->text, std::to_string(std::array{20, 100, 200}[static_cast<std::size_t>(i)]));
    EXPECT_EQ(card.RewardScoreNumber->text->text, std::to_string(i + 1));
    EXPECT_EQ(card.Entrance->text->text, std::to_string(std::array{10, 50, 100}[static_cast<std::size_t>(i)]));
  }
}

TEST_F(LeagueSelector, ZonesHaveGapsBetweenThem) {
  // Both edges belong to their zones: 0.33 is still 0 and 0.34 already 1. Between them, as between
  // 0.66 and 0.67, the answer is -1 for no zone.
  const std::pair<float, int> cases[] = {{0, 0},     {0.33f, 0},   {0.335f, -1}, {0.34f, 1}, {0.5f, 1},
                                         {0.66f, 1}, {0.665f, -1}, {0.67f, 2},   {1, 2}};
  for (auto [p, zone] : cases) EXPECT_EQ(SwipMenu::ZoneOf(p), zone) << p;
}

TEST_F(LeagueSelector, TheViewFirstEasesTowardLeagueZeroThenStops) {
  EXPECT_LT(X(), 0.9f) << "snapping from the start, toward league 0";
  EXPECT_FLOAT_EQ(scroll->normalizedPosition.y, 0.25f) << "the vertical position is kept";
  Settle();
  EXPECT_FALSE(selector->ChangeFlag);
  const float stopped = X();
  h.RunFor(1, kDt);
  // Compared exactly, since even a tiny remaining step of the easing would mean that the view is
  // still being pulled.
  EXPECT_EQ(X(), stopped) << "free once the snap ended";
}

TEST_F(LeagueSelector, AReleaseSnapsToTheZoneOrBackToTheLastChoice) {
  struct Case {
    const char* label;
    float at;
    int index;
    float target;
  };
  // The order of the cases matters. The gap at 0.335 expects 1 because the case before it chose
  // the middle league; after "the last" it would expect 2. The targets are 0, 0.5 and 1 for the
  // three cards.
  const Case cases[] = {
      {"the middle league", 0.45f, 1, 0.5f},
      {"a gap keeps the choice", 0.335f, 1, 0.5f},
      {"0.66 is still the middle", 0.66f, 1, 0.5f},
      {"0.67 is the last", 0.67f, 2, 1},
      {"the first", 0.2f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Release(c.at);
    EXPECT_EQ(selector->index, c.index);
    EXPECT_TRUE(selector->ChangeFlag);
    // Measured after the release frame, so it is the further approach in the next 0.1 s that is
    // checked.
    const float before = std::abs(X() - c.target);
    h.RunFor(0.1, kDt);
    EXPECT_LT(std::abs(X() - c.target), before) << "eases toward the card's slot";
    Settle();
    EXPECT_FALSE(selector->ChangeFlag) << "the snap lasts about 0.2 s";
  }
}

TEST_F(LeagueSelector, TheFocusedCardStandsOut) {
  // Lets the opening snap end, as it would otherwise pull the view back toward league 0.
  Settle();
  scroll->normalizedPosition.x = 1;
  // No pointer is released here: the focus follows the scroll position alone. One second gives the
  // eased scales time to come within 0.001 of 1 and 0.85.
  h.RunFor(1, kDt);
  const auto& cards = selector->Leagues;
  EXPECT_NEAR(cards[2].leagues->rect.scale, 1, 1e-3);
  EXPECT_NEAR(cards[0].leagues->rect.scale, 0.85f, 1e-3);
  EXPECT_NEAR(cards[1].leagues->rect.scale, 0.85f, 1e-3);
  EXPECT_TRUE(cards[2].LeagueEffects->activeSelf());
  EXPECT_FALSE(cards[0].LeagueEffects->activeSelf());
  EXPECT_EQ(cards[2].leagues->SiblingIndex(), 2) << "drawn above the other two";

  // In a gap nothing changes that frame.
  scroll->normalizedPosition.x = 0.665f;
  // At 0.665 the zone is -1, so the last card keeps its effects instead of all cards losing focus.
  h.Frame(kDt);
  EXPECT_TRUE(cards[2].LeagueEffects->activeSelf());
}

TEST_F(LeagueSelector, ALongFrameJumpsStraightToTheTarget) {
  Settle();
  Release(0.5f);  // a snap toward 0.5 from 0.5: start elsewhere
  // Moved while the snap still runs, with the middle league as its target.
  scroll->normalizedPosition.x = 0.6f;
  // The step factor would be 2 and is held at 1. Unlimited, it would carry the view from 0.6 past
  // 0.5 to 0.4.
  h.Frame(0.2);  // speed 10 x 0.2 s > 1
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_FLOAT_EQ(selector->Leagues[0].leagues->rect.scale, 0.85f);
}

TEST(ControlListBounds, APositionPastEitherEndIsPutBackInTheSameFrame) {
  wr::testing::EngineHarness h;
  GameObject& list = h.engine().Instantiate([](GameObject& o) { o.AddComponent<ControlList>(); }, "List");
  list.scroll.emplace();
  // The horizontal 0.7 must come through untouched, as must a vertical position already within 0
  // to 1.
  for (auto [from, to] : {std::pair{1.3f, 1.f}, {-0.2f, 0.f}, {0.4f, 0.4f}}) {
    list.scroll->normalizedPosition = {0.7f, from};
    h.Frame(kDt);
    EXPECT_EQ(list.scroll->normalizedPosition, (platform::Vec2{0.7f, to})) << from;
  }
}

}  // namespace
}  // namespace wr::menu
