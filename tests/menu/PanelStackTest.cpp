// The main menu's panel stack and its gate AllowOpenMenu, stepped on the virtual clock.

#include <gtest/gtest.h>

#include "menu/MenuScene.h"
#include "names/Names.h"
#include "names/PrefKeys.h"

namespace wr::menu::testing {
namespace {

// Drives the handler directly, with no profile, news or match link set up by the fixture. Tests
// call an opener, step the clock by part or all of a transition, and compare the stack, the gate
// and the animator flags.
class PanelStack : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterMenuScene(h.engine(), o);
    h.LoadScene(names::scene::MainMenu);
    h.Frame(kDt);
    m = o.menu;
    ASSERT_NE(m, nullptr);
  }
  // Just short of one transition, then just past it.
  void AlmostAnim() { h.RunFor(kAnim - kDt, kDt); }
  // Two frames after the 15 of AlmostAnim make 17, the same total as Anim, so a test can look at
  // both sides of the 16th frame.
  void FinishAnim() { h.RunFor(2 * kDt, kDt); }
  void Anim() { h.RunFor(kAnim + kDt, kDt); }
  // Lists names from the bottom of the stack to the top; the last one is the panel on show.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (auto* p : m->OpenPanelStack) names.push_back(p->name());
    return names;
  }

  wr::testing::EngineHarness h;
  MenuObjects o;
  MainMenuHandler* m = nullptr;
};

TEST_F(PanelStack, PushHandsOverAfterAnimTimeAndGatesOpenersMeanwhile) {
  // A push has two halves. At once the gate closes, the main panel gets its exit flags and the new
  // panel its entry flags; after AnimTime the new panel joins the stack, the main panel is
  // switched off and the gate opens again.
  m->OpenUI_Results();
  EXPECT_FALSE(m->AllowOpenMenu);
  EXPECT_FALSE(Open(o["MainPanel"]));
  EXPECT_TRUE(Exit(o["MainPanel"]));
  EXPECT_TRUE(Open(o[names::object::UI_Results]));  // the opener animates the new panel in at once

  m->OpenUI_PlayerStats();  // gated: ignored while the push is in flight
  AlmostAnim();
  EXPECT_TRUE(Stack().empty()) << "the panel joins the stack only when the hand-over ends";
  EXPECT_TRUE(o["MainPanel"]->activeSelf());
  FinishAnim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results}));
  EXPECT_TRUE(o[names::object::UI_Results]->activeSelf());
  EXPECT_FALSE(o["MainPanel"]->activeSelf());
  EXPECT_TRUE(m->AllowOpenMenu);
  EXPECT_FALSE(o[names::object::UI_PlayerStats]->activeSelf());
  EXPECT_TRUE(o[names::object::UI_Header]->activeSelf()) << "the ignored header-out opener did not send the header out";
}

TEST_F(PanelStack, PushingTheTopPanelAgainChangesNothing) {
  m->OpenUI_Results();
  Anim();
  // The gate is checked before any frame runs: a push of the panel already on top must not start a
  // transition at all, or openers would be blocked for AnimTime for nothing.
  m->OpentPanelStackPush(o[names::object::UI_Results]);
  EXPECT_TRUE(m->AllowOpenMenu);
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results}));
  EXPECT_TRUE(o[names::object::UI_Results]->activeSelf());
}

TEST_F(PanelStack, EarlierPanelsStayOnTheStackHidden) {
  m->OpenUI_Results();
  Anim();
  m->OpenUI_PanelNoCoin();
  EXPECT_TRUE(Exit(o[names::object::UI_Results]));
  AlmostAnim();
  EXPECT_TRUE(o[names::object::UI_Results]->activeSelf()) << "the old top animates out for AnimTime";
  FinishAnim();
  EXPECT_FALSE(o[names::object::UI_Results]->activeSelf());
  EXPECT_TRUE(o[names::object::UI_PanelNoCoin]->activeSelf());
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results, names::object::UI_PanelNoCoin}));

  m->OpenUI_PanelExit();  // a third push hides the hidden first entry at once
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results, names::object::UI_PanelNoCoin,
                                               names::object::UI_PanelExit}));
  EXPECT_FALSE(o[names::object::UI_PanelNoCoin]->activeSelf());

  // The pop must undo both things the covering push did to UI_PanelNoCoin, its inactive state and
  // its exit flags. UI_Results, one level lower, stays hidden.
  m->BackBtn();
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results, names::object::UI_PanelNoCoin}));
  EXPECT_TRUE(o[names::object::UI_PanelNoCoin]->activeSelf()) << "the pop shows the new last panel";
  EXPECT_TRUE(Open(o[names::object::UI_PanelNoCoin])) << "and brings it back in: covered, it had gone out";
  EXPECT_FALSE(Exit(o[names::object::UI_PanelNoCoin]));
  EXPECT_FALSE(o[names::object::UI_Results]->activeSelf());
  EXPECT_FALSE(o["MainPanel"]->activeSelf());
}

