// Real wordrace programs, headless, against a real development server over TLS while
// things go wrong mid-match: the server killed and started again, the network gone for
// 3 s and for 6 s. Each ends in the panel the game is meant to show, and afterwards gold,
// tries and results on screen agree with what the server wrote.

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iostream>

#include "app/PlayRig.h"

namespace wr::testing {
namespace {

using namespace std::chrono_literals;

class Faults : public PlayRig {
protected:
  // Seconds between two moments of the test, for the driver's sleep.
  static std::string SecondsLeft(std::chrono::steady_clock::time_point since, std::chrono::milliseconds total) {
    const auto left =
        total - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
    return std::to_string(std::max<long long>(0, left.count()) / 1000.0);
  }
  // The seconds a wait took, from its "ok" line ("wait-active PATH 0.12s").
  static double WaitSeconds(const std::string& ok) {
    const auto blank = ok.rfind(' ');
    return blank == std::string::npos ? -1 : std::stod(ok.substr(blank + 1));
  }
};

TEST_F(Faults, TheServerKilledMidMatchAndStartedAgainEndsInTheGeneralErrorPanelWithTheFeeBack) {
  StartServer({"--bot-wait", "1", "--match-seconds", "90"});
  PlayerClient& p = NewPlayer("crash");
  p.Tap(M("MainPanel/Leagues/Content/Button_League0"));
  p.WaitScene("Multiplayer", 30);
  p.WaitInactive("Canvas_Multiplayer/UI_SceneChange");
  p.Guess(kOnline, kMisses[0]);
  p.WaitCell(kOnline, 0, 1, "ImageIncluded");

  server_.Restart();
  EXPECT_NE(server_.output().find("closed 1 unfinished matches"), std::string::npos) << server_.output();
  // The link comes back to a server that has no such match.
  p.WaitActive(Online("UI_Panel_GeneralError"), 30);
  p.Tap(Online("UI_Panel_GeneralError/Box/Button_Back"));
  p.Tap(Online("UI_Header_Multiplayer/Button_Exit"));
  p.WaitTappable(Online("UI_PanelExitMatch/Box/Button_Leave"));
  p.Tap(Online("UI_PanelExitMatch/Box/Button_Leave"));
  p.WaitScene("MainMenu");

  const PlayerRecord r = ExpectAgreesWithServer(p, "", "");
  EXPECT_EQ(r.gold, 500) << "the entry fee of the cut match came back";
  EXPECT_EQ(r.wins + r.losses + r.draws, 0);
  EXPECT_EQ(ServerRecords(server_.database()).OpenMatches(), 0);
  EXPECT_EQ(p.ErrorPanelsSince(), "panel: UI_Panel_GeneralError\n") << p.output();
  EXPECT_EQ(p.Quit(), 0);
}

TEST_F(Faults, TheNetworkOffForThreeSecondsMidMatchResumesTheMatchWithNoPanel) {
  StartServer({"--bot-wait", "60", "--match-seconds", "120"});
  PlayerClient& ali = NewPlayer("ali");
  PlayerClient& sara = NewPlayer("sara");
  Pair(ali, sara);

  // Ali's row goes out as his network goes: its score comes back to a closed link.
  ali.Guess(kOnline, kMisses[0], "network off");
  const auto off = std::chrono::steady_clock::now();
  sara.Guess(kOnline, kMisses[1]);
  sara.WaitCell(kOnline, 0, 2, "ImageWrong");
  ali.Run("sleep " + SecondsLeft(off, 3s));
  ali.Run("network on");
  // Within moments of the link being back, Sara's row and his own are on Ali's screen.
  const double redrawn =
      WaitSeconds(ali.Run("wait-active " + Online("UI_Header_Multiplayer/RivalList/IndicatorElement0") + " 10"));
  ali.WaitCell(kOnline, 0, 1, "ImageIncluded");
  ali.WaitInactive(Online("UI_Loading"));
  std::cout << "rows redrawn " << redrawn << " s after the network came back\n";
  RecordProperty("redrawn_seconds", std::to_string(redrawn));
  EXPECT_EQ(ali.Text(Online("UI_Header_Multiplayer/OwnPlayerTrys")), "1");
  EXPECT_EQ(ali.Text(Online("UI_Header_Multiplayer/RivalPlayerTrys")), "1");

  // The match goes on: Ali finds the word in his second row, Sara's second row misses.
  ali.Guess(kOnline, kAnswer);
  ali.WaitActive(Online("UI_ResultFindWord"));
  sara.Guess(kOnline, kMisses[2]);
  BackToMenu(ali, kOnline, "UI_ResultWin");
  BackToMenu(sara, kOnline, "UI_ResultLose2");
  const PlayerRecord winner = ExpectAgreesWithServer(ali, "victory", sara.Pref("Displayname"));
  const PlayerRecord loser = ExpectAgreesWithServer(sara, "defeat", ali.Pref("Displayname"));
  EXPECT_EQ(winner.gold, 500 - 10 + 20);
  EXPECT_EQ(loser.gold, 500 - 10);
  for (PlayerClient* p : {&ali, &sara}) {
    EXPECT_EQ(p->ErrorPanelsSince(), "") << p->name() << "\n" << p->output();
    EXPECT_EQ(p->Quit(), 0) << p->name();
  }
}

TEST_F(Faults, TheNetworkOffForSixSecondsMidGameOpensTheNoConnectionPanelAndLosesNothing) {
  // Long enough for the game to outlast the fault and the restart.
  StartServer({"--bot-wait", "1", "--match-seconds", "30"});
  PlayerClient& p = NewPlayer("offline");
  const int tries = std::stoi(p.Pref("SinglePlayTry"));
  p.Tap(M("MainPanel/Button_Singleplayer"));
  p.WaitScene("Singleplayer", 30);
  p.WaitInactive("Canvas_Singleplayer/UI_SceneChange");
  p.Guess(kSingle, kMisses[0]);
  p.WaitCell(kSingle, 0, 1, "ImageIncluded");

  p.Run("network off");
  const auto off = std::chrono::steady_clock::now();
  p.WaitActive(Single("UI_Panel_NoConnection"), 10);
  p.Run("sleep " + SecondsLeft(off, 6s));
  p.Run("network on");
  // The link is back within a frame; the panel stays for the player to act on. Its button
  // starts the game over, and the game's end reaches the menu as a notice.
  p.Tap(Single("UI_Panel_NoConnection/Box/Button_Ok"));
  p.WaitScene("Loading");
  p.WaitScene("MainMenu", 30);
  p.WaitInactive("Canvas_MainMenu/UI_SceneChange");
  p.WaitTappable(M("UI_MatchNotification/Box/Button_Close"), 60);
  p.Tap(M("UI_MatchNotification/Box/Button_Close"));

  const PlayerRecord r = ExpectAgreesWithServer(p, "defeat", p.Pref("Displayname"));
  EXPECT_EQ(r.gold, 500) << "a single-player game costs no gold";
  EXPECT_EQ(r.losses, 1);
  EXPECT_EQ(std::stoi(p.Pref("SinglePlayTry")), tries - 1) << "one try for one game";
  EXPECT_EQ(p.ErrorPanelsSince(), "panel: UI_Panel_NoConnection\n") << p.output();
  EXPECT_EQ(p.Quit(), 0);
}

// The program's own server process (the embedded one) killed mid-game: the game starts
// it again and says so once; the cut game ends in the connection-error panel, and after
// it the player is back in play. What the menu shows agrees with that server's records.
TEST_F(Faults, TheEmbeddedServerKilledMidGameIsStartedAgainAndPlayGoesOn) {
  // The embedded server draws its answer from its own list: these words are in the
  // dictionary but never an answer, so no guess can end a game.
  const std::vector<std::string> misses = {"آبرنگ", "آبنوس", "آلبوم"};
  PlayerClient p("embedded");
  p.StartEmbedded(dir_.path() / "embedded");
  p.Boot();
  const int tries = std::stoi(p.Pref("SinglePlayTry"));
  p.Tap(M("MainPanel/Button_Singleplayer"));
  p.WaitScene("Singleplayer", 30);
  p.WaitInactive("Canvas_Singleplayer/UI_SceneChange");
  p.Guess(kSingle, misses[0]);
  p.WaitInactive(Single("UI_Loading"), 10);

  // Its one child is the server.
  std::ifstream children("/proc/" + std::to_string(p.pid()) + "/task/" + std::to_string(p.pid()) + "/children");
  pid_t server = 0;
  children >> server;
  ASSERT_GT(server, 0);
  kill(server, SIGKILL);
  p.Guess(kSingle, misses[1]);
  p.WaitTappable(Single("UI_Panel_GeneralError/Box/Button_Back"), 30);
  p.Tap(Single("UI_Panel_GeneralError/Box/Button_Back"));
  p.WaitTappable(Single("UI_Header_Singleplayer/Button_Exit"));
  p.Tap(Single("UI_Header_Singleplayer/Button_Exit"));
  p.WaitTappable(Single("UI_PanelExitMatch/Box/Button_Leave"));
  p.Tap(Single("UI_PanelExitMatch/Box/Button_Leave"));
  p.WaitScene("MainMenu");
  p.WaitInactive("Canvas_MainMenu/UI_SceneChange");

  // Back in play on the server that came back.
  p.Tap(M("MainPanel/Button_Singleplayer"));
  p.WaitScene("Singleplayer", 30);
  p.WaitInactive("Canvas_Singleplayer/UI_SceneChange");
  p.Guess(kSingle, misses[2]);
  p.WaitInactive(Single("UI_Loading"), 10);
  EXPECT_EQ(p.Text(Single("GameHandler/wordlist/Content/Row0/Cell0/character")), "آ") << "a new game's first row";
  EXPECT_EQ(p.Count("server: the embedded server ended and runs again on " +
                    p.output().substr(p.output().find("server: https://") + 8,
                                      p.output().find(" (embedded)") - p.output().find("server: https://") - 8)),
            1)
      << p.output();
  EXPECT_EQ(std::stoi(p.Pref("SinglePlayTry")), tries - 2) << "a try for each game";
  ServerRecords records(dir_.path() / "embedded" / "data" / "server" / "wordrace.db");
  const PlayerRecord r = records.Player(p.Pref("Username"));
  EXPECT_EQ(r.ledger, r.gold);
  EXPECT_EQ(r.gold, 500);
  EXPECT_EQ(records.OpenMatches(), 1) << "the game in play; the cut one was closed";
  EXPECT_EQ(p.Quit(), 0);
}

}  // namespace
}  // namespace wr::testing
