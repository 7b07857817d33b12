// The result panels: the common fill, each panel's own fill, and the experience bar
// through its level-ups.

#include <gtest/gtest.h>

#include "avatars/Avatar.h"
#include "board/MatchRig.h"
#include "board/Result.h"

namespace wr::board::testing {
namespace {

Result& ResultOf(platform::GameObject* panel) { return *panel->GetComponent<Result>(); }
std::string Text(const platform::GameObject* o) { return o->text->text; }

// The frames an avatar shows: "win", "loss" or "plain".
std::string FrameOf(const platform::GameObject* o) {
  const auto* a = o->GetComponent<avatars::Avatar>();
  // The win frame is tested first, so an avatar with both frames active would count as "win".
  if (a->ImageFrameWin->activeSelf()) return "win";
  if (a->ImageFrameLose->activeSelf()) return "loss";
  return "plain";
}

struct BarTrace {
  std::vector<std::pair<std::string, std::string>> labels;  // each distinct (now, next)
  std::vector<std::string> effects;                         // the level shown at each level-up
  // The first two start outside the bar's 0 to 1 range, so the first sample replaces both.
  float lowest = 2, highest = -1, last = 0;
};

// Runs frames of `dt` until the bar's segments are over, recording what the player sees.
BarTrace Watch(MatchRig& g, Result& r, double dt) {
  BarTrace t;
  // Level-ups are noticed by the time "Open" last changed, not by whether the text is active,
  // because the text stays active after a level-up and a second one would be missed.
  double seen = r.Text_CurrentLevelEffect->animator->ChangedAt("Open");
  auto sample = [&] {
    std::pair<std::string, std::string> l{Text(r.RtlText_LevelNumberNow), Text(r.RtlText_LevelNumberNext)};
    // A pair is stored only when it differs from the last, so the list holds the steps of the
    // labels and not one entry per frame.
    if (t.labels.empty() || t.labels.back() != l) t.labels.push_back(l);
    const double changed = r.Text_CurrentLevelEffect->animator->ChangedAt("Open");
    if (changed != seen) {
      t.effects.push_back(Text(r.Text_CurrentLevelEffect));
      seen = changed;
    }
    const float v = r.slider->slider->value;
    t.lowest = std::min(t.lowest, v);
    t.highest = std::max(t.highest, v);
    t.last = v;
  };
  // Samples before the first step, so the labels and share the bar starts from are recorded too.
  sample();
  // The cap, about 31 s at the usual 1/64 s step, keeps a bar that never finishes from hanging the
  // test; the check after the loop then fails.
  for (int i = 0; i < 2000 && r.RunningSequences() > 0; ++i) {
    g.h.Frame(dt);
    sample();
  }
  EXPECT_EQ(r.RunningSequences(), 0u) << "the bar's segments end";
  return t;
}

void Victory(MatchRig& g, int lvl1, int lvl2, int xp1, int xp2, double dt = kDt) {
  // The levels and experience go out as bare JSON numbers, while the answer is the same in every
  // test.
  g.Receive(R"({"event":"victory","current":true,"answer":"ستاره","lvl1":)" + std::to_string(lvl1) + ",\"lvl2\":" +
            std::to_string(lvl2) + ",\"xp1\":" + std::to_string(xp1) + ",\"xp2\":" + std::to_string(xp2) + "}");
  // This frame lets the dispatcher open the win panel. It takes the caller's step, so the bar
  // never moves by a different length than the case asks for.
  g.h.Frame(dt);
}

TEST(Results, TheWinPanelFillsTheBarThroughEveryLevelUp) {
  using Labels = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* label;
    int lvl1, lvl2, xp1, xp2;
    double dt;
    Labels labels;
    std::vector<std::string> effects;
    float last;
    const char* amount;  // under the bar at the end
  };
  // The rig's formula is 20 x L + 40: 120 at level 4, 140 at 5, 160 at 6.
  const Case cases[] = {
      {"two level-ups: 4 with 30 to 6 with 50",
       4,
       6,
       30,
       50,
       kDt,
       Labels{{"4", "5"}, {"5", "6"}, {"6", "7"}},
       {"5", "6"},
       0.3125f,
       "تجربه: 50 از 160"},
      {"no level change", 4, 4, 30, 90, kDt, Labels{{"4", "5"}}, {}, 0.75f, "تجربه: 90 از 120"},
      {"one level-up", 4, 5, 60, 70, kDt, Labels{{"4", "5"}, {"5", "6"}}, {"5"}, 0.5f, "تجربه: 70 از 140"},
      // The bar's overshoot sets off the effect; the amount says what was earned.
      {"a share that ends within one frame's overshoot of full",
       4,
       4,
       0,
       108,
       0.3,
       Labels{{"4", "5"}},
       {"5"},
       1.0f,
       "تجربه: 108 از 120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchRig g(0);
    Victory(g, c.lvl1, c.lvl2, c.xp1, c.xp2, c.dt);
    ASSERT_TRUE(g.canvas->UI_ResultWin->activeSelf());
    Result& r = ResultOf(g.canvas->UI_ResultWin);
    EXPECT_GE(r.slider->slider->value, static_cast<float>(c.xp1) / 120.f) << "the bar starts at the old share";
    const BarTrace t = Watch(g, r, c.dt);
    EXPECT_EQ(t.labels, c.labels);
    EXPECT_EQ(t.effects, c.effects);
    EXPECT_FLOAT_EQ(t.last, c.last);
    EXPECT_GE(t.lowest, 0.f);
    EXPECT_LE(t.highest, 1.f);
    EXPECT_EQ(g.Clips("levelup"), static_cast<int>(c.effects.size()));
    EXPECT_EQ(r.Text_CurrentLevelEffect->activeSelf(), !c.effects.empty());
    EXPECT_EQ(Text(r.RtlText_XpAmount), c.amount);
  }
}

TEST(Results, WithoutARequirementTheBarIsFullAtOnce) {
  struct Case {
    int lvl1, lvl2;
    std::vector<std::string> effects;
  };
  // Going from 4 to 6 gives a single effect with the final level, unlike the animated bar, which
  // shows one for each level passed.
  for (const Case& c : {Case{4, 6, {"6"}}, Case{4, 4, {}}}) {
    SCOPED_TRACE(c.lvl2);
    MatchRig g(0);
    // With both terms at 0 the requirement is 0 at every level, so there is nothing to divide the
    // experience by. It must be set before the victory arrives, as the panel fills then.
    g.profile->formulaX = 0;
    g.profile->formulaY = 0;
    Victory(g, c.lvl1, c.lvl2, 30, 50);
    Result& r = ResultOf(g.canvas->UI_ResultWin);
    // No segment is started at all, so the values below hold without running further frames.
    EXPECT_EQ(r.RunningSequences(), 0u);
    EXPECT_FLOAT_EQ(r.slider->slider->value, 1.f);
    EXPECT_EQ(Text(r.RtlText_LevelNumberNow), std::to_string(c.lvl2));
    EXPECT_EQ(Text(r.RtlText_LevelNumberNext), std::to_string(c.lvl2 + 1));
    EXPECT_EQ(r.Text_CurrentLevelEffect->activeSelf(), !c.effects.empty());
    if (!c.effects.empty()) { EXPECT_EQ(Text(r.Text_CurrentLevelEffect), c.effects[0]); }
  }
}

TEST(Results, TheWinPanelShowsTheAnswerThePrizeAndBothPlayers) {
  MatchRig g(1);
  // A player's number of tries is the number of their rows, so these give 2 for the player and 1
  // for the rival.
  g.State([](match::MatchState& s) {
    s.OwnPlayerRows = {{{0, 0, 0, 0, 0}}, {{2, 2, 2, 2, 2}}};
    s.RivalPlayerRows = {{{0, 1, 0, 0, 0}}};
  });
  Victory(g, 4, 4, 30, 40);
  Result& r = ResultOf(g.canvas->UI_ResultWin);
  EXPECT_EQ(Text(r.AnswerWord), "ستاره");
  // The prize follows the match type: the second entry of the rig's LeaguesWinnerGold is 100.
  EXPECT_EQ(Text(r.RtlText_CoinNumber), "100");
  EXPECT_EQ(FrameOf(r.OwnPlayerAvatar), "win");
  EXPECT_EQ(FrameOf(r.RivalPlayerAvatar), "loss");
  EXPECT_EQ(g.api->refreshes, 1);
  // The common fill runs at the start of the next frame.
  EXPECT_EQ(Text(r.OwnPlayerName), "");
  // Victory already ran the frame that opened the panel; this second one brings the names, tries
  // and levels.
  g.h.Frame(kDt);
  EXPECT_EQ(Text(r.OwnPlayerName), "من");
  EXPECT_EQ(Text(r.RivalPlayerName), "حریف");
  EXPECT_EQ(Text(r.OwnTryNumber), "2");
  EXPECT_EQ(Text(r.RivalTryNumber), "1");
  EXPECT_EQ(Text(r.OwnLevel), "4");
  EXPECT_EQ(Text(r.RivalLevel), "7");
}

TEST(Results, EachPanelRevealsTheWordAndFramesTheAvatarsItsOwnWay) {
  struct Case {
    const char* label;
    // A member pointer lets one table drive every way of opening a panel, without the server
    // events that normally lead there.
    void (Canvas_MultiPlayer::*open)();
    // Only the loss with play on hides the word, since the player can still go on guessing it.
    const char* answer;  // what the answer shows
    const char *own, *rival;
    // When the word is found while the rival still plays, a mark stands in for the count, although
    // the state already holds one rival row.
    const char* rivalTries;  // after the common fill
    const char* clip;        // as the panel opens
  };
  const Case cases[] = {
      {"final loss", &Canvas_MultiPlayer::OpenUI_ResultLose, "ستاره", "loss", "win", "1", "lose"},
      {"loss with play on", &Canvas_MultiPlayer::OpenUI_ResultLose2, "؟ ؟ ؟ ؟ ؟", "loss", "win", "1", "lose"},
      {"draw", &Canvas_MultiPlayer::OpenUI_ResultDraw, "ستاره", "plain", "plain", "1", "notify"},
      {"no more tries", &Canvas_MultiPlayer::OpenUI_ResultNoMoreTries, "ستاره", "plain", "plain", "1", "notify"},
      {"word found, rival playing", &Canvas_MultiPlayer::OpenUI_ResultFindWord, "ستاره", "plain", "plain", "¿", "win"},
      {"word found after a loss", &Canvas_MultiPlayer::OpenUI_ResultLoseFindWord, "ستاره", "loss", "win", "1",
       "notify"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchRig g(0);
    g.State([](match::MatchState& s) {
      s.AnswerWord = "ستاره";
      s.OwnPlayerRows = {{{0, 0, 0, 0, 0}}, {{1, 0, 0, 0, 0}}, {{2, 2, 2, 2, 2}}};
      s.RivalPlayerRows = {{{0, 1, 0, 0, 0}}};
    });
    (g.canvas->*c.open)();
    g.h.Frame(kDt);
    // The panel just opened is on top of the stack, so the table need not name it.
    Result& r = ResultOf(g.canvas->OpenPanelStack.back());
    EXPECT_EQ(Text(r.AnswerWord), c.answer);
    EXPECT_EQ(FrameOf(r.OwnPlayerAvatar), c.own);
    EXPECT_EQ(FrameOf(r.RivalPlayerAvatar), c.rival);
    EXPECT_EQ(Text(r.RivalTryNumber), c.rivalTries);
    // Not every panel has this field, so it may be null and is checked only where it exists.
    if (r.OwnTryNumber) { EXPECT_EQ(Text(r.OwnTryNumber), "3"); }
    EXPECT_EQ(g.Clips(c.clip), 1);
  }
}

TEST(Results, SinglePlayerPanelsFillOnlyThePlayer) {
  MatchRig g(3);
  g.State([](match::MatchState& s) {
    s.AnswerWord = "ستاره";
    s.OwnPlayerRows = {{{2, 2, 2, 2, 2}}};
    // A leftover rival in the state must not matter: the single-player panel has no rival fields,
    // and the common fill has to skip them rather than follow null pointers.
    s.OtherPlayer.Displayname = "a rival from an earlier match";
  });
  g.canvas->OpenUI_ResultLose();
  g.h.Frame(kDt);
  Result& r = ResultOf(g.canvas->UI_ResultLose);
  EXPECT_EQ(r.RivalPlayerName, nullptr);
  EXPECT_EQ(Text(r.OwnPlayerName), "من");
  EXPECT_EQ(Text(r.OwnTryNumber), "1");
  EXPECT_EQ(Text(r.AnswerWord), "ستاره");
}

}  // namespace
}  // namespace wr::board::testing
