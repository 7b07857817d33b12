// The match controller: its panel stack and back button, the escape key over result
// panels, waiting for the rival, the error panels, and leaving the match scene.

#include <gtest/gtest.h>

#include "board/MatchRig.h"
#include "board/UI_Header_MultiplayerExtended.h"
#include "names/Names.h"
#include "names/PrefKeys.h"

namespace wr::board::testing {
namespace {

using namespace std::chrono_literals;

// Works the match controller through its open and close methods, the back key and server messages,
// then reads the result from its panel stack and each panel's animator flags. Opening a panel puts
// it on the stack and hides the one below. Closing has two stages: the flags change first, and the
// object is switched off once AnimTime has passed, so the tests look on both sides of that delay.
// The later tests follow what leads out of a match: results, lost games and scene changes.
std::vector<std::string> Stack(const Canvas_MultiPlayer& c) {
  std::vector<std::string> names;
  for (auto* p : c.OpenPanelStack) names.push_back(p->name());
  return names;
}
// Both flags count: a panel opened again while it was closing must have Exit cleared as well as
// Open set. The animator is read without a null check, so a panel that has none, such as
// UI_Panel_GeneralError, must not be passed.
bool Opening(const platform::GameObject* p) { return p->animator->GetBool("Open") && !p->animator->GetBool("Exit"); }
// True as soon as the close begins, while the object is still active. It does not mean that the
// panel has gone.
bool Closing(const platform::GameObject* p) { return !p->animator->GetBool("Open") && p->animator->GetBool("Exit"); }

TEST(Controller, BackWithNothingOpenAsksToLeaveAndBackAgainClosesTheQuestion) {
  MatchRig g;
  Canvas_MultiPlayer& c = *g.canvas;
  g.h.input().PressBack();
  g.h.Frame(kDt);
  EXPECT_EQ(Stack(c), (std::vector<std::string>{"UI_PanelExitMatch"}));
  EXPECT_TRUE(c.UI_PanelExitMatch->activeSelf());
  EXPECT_TRUE(Opening(c.UI_PanelExitMatch));
  // The question is now on top of the stack, so the same key takes it off instead of asking again.
  g.h.input().PressBack();
  g.h.Frame(kDt);
  EXPECT_TRUE(Closing(c.UI_PanelExitMatch));
  // Stops a frame before the delay ends, where the panel must still be up to play its exit. The
  // two frames below carry the clock past it.
  g.RunFor(c.AnimTime - kDt);
  EXPECT_TRUE(c.UI_PanelExitMatch->activeSelf()) << "closes after AnimTime";
  g.RunFor(2 * kDt);
  EXPECT_FALSE(c.UI_PanelExitMatch->activeSelf());
  EXPECT_TRUE(c.OpenPanelStack.empty());
}

TEST(Controller, TheStackHidesWhatIsBelowAndShowsItAgainOnThePop) {
  MatchRig g;
  Canvas_MultiPlayer& c = *g.canvas;
  c.OpenUI_PanelExitMatch();
  g.board->IncludedBtn();  // the hint panel over the question
  // Names run from the bottom to the top. The covered panel is switched off but keeps its place,
  // which is how a pop can bring it back.
  EXPECT_EQ(Stack(c), (std::vector<std::string>{"UI_PanelExitMatch", "UI_Panel_ability"}));
  EXPECT_FALSE(c.UI_PanelExitMatch->activeSelf());
  c.OpenUI_Panel_ability();  // the top again: not stacked twice, opened again
  EXPECT_EQ(c.OpenPanelStack.size(), 2u);
  EXPECT_TRUE(Opening(c.UI_Panel_ability));
  // The first press uncovers the exit question and the second closes it while the hint panel is
  // still on its way out. Both delayed closes must finish, or one panel would stay on screen with
  // an empty stack.
  c.BackBtn();
  c.BackBtn();  // two presses within AnimTime: two pops
  g.RunFor(c.AnimTime + 2 * kDt);
  EXPECT_TRUE(c.OpenPanelStack.empty());
  EXPECT_FALSE(c.UI_Panel_ability->activeSelf());
  EXPECT_FALSE(c.UI_PanelExitMatch->activeSelf());
  c.Back();  // a pop that finds the stack empty does nothing
  EXPECT_TRUE(c.OpenPanelStack.empty());

  // A panel without an animator closes at once.
  c.OpenUI_Panel_GeneralError();
  // No frame is run before the checks: with no exit animation there is nothing to wait for.
  c.BackBtn();
  EXPECT_TRUE(c.OpenPanelStack.empty());
  EXPECT_FALSE(c.UI_Panel_GeneralError->activeSelf());
}

TEST(Controller, TheEscapeKeyDoesNothingOverAResultPanel) {
  struct Case {
    // A pointer to the opening method, so that one loop can drive every panel in the table.
    void (Canvas_MultiPlayer::*open)();
    bool escapes;
  };
  // The last entry is the control: the same key press closes an ordinary panel, which shows that
  // the press does arrive in the seven cases where nothing happens.
  const Case cases[] = {
      {&Canvas_MultiPlayer::OpenUI_ResultWin, false},          {&Canvas_MultiPlayer::OpenUI_ResultLose, false},
      {&Canvas_MultiPlayer::OpenUI_ResultLose2, false},        {&Canvas_MultiPlayer::OpenUI_ResultDraw, false},
      {&Canvas_MultiPlayer::OpenUI_ResultNoMoreTries, false},  {&Canvas_MultiPlayer::OpenUI_ResultFindWord, false},
      {&Canvas_MultiPlayer::OpenUI_ResultLoseFindWord, false}, {&Canvas_MultiPlayer::OpenUI_OtherPlayerStats, true},
  };
  for (const Case& c : cases) {
    MatchRig g;
    (g.canvas->*c.open)();
    platform::GameObject* top = g.canvas->OpenPanelStack.back();
    SCOPED_TRACE(top->name());
    g.h.input().PressBack();
    g.h.Frame(kDt);
    // One frame is enough, as the flags change when a close starts. Over a result panel they must
    // be left as they were.
    EXPECT_EQ(Closing(top), c.escapes);
  }
}

TEST(Controller, TheExtendedHeaderFetchesTheMatchAndEscapeClosesIt) {
  MatchRig g;
  g.canvas->OpenUI_Header_MultiplayerExtended();
  // Opening the panel sends one fetch. No reply is given in this test, so the names, levels and
  // coins below come from what the client already holds.
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/fetch"}));
  platform::GameObject* panel = g.canvas->UI_Header_MultiplayerExtended;
  EXPECT_TRUE(panel->activeSelf());
  auto* extended = panel->GetComponent<UI_Header_MultiplayerExtended>();
  EXPECT_EQ(extended->RivalPlayerName->text->text, "حریف");
  EXPECT_EQ(extended->RivalPlayerLevel->text->text, "7");
  EXPECT_EQ(extended->OwnPlayerLevel->text->text, "4");
  EXPECT_EQ(extended->RtlText_CoinNumber->text->text, "100");
  // Both headers must count to the same end, or the two clocks would show different times for one
  // match.
  EXPECT_EQ(extended->matchEnd(), g.header->matchEnd());
  g.h.input().PressBack();
  g.RunFor(g.canvas->AnimTime + 2 * kDt);
  EXPECT_FALSE(panel->activeSelf());
}

TEST(Controller, WaitingForTheRivalFreezesTheBoardUntilTheResult) {
  for (bool noMoreTries : {false, true}) {
    SCOPED_TRACE(noMoreTries ? "no more tries" : "word found");
    MatchRig g;
    Canvas_MultiPlayer& c = *g.canvas;
    // The two results have separate panels and separate calls into waiting mode, and both must
    // leave the board in the same state.
    platform::GameObject* panel = noMoreTries ? c.UI_ResultNoMoreTries : c.UI_ResultFindWord;
    noMoreTries ? c.OpenUI_ResultNoMoreTries() : c.OpenUI_ResultFindWord();
    noMoreTries ? c.WatingModeEnableNoMoreTy() : c.WatingModeEnable();
    // The stack is empty straight away, although the panel itself remains until AnimTime has
    // passed.
    EXPECT_TRUE(c.OpenPanelStack.empty());
    EXPECT_TRUE(Closing(panel));
    g.RunFor(c.AnimTime + 2 * kDt);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(g.board->WatingMode);
    // Tries the ways in one after another: typing, removing, submitting and the hints. Empty Words
    // shows that no letter got in, the empty stack that no panel opened, and the empty list of
    // sent topics that no request left.
    g.Type("پرن");
    g.board->RemoveWord();
    g.board->submit();
    g.board->CorrectBtn();
    g.board->Ability_CorrectWordsReq();
    EXPECT_TRUE(g.board->Words.empty());
    EXPECT_TRUE(c.OpenPanelStack.empty());
    EXPECT_TRUE(g.Sent().empty());
    // A "current" of true means the result belongs to the match on screen, so its panel opens even
    // though the board is frozen.
    g.Receive(R"({"event":"draw","current":true,"answer":"ستاره"})");
    g.h.Frame(kDt);
    EXPECT_TRUE(c.UI_ResultDraw->activeSelf());
  }
}

TEST(Controller, ErrorPanelsHideTheBusyOverlayAndStayOneDeep) {
  MatchRig g;
  Canvas_MultiPlayer& c = *g.canvas;
  c.ShowLoading(true);
  // Asking for the panel already on top must not stack it again, or the player would have to close
  // one copy for each frame that asked.
  for (int i = 0; i < 3; ++i) c.OpenUI_Panel_NoConnection();  // the watchdog asks every frame
  EXPECT_EQ(Stack(c), (std::vector<std::string>{"UI_Panel_NoConnection"}));
  EXPECT_FALSE(c.UI_Loading->activeSelf());
  g.Receive(R"({"entity":"match","type":"no_gold"})", "err");
  g.h.Frame(kDt);
  EXPECT_EQ(g.api->errors, 1) << "an unexpected error reply goes to the HTTP client's error path";
}

TEST(Controller, AMatchNoticeShowsOnlyItsMarkOutsideTheStack) {
  struct Case {
    const char* event;
    const char* mark;
  };
  for (const Case& c : {Case{"victory", "NotifWin"}, Case{"defeat", "NotifLoss"}, Case{"draw", "NotifDraw"}}) {
    SCOPED_TRACE(c.event);
    MatchRig g;
    // With "current" false the result belongs to another match, so a notice appears in place of a
    // result panel.
    g.Receive(std::string(R"({"event":")") + c.event + R"(","current":false})");
    g.h.Frame(kDt);
    EXPECT_TRUE(g.canvas->UI_MatchNotification->activeSelf());
    // Comparing each mark's name with the expected one checks the shown mark and the two hidden
    // ones in a single pass.
    for (platform::GameObject* m : {g.canvas->NotifWin, g.canvas->NotifLoss, g.canvas->NotifDraw})
      EXPECT_EQ(m->activeSelf(), m->name() == c.mark) << m->name();
    EXPECT_TRUE(g.canvas->OpenPanelStack.empty());
    EXPECT_EQ(g.api->refreshes, 2) << "the notice and the dispatcher each ask for the profile";
  }
}

TEST(Controller, LeavingClearsTheMatchStateBeforeTheMenuLoads) {
  MatchRig g;
  // Fills what a finished match leaves behind. Left in place, the old answer would send the next
  // match's guesses to validate.
  g.State([](match::MatchState& s) {
    s.AnswerWord = "ستاره";
    s.Defeat = true;
    s.OwnPlayerRows = {{{2, 2, 2, 2, 2}}};
  });
  g.canvas->OpenUI_PanelExitMatch();
  g.canvas->MainMenuOpen();
  g.canvas->MainMenuOpen();  // a double tap starts no second change
  // Read before any frame runs, so the clearing has to happen inside MainMenuOpen itself and not
  // when the new scene loads.
  g.State([](const match::MatchState& s) {
    EXPECT_TRUE(s.AnswerWord.empty());
    EXPECT_FALSE(s.Defeat);
    EXPECT_TRUE(s.OwnPlayerRows.empty());
  });
  EXPECT_TRUE(g.canvas->ExitAnim->activeSelf());
  // The exit animation is already showing, but the match scene stays active until kAnimTime has
  // passed.
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Multiplayer);
  g.RunFor(scenes::kAnimTime + 4 * kDt);
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::MainMenu);
  g.Receive(R"({"event":"submitted","me":true,"entity":[2,0,0,0,0]})");
  g.h.Frame(kDt);  // a row after the match scene is gone is dropped from the screen
}

TEST(Controller, GoingToTheLoadingSceneStartsAFreshGameManager) {
  MatchRig g;
  g.h.prefs().SetInt(names::pref::TutorialPassed, 1);
  // Registered before the scene change, because the loading scene builds its game manager from
  // this template. The empty one adds no components.
  g.h.engine().RegisterTemplate(names::object::Gamemanager,
                                [](platform::GameObject&) {});  // no requests leave the test
  g.canvas->OpenLoading();
  g.RunFor(scenes::kAnimTime + 4 * kDt);
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Loading);
  // The scene made a new game manager from its template; the old one and the link are gone.
  platform::GameObject* gm = g.h.engine().Find(names::object::Gamemanager);
  ASSERT_NE(gm, nullptr);
  // The rig's recording client sat on the old game manager, so its absence shows that this is a
  // new object and not the old one kept alive.
  EXPECT_EQ(gm->GetComponent<RecordingApi>(), nullptr);
  EXPECT_EQ(g.h.engine().Find(names::object::socket), nullptr);
}

