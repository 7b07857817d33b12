// A whole online match through the dispatcher: "started" in the main menu, the match
// record, typed and submitted rows for both players, and the victory with its bar.

#include <gtest/gtest.h>

#include "board/MatchRig.h"
#include "board/Result.h"
#include "board/UI_Header_MultiplayerExtended.h"
#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "names/PrefKeys.h"

namespace wr::board::testing {
namespace {

TEST(MatchFlow, AnOnlineMatchFromStartToTheWinPanelAndItsBar) {
  MatchRig g(0, false);
  g.h.LoadScene(names::scene::MainMenu);
  g.RunFor(1.1);
  ASSERT_NE(g.h.engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu), nullptr);
  g.transport.sent.clear();

  // Matched: the decoder fetches the match at once; the menu moves to the match scene.
  g.Receive(R"({"event":"started"})");
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/fetch"}));
  const platform::WallTime created = std::chrono::floor<std::chrono::milliseconds>(g.h.engine().Now());
  g.Receive(R"({"event":"provideMatch","match":{"createdDate":")" + IsoUtc(created) + R"(","players":[)" +
            R"({"user":{"id":"me","name":"من","tag":"1","level":"4","loss":"0","win":"0"}},)" +
            R"({"user":{"id":"bot7","name":"سینا","tag":"9","level":"3","loss":"4","win":"5","avatar":"8"}}]}})");
  for (int i = 0; i < 120 && g.h.engine().ActiveSceneName() != names::scene::Multiplayer; ++i) g.h.Frame(kDt);
  ASSERT_EQ(g.h.engine().ActiveSceneName(), names::scene::Multiplayer);
  g.Enter(names::scene::Multiplayer);  // takes the screens of the scene now active
  EXPECT_GE(g.api->refreshes, 1) << "the profile is refreshed for the new match";
  EXPECT_EQ(g.header->RivalPlayerName->text->text, "سینا");
  EXPECT_EQ(g.header->matchEnd(), created + std::chrono::seconds(120));

  // A first guess and its score, and a rival row.
  g.Type("پرنده");
  g.h.Frame(kDt);
  g.board->UI_Keyboard->Button_Submitte->button->onClick();
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/submit"}));
  EXPECT_TRUE(g.canvas->UI_Loading->activeSelf());
  g.Receive(R"({"event":"submitted","me":true,"entity":[0,1,0,0,2]})");
  g.Receive(R"({"event":"submitted","me":false,"entity":[0,0,1,0,0]})");
  g.h.Frame(kDt);
  EXPECT_FALSE(g.canvas->UI_Loading->activeSelf());
  g.WaitForReveal();
  EXPECT_EQ(g.CellLook(0, 1), "included");
  EXPECT_EQ(g.CellLook(0, 4), "correct");
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("پ")), "wrong");
  EXPECT_EQ(LiveRows(g.header->OwnList), 1);
  EXPECT_EQ(LiveRows(g.header->RivalList), 1);

  // The word, then the victory.
  g.Type("ستاره");
  g.h.Frame(kDt);
  g.board->UI_Keyboard->Button_Submitte->button->onClick();
  g.Receive(R"({"event":"submitted","me":true,"entity":[2,2,2,2,2]})");
  g.Receive(R"({"event":"victory","current":true,"answer":"ستاره","lvl1":"4","lvl2":"5","xp1":"90","xp2":"20"})");
  g.h.Frame(kDt);
  EXPECT_EQ(g.board->ActiveIndex, 2);
  EXPECT_EQ(g.header->OwnPlayerTrys->text->text, "2");
  ASSERT_TRUE(g.canvas->UI_ResultWin->activeSelf());
  Result& r = *g.canvas->UI_ResultWin->GetComponent<Result>();
  EXPECT_EQ(r.AnswerWord->text->text, "ستاره");
  EXPECT_EQ(r.RtlText_CoinNumber->text->text, "50");
  const float start = r.slider->slider->value;
  EXPECT_NEAR(start, 0.75f, 0.02f);  // 90 of 120
  g.RunFor(0.5);
  EXPECT_GT(r.slider->slider->value, start) << "the bar fills";
  g.RunFor(0.6);
  EXPECT_TRUE(r.Text_CurrentLevelEffect->activeSelf());
  EXPECT_EQ(r.Text_CurrentLevelEffect->text->text, "5");
  g.RunFor(1.1);
  EXPECT_FLOAT_EQ(r.slider->slider->value, 20.f / 140.f);
  EXPECT_EQ(r.RtlText_LevelNumberNow->text->text, "5");
  EXPECT_EQ(r.RtlText_LevelNumberNext->text->text, "6");

  // The escape key leaves the result alone; its button leads back to the menu.
  g.h.input().PressBack();
  g.h.Frame(kDt);
  EXPECT_TRUE(g.canvas->UI_ResultWin->animator->GetBool("Open"));
  g.canvas->UI_ResultWin->Child("Box/Button_MainMenu")->button->onClick();
  g.RunFor(scenes::kAnimTime + 4 * kDt);
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::MainMenu);
  g.State([](const match::MatchState& s) { EXPECT_TRUE(s.AnswerWord.empty()); });
}

}  // namespace
}  // namespace wr::board::testing