TEST_F(PanelStack, BackOnAnEmptyStackAsksToQuitAndBackAgainPops) {
  m->BackBtn();
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_PanelExit}));
  EXPECT_TRUE(Open(o[names::object::UI_PanelExit]));

  // The stack now holds the exit panel, so the same button pops instead of asking again. The flags
  // flip on the press, but the entry stays until AnimTime has passed.
  m->BackBtn();
  EXPECT_FALSE(Open(o[names::object::UI_PanelExit]));
  EXPECT_TRUE(Exit(o[names::object::UI_PanelExit]));
  AlmostAnim();
  EXPECT_EQ(Stack().size(), 1u) << "an animated panel leaves after AnimTime";
  FinishAnim();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(o[names::object::UI_PanelExit]->activeSelf());
  EXPECT_TRUE(o["MainPanel"]->activeSelf());
  EXPECT_TRUE(Open(o["MainPanel"]));
  EXPECT_FALSE(Exit(o["MainPanel"]));
}

TEST_F(PanelStack, APanelWithoutAnimatorPopsAtOnce) {
  m->OpenUI_Panel_GeneralError();
  Anim();
  ASSERT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Panel_GeneralError}));
  // No frame runs between the press and the checks: with no exit animation to wait for, the pop is
  // complete when BackBtn returns.
  m->BackBtn();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(o[names::object::UI_Panel_GeneralError]->activeSelf());
  EXPECT_TRUE(o["MainPanel"]->activeSelf());
}

TEST_F(PanelStack, TwoBackPressesWithinAnimTimeMakeTwoPops) {
  m->OpenUI_Results();
  Anim();
  m->OpenUI_PanelNoCoin();
  Anim();
  m->BackBtn();
  h.Frame(kDt);
  // UI_PanelNoCoin is still on top at this second press, one frame after the first. Both panels go
  // nonetheless, so each pop removes whatever is last when it lands, not the panel seen at the
  // press.
  m->BackBtn();  // not gated
  h.RunFor(kAnim + 2 * kDt, kDt);
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(o["MainPanel"]->activeSelf());
  // A third pop scheduled on an already empty stack does nothing.
  m->OpenUI_Results();
  Anim();
  m->BackBtn();
  m->BackBtn();
  h.Frame(kDt);
  // All three presses must fall within AnimTime. Once the stack is empty, a further press would
  // push the exit panel and the final check would fail.
  m->BackBtn();  // the stack still holds the panel: a third pop is scheduled
  h.RunFor(kAnim + 2 * kDt, kDt);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PanelStack, HeaderOutPanelsHideTheHeaderUntilTheNextPop) {
  m->OpenUI_PlayerStats();
  EXPECT_FALSE(Open(o[names::object::UI_Header]));
  EXPECT_TRUE(Exit(o[names::object::UI_Header]));
  Anim();
  EXPECT_FALSE(o[names::object::UI_Header]->activeSelf());

  m->OpenUI_Results();  // not a header-out panel: the header stays hidden
  Anim();
  EXPECT_FALSE(o[names::object::UI_Header]->activeSelf());
  // Popping UI_Results brings the header back even though UI_PlayerStats, which had sent it out,
  // is on top again. The header follows the pop, not the panel left showing.
  m->BackBtn();
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_PlayerStats}));
  EXPECT_TRUE(o[names::object::UI_Header]->activeSelf()) << "shown again although a panel remains";
  EXPECT_TRUE(Open(o[names::object::UI_Header]));
}

