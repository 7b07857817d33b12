// Two real wordrace programs, headless, in one league match against each other on one
// real development server over TLS: each types its own words, the rival's rows reach the
// other's header, the winner's and the loser's result panels open, the loser plays on to
// find the word, and each one's gold, level and history agree with the server.

#include "app/PlayRig.h"

namespace wr::testing {
namespace {

class TwoPlayers : public PlayRig {};

TEST_F(TwoPlayers, ALeagueMatchToAResultOnBothThatTheServerAgreesWith) {
  StartServer({"--bot-wait", "60", "--match-seconds", "120"});
  PlayerClient& ali = NewPlayer("ali");
  PlayerClient& sara = NewPlayer("sara");
  const std::string aliName = ali.Pref("Displayname"), saraName = sara.Pref("Displayname");
  Pair(ali, sara);
  EXPECT_EQ(ali.WaitText(Online("UI_Header_Multiplayer/RivalPlayerName"), saraName), saraName);
  EXPECT_EQ(sara.WaitText(Online("UI_Header_Multiplayer/RivalPlayerName"), aliName), aliName);

  // Ali misses in the first row; Sara sees his row.
  ali.Guess(kOnline, kMisses[0]);
  ali.WaitCell(kOnline, 0, 1, "ImageIncluded");
  sara.WaitActive(Online("UI_Header_Multiplayer/RivalList/IndicatorElement0"));
  EXPECT_EQ(sara.Text(Online("UI_Header_Multiplayer/RivalPlayerTrys")), "1");

  // Sara finds the word in her first row: she wins, Ali may play on.
  sara.Guess(kOnline, kAnswer);
  sara.WaitActive(Online("UI_ResultWin"));
  EXPECT_EQ(sara.Text(Online("UI_ResultWin/Box/Answer/AnswerWord")), kAnswer);
  ali.WaitTappable(Online("UI_ResultLose2/Box/Button_PlayOn"));
  ali.Tap(Online("UI_ResultLose2/Box/Button_PlayOn"));
  ali.WaitInactive(Online("UI_ResultLose2"));
  ali.Guess(kOnline, kAnswer);
  ali.WaitActive(Online("UI_ResultLoseFindWord"));
  EXPECT_EQ(ali.Text(Online("UI_Header_Multiplayer/OwnPlayerTrys")), "2");

  BackToMenu(sara, kOnline, "UI_ResultWin");
  BackToMenu(ali, kOnline, "UI_ResultLoseFindWord");
  // League 0: fee 10, prize 20, 20 experience for the win.
  const PlayerRecord winner = ExpectAgreesWithServer(sara, "victory", aliName);
  const PlayerRecord loser = ExpectAgreesWithServer(ali, "defeat", saraName);
  EXPECT_EQ(winner.gold, 500 - 10 + 20);
  EXPECT_EQ(winner.xp, 20);
  EXPECT_EQ(winner.wins, 1);
  EXPECT_EQ(loser.gold, 500 - 10);
  EXPECT_EQ(loser.xp, 0);
  EXPECT_EQ(loser.losses, 1);
  for (PlayerClient* p : {&ali, &sara}) {
    EXPECT_EQ(p->ErrorPanelsSince(), "") << p->name() << "\n" << p->output();
    EXPECT_EQ(p->Quit(), 0) << p->name();
  }
}

}  // namespace
}  // namespace wr::testing