// A "defeat" with time left, online or alone: the play-on panel hides the word, further
// guesses go to validate, and the clock's end makes the loss final, with the word.
TEST(Controller, ALossWithTimeLeftOffersPlayOnThenTheClockEndMakesItFinal) {
  for (int league : {0, 3}) {
    SCOPED_TRACE(league == 3 ? "alone" : "online");
    MatchRig g(league);
    g.Receive(R"({"event":"defeat","current":true,"answer":"ستاره"})");
    g.h.Frame(kDt);
    EXPECT_GT(std::chrono::duration<double>(g.header->matchEnd() - g.h.engine().Now()).count(), 100);
    ASSERT_TRUE(g.canvas->UI_ResultLose2->activeSelf());
    EXPECT_EQ(g.canvas->UI_ResultLose2->Child("Box/Answer/AnswerWord")->text->text, "؟ ؟ ؟ ؟ ؟")
        << "the word stays hidden";
    g.State([&](const match::MatchState& s) { EXPECT_EQ(s.Defeat, league != 3) << "alone it is never set"; });
    g.canvas->UI_ResultLose2->Child("Box/Button_PlayOn")->button->onClick();
    g.RunFor(g.canvas->AnimTime + 2 * kDt);
    g.Type("پرنده");
    g.board->submit();
    EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/validate"}));
    g.header->SetMatchEnd(g.h.engine().Now() + 1s);
    g.RunFor(1.5);
    EXPECT_TRUE(g.canvas->UI_ResultLose->activeSelf());
    EXPECT_EQ(g.canvas->UI_ResultLose->Child("Box/Answer/AnswerWord")->text->text, "ستاره");
    ASSERT_NE(g.canvas->UI_ResultLose->Child("Box/Button_MainMenu"), nullptr);
    g.canvas->UI_ResultLose->Child("Box/Button_MainMenu")->button->onClick();
    g.RunFor(scenes::kAnimTime + 4 * kDt);
    EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::MainMenu);
  }
}

}  // namespace
}  // namespace wr::board::testing