TEST_F(PanelStack, EveryHeaderOutOpenerSendsTheHeaderOut) {
  struct Case {
    const char* name;
    std::function<void(MainMenuHandler&)> open;
    const char* panel;
  };
  const Case cases[] = {
      {"player stats", [](MainMenuHandler& m) { m.OpenUI_PlayerStats(); }, names::object::UI_PlayerStats},
      {"other player", [](MainMenuHandler& m) { m.OpenUI_OtherPlayerStats(); }, names::object::UI_OtherPlayerStats},
      {"rating", [](MainMenuHandler& m) { m.OpenUI_PanelRating(); }, names::object::UI_PanelRating},
  };
  // One menu serves all the cases, so each must end with an empty stack and the header back; the
  // pop at the end of the loop sees to that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*m);
    Anim();
    EXPECT_EQ(Stack(), (std::vector<std::string>{c.panel}));
    EXPECT_FALSE(o[names::object::UI_Header]->activeSelf());
    EXPECT_TRUE(Open(o[c.panel]));
    m->BackBtn();
    Anim();
    EXPECT_TRUE(o[names::object::UI_Header]->activeSelf());
    EXPECT_TRUE(Stack().empty());
  }
}

TEST_F(PanelStack, ErrorOpenersHideTheBusyOverlayButAreGatedToo) {
  o[names::object::UI_Loading]->SetActive(true);
  m->OpenUI_Results();
  m->OpenUI_Panel_NoConnection();  // gated during the push: nothing, overlay stays
  EXPECT_TRUE(o[names::object::UI_Loading]->activeSelf());
  Anim();
  m->OpenUI_Panel_NoConnection();
  EXPECT_FALSE(o[names::object::UI_Loading]->activeSelf());
  // The error panel must have joined the stack before the loop starts, because the loop relies on
  // it being the top panel. Its 40 frames cover more than two transitions, long enough for a
  // repeated push to show up as a duplicate.
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results, names::object::UI_Panel_NoConnection}));
  // Asked every frame, as the watchdog does: the panel that is on top stays the only one.
  for (int i = 0; i < 40; ++i) {
    m->OpenUI_Panel_NoConnection();
    h.Frame(kDt);
  }
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results, names::object::UI_Panel_NoConnection}));
  EXPECT_TRUE(m->AllowOpenMenu);
}

TEST_F(PanelStack, MatchNotificationIgnoresTheGateAndTheStack) {
  m->OpenUI_Results();
  ASSERT_FALSE(m->AllowOpenMenu);
  struct Case {
    int type;
    bool win, loss, draw;
  };
  // Type 2 shows the win badge, 1 the loss and 0 the draw, and each call switches the other two
  // off. No frame runs between the calls, so the gate stays closed for all three. Draw comes last,
  // which gives the unknown type below a known state to leave alone.
  for (const Case& c : {Case{2, true, false, false}, Case{1, false, true, false}, Case{0, false, false, true}}) {
    SCOPED_TRACE(c.type);
    m->OpenUI_MatchNotification(c.type);
    EXPECT_EQ(o["NotifWin"]->activeSelf(), c.win);
    EXPECT_EQ(o["NotifLoss"]->activeSelf(), c.loss);
    EXPECT_EQ(o["NotifDraw"]->activeSelf(), c.draw);
    EXPECT_TRUE(o["ImageNotification"]->activeSelf());
    EXPECT_TRUE(o[names::object::UI_MatchNotification]->activeSelf());
  }
  m->OpenUI_MatchNotification(7);  // unknown type: badges as they were
  EXPECT_TRUE(o["NotifDraw"]->activeSelf());
  EXPECT_FALSE(o["NotifWin"]->activeSelf());
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Results}));
}

TEST_F(PanelStack, BackKeyGoesBackOrCancelsMatchmaking) {
  h.input().PressBack();
  h.Frame(kDt);
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_PanelExit}));
  // Closes the exit panel first, so that matchmaking is pushed on an empty stack and is the single
  // entry checked later.
  m->BackBtn();
  Anim();

  m->OpenUI_Matchmaking();
  Anim();
  ASSERT_TRUE(o[names::object::UI_Matchmaking]->activeSelf());
  // The press is picked up in the next frame. The matchmaking panel has no animator, so an
  // ordinary back step would have removed it at once; finding it still on the stack shows that the
  // key took the other path.
  h.input().PressBack();
  h.Frame(kDt);
  Anim();
  EXPECT_EQ(Stack(), (std::vector<std::string>{names::object::UI_Matchmaking}))
      << "the back key during matchmaking only asks the server to cancel";
  EXPECT_TRUE(o[names::object::UI_Matchmaking]->activeSelf());
}

