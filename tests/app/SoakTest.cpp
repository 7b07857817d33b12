// Two real wordrace programs, headless, playing 50 short league matches in a row on one
// development server: against each other (won by one, by the other, or drawn) and, in
// other leagues at the same time, against the bots. Every panel on the way opens within
// its bound, no error panel opens, and neither program grows: its resident memory after
// the 50th match is within 10 % of what it was after the 5th.

#include <chrono>
#include <iostream>

#include "app/PlayRig.h"

namespace wr::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMatches = 50;

class Soak : public PlayRig {
protected:
  // One match of kind `round % 4`; both players end back in the menu.
  void PlayRound(int round, PlayerClient& ali, PlayerClient& sara) {
    switch (round % 4) {
      case 0:  // Ali finds the word alone: his win when the clock ends, Sara's final loss.
        Pair(ali, sara);
        ali.Guess(kOnline, kAnswer);
        BackToMenu(ali, kOnline, "UI_ResultWin");
        BackToMenu(sara, kOnline, "UI_ResultLose");
        break;
      case 1:  // Both miss: a draw on the clock.
        Pair(ali, sara);
        ali.Guess(kOnline, kMisses[0]);
        sara.Guess(kOnline, kMisses[1]);
        BackToMenu(ali, kOnline, "UI_ResultDraw");
        BackToMenu(sara, kOnline, "UI_ResultDraw");
        break;
      case 2:  // Each in a league of their own, against a bot that has no time for a row.
        ali.TapLeague(0);
        sara.TapLeague(1);
        for (PlayerClient* p : {&ali, &sara}) p->WaitScene("Multiplayer", 30);
        BackToMenu(ali, kOnline, "UI_ResultDraw");
        BackToMenu(sara, kOnline, "UI_ResultDraw");
        break;
      default:  // Sara finds the word alone.
        Pair(ali, sara);
        sara.Guess(kOnline, kAnswer);
        BackToMenu(sara, kOnline, "UI_ResultWin");
        BackToMenu(ali, kOnline, "UI_ResultLose");
        break;
    }
  }
};

TEST_F(Soak, FiftyMatchesInARowWithoutALeakOrAStuckPanel) {
  // Matches of 4 s; a bot after 1 s (the rows of bots take 7 s at least).
  StartServer({"--bot-wait", "1", "--match-seconds", "4"});
  PlayerClient& ali = NewPlayer("ali");
  PlayerClient& sara = NewPlayer("sara");
  const auto start = Clock::now();
  long fifth[2] = {0, 0};
  for (int round = 0; round < kMatches && !HasFailure(); ++round) {
    PlayRound(round, ali, sara);
    if (round == 4) fifth[0] = ali.RssKiB(), fifth[1] = sara.RssKiB();
  }
  ASSERT_FALSE(HasFailure()) << "stopped at the first panel that did not come";
  const long last[2] = {ali.RssKiB(), sara.RssKiB()};
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::cout << kMatches << " matches in " << seconds << " s; resident memory after the 5th and the 50th: ali "
            << fifth[0] << " and " << last[0] << " KiB, sara " << fifth[1] << " and " << last[1] << " KiB\n";
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(fifth[i], 0);
    EXPECT_LE(last[i], fifth[i] * 11 / 10) << (i ? "sara" : "ali");
  }

  // 13 wins each way (rounds 0 and 3 of every four), the rest drawn.
  const int aliWins = (kMatches + 3) / 4, saraWins = (kMatches - 1) / 4;
  ServerRecords records(server_.database());
  const PlayerRecord a = records.Player(ali.Pref("Username")), s = records.Player(sara.Pref("Username"));
  EXPECT_EQ(a.wins, aliWins);
  EXPECT_EQ(a.losses, saraWins);
  EXPECT_EQ(s.wins, saraWins);
  EXPECT_EQ(a.wins + a.losses + a.draws, kMatches);
  EXPECT_EQ(s.wins + s.losses + s.draws, kMatches);
  EXPECT_EQ(a.gold, 500 + 10 * (aliWins - saraWins)) << "a win pays 20 for a fee of 10; a draw pays the fee back";
  for (PlayerClient* p : {&ali, &sara}) {
    EXPECT_EQ(p->WaitText(M("UI_Header/Coins/TextCoinNumber"), std::to_string(p == &ali ? a.gold : s.gold)),
              std::to_string(p == &ali ? a.gold : s.gold));
    EXPECT_EQ(p->ErrorPanelsSince(), "") << p->name();
    EXPECT_EQ(p->Quit(), 0) << p->name();
  }
}

}  // namespace
}  // namespace wr::testing