TEST_F(PanelStack, BadgeFollowsTheNotificationCount) {
  m->ChangeImageNotificationStatus(3);
  EXPECT_TRUE(o["ImageNotification"]->activeSelf());
  m->ChangeImageNotificationStatus(0);
  EXPECT_FALSE(o["ImageNotification"]->activeSelf());
}

// With reduced motion a hand-over takes no time: the panel is in place after the next
// frame, and back takes it away in the frame after the press.
TEST_F(PanelStack, WithReducedMotionPanelsComeAndGoAtTheNextFrame) {
  h.engine().appearance().reducedMotion = true;
  m->OpenUI_PlayerStats();
  h.Frame(kDt);
  EXPECT_EQ(Stack(), std::vector<std::string>{names::object::UI_PlayerStats});
  EXPECT_TRUE(o[names::object::UI_PlayerStats]->activeSelf());
  EXPECT_FALSE(o["MainPanel"]->activeSelf());
  EXPECT_FALSE(o[names::object::UI_Header]->activeSelf()) << "the header went out too";
  EXPECT_TRUE(m->AllowOpenMenu);
  m->BackBtn();
  h.Frame(kDt);
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(o["MainPanel"]->activeSelf());
  EXPECT_TRUE(o[names::object::UI_Header]->activeSelf());
}

TEST_F(PanelStack, SoundSwitchPausesAudioAndRemembersOnlyWhenPressed) {
  m->mute();
  EXPECT_TRUE(h.audio().Paused());
  EXPECT_EQ(h.prefs().GetInt(names::pref::Mute), 1);
  EXPECT_FALSE(o["Button_Mute"]->activeSelf());
  EXPECT_TRUE(o["Button_Unmute"]->activeSelf());
  m->unmute();
  EXPECT_FALSE(h.audio().Paused());
  EXPECT_EQ(h.prefs().GetInt(names::pref::Mute), 0);
  EXPECT_TRUE(o["Button_Mute"]->activeSelf());
  // Pressing the buttons has already written the key. Clearing it lets the last check prove that
  // ChangeSoundStatus pauses the audio without storing anything.
  h.prefs().DeleteAll();
  m->ChangeSoundStatus(1);
  EXPECT_TRUE(h.audio().Paused());
  EXPECT_FALSE(h.prefs().HasKey(names::pref::Mute));
}

TEST_F(PanelStack, FirstShowAppliesTheStoredMuteAndDropsTheEnterAnimation) {
  // SetUp has already shown a menu that found no such key, so the value is written now and the
  // scene loaded again.
  h.prefs().SetInt(names::pref::Mute, 1);
  h.LoadScene(names::scene::MainMenu);  // a fresh menu reads the key at first show
  h.Frame(kDt);
  EXPECT_TRUE(h.audio().Paused());
  EXPECT_TRUE(o["EnterAnim"]->activeSelf());
  // The enter animation and its scene-change parent panel are still needed in the first frame and
  // are switched off after one second, here 64 frames plus one to spare.
  h.RunFor(1.0 + kDt, kDt);
  EXPECT_FALSE(o["EnterAnim"]->activeSelf());
  EXPECT_FALSE(o[names::object::UI_SceneChange]->activeSelf());
  EXPECT_EQ(h.engine().screen().targetFrameRate, 300);
}

TEST_F(PanelStack, OnlyOneControllerIsTheInstance) {
  EXPECT_EQ(MainMenuHandler::instace, m);
  // Adding the component is enough to trigger the check: the object is marked destroyed before
  // Instantiate returns, and the registered instance is left as it was.
  platform::GameObject& second =
      h.engine().Instantiate([](platform::GameObject& g) { g.AddComponent<MainMenuHandler>(); }, "Canvas_MainMenu2");
  EXPECT_TRUE(second.Destroyed()) << "a second controller destroys its object at once";
  h.Frame(kDt);
  EXPECT_EQ(MainMenuHandler::instace, m);
  EXPECT_EQ(h.engine().Find("Canvas_MainMenu2"), nullptr);
  h.LoadScene(names::scene::MainMenu);  // the old controller went with its scene; the new one takes over
  // Compares with o.menu because m still points at the handler that went with the old scene.
  EXPECT_EQ(MainMenuHandler::instace, o.menu);
}

}  // namespace
}  // namespace wr::menu::testing
