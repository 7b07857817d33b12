// The game on a phone network: real wordrace and wordrace-server programs over real TLS,
// the client in one network namespace and the server in another, joined by a link with
// the delay, jitter, bandwidth and loss of a named profile. Each test runs on "3g" (part
// of every test run) and on "edge" (CTest label edge: longer); the "tunnel" runs cut the
// link in the middle of a match.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "app/NetPlayRig.h"

namespace wr::testing {
namespace {

using namespace std::chrono_literals;

// Dictionary words that miss the answer, ten of them: a single-player board's worth.
const std::vector<std::string> kTenMisses = {"پرنده", "مدرسه", "آسمان", "پاییز", "باران",
                                             "شیرین", "شکلات", "انگور", "گیلاس", "نارنج"};

class NetMatch : public NetPlayRig, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    PlayRig::SetUp();
    if (IsSkipped()) return;
    UseNetwork(GetParam());
  }
  static double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }
  static void EnterSingle(PlayerClient& p) {
    p.Tap(M("MainPanel/Button_Singleplayer"));
    p.WaitScene("Singleplayer", 30);
    p.WaitInactive("Canvas_Singleplayer/UI_SceneChange");
  }
  // Asks for a hint of `kind` on the canvas `canvas`, confirms it, and waits until its
  // answer has spent the button.
  static void Hint(PlayerClient& p, const std::string& canvas, const std::string& kind) {
    const std::string keyboard = canvas + "/GameHandler/UI_Keyboard";
    const std::string panel = canvas + "/UI_Panel_ability";
    p.Tap(keyboard + "/Button_Ability_" + kind);
    p.Run("wait-tappable " + panel + "/Box/Button_Ok 5");
    p.Tap(panel + "/Box/Button_Ok");
    p.WaitActive(keyboard + "/Image_Notactive_" + kind, 20);
    p.WaitInactive(panel, 5);
  }
};

TEST_P(NetMatch, AFirstStartReachesTheMainMenu) {
  StartServer({"--bot-wait", "1"});
  const auto start = std::chrono::steady_clock::now();
  PlayerClient& p = NewPlayer("first");
  std::cout << GetParam() << ": first start to the main menu in " << Since(start) << " s\n";
  EXPECT_EQ(p.ErrorPanelsSince(), "") << p.output();
  EXPECT_EQ(p.Quit(), 0);
}

TEST_P(NetMatch, ASinglePlayerWinThenALoss) {
  StartServer({"--bot-wait", "1"});
  PlayerClient& p = NewPlayer("single");
  const int tries = std::stoi(p.Pref("SinglePlayTry"));
  EnterSingle(p);
  p.Guess(kSingle, kMisses[0]);
  p.WaitCell(kSingle, 0, 1, "ImageIncluded", 20);
  p.Guess(kSingle, kAnswer);
  BackToMenu(p, kSingle, "UI_ResultWin");

  EnterSingle(p);
  for (int row = 0; row < 10; ++row) {
    p.Guess(kSingle, kTenMisses[static_cast<std::size_t>(row)]);
    p.WaitInactive(Single("UI_Loading"), 20);
  }
  BackToMenu(p, kSingle, "UI_ResultLose");
  const PlayerRecord r = ExpectAgreesWithServer(p, "defeat", p.Pref("Displayname"));
  EXPECT_EQ(r.wins, 1);
  EXPECT_EQ(r.losses, 1);
  EXPECT_EQ(std::stoi(p.Pref("SinglePlayTry")), tries - 2) << "one try a game";
  EXPECT_EQ(p.ErrorPanelsSince(), "") << p.output();
  EXPECT_EQ(p.Quit(), 0);
}

TEST_P(NetMatch, ALeagueMatchAgainstTheBotWithEachHintOnce) {
  // The bot's first row, six seconds in, misses; the player finds the word in one.
  StartServer({"--bot-wait", "1", "--bot-row-seconds", "6", "--match-seconds", "120"});
  PlayerClient& p = NewPlayer("hinted");
  p.Tap(M("MainPanel/Leagues/Content/Button_League0"));
  p.WaitScene("Multiplayer", 30);
  p.WaitInactive("Canvas_Multiplayer/UI_SceneChange");
  for (const char* kind : {"WrongWords", "IncludedWords", "CorrectWords"}) Hint(p, kOnline, kind);
  const std::string bot = p.Text(Online("UI_Header_Multiplayer/RivalPlayerName"));
  // The bot is still playing, so the found-the-word panel comes first, but on a slow link
  // the server's "victory" can arrive in the same read and the win opens straight away.
  p.Guess(kOnline, kAnswer);
  BackToMenu(p, kOnline, "UI_ResultWin");
  const PlayerRecord r = ExpectAgreesWithServer(p, "victory", bot);
  EXPECT_EQ(r.wins, 1);
  EXPECT_EQ(p.ErrorPanelsSince(), "") << p.output();
  EXPECT_EQ(p.Quit(), 0);
}

TEST_P(NetMatch, TwoPlayersThroughALeagueMatch) {
  StartServer({"--bot-wait", "60", "--match-seconds", "120"});
  PlayerClient& ali = NewPlayer("ali");
  PlayerClient& sara = NewPlayer("sara");
  Pair(ali, sara);
  sara.Guess(kOnline, kMisses[1]);
  sara.WaitCell(kOnline, 0, 2, "ImageWrong", 20);
  ali.Guess(kOnline, kAnswer);  // after Sara's miss: a win at once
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

INSTANTIATE_TEST_SUITE_P(Profiles, NetMatch, ::testing::Values("3g", "edge"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// "tunnel": 3g, and in the middle of a league match a partition that drops every packet
// both ways, the device's own network up all along. The link looks open through it; the
// guess sent into it comes back scored once TCP or a new link gets through, and the match
// goes on to its result.
class Tunnel : public NetPlayRig, public ::testing::WithParamInterface<std::size_t> {
protected:
  void SetUp() override {
    PlayRig::SetUp();
    if (IsSkipped()) return;
    UseNetwork("tunnel");
  }
};

TEST_P(Tunnel, ALeagueMatchAcrossAPartitionReachesItsResult) {
  const std::chrono::milliseconds length = net().profile().partitions.at(GetParam());
  StartServer({"--bot-wait", "60", "--match-seconds", "180"});
  PlayerClient& ali = NewPlayer("ali");
  PlayerClient& sara = NewPlayer("sara");
  Pair(ali, sara);
  ali.Guess(kOnline, kMisses[0]);
  sara.Guess(kOnline, kMisses[1]);
  ali.WaitCell(kOnline, 0, 1, "ImageIncluded", 20);
  sara.WaitCell(kOnline, 0, 2, "ImageWrong", 20);

  // Ali's second row goes out into the partition.
  net().PartitionFor(length);
  const auto cut = std::chrono::steady_clock::now();
  ali.Guess(kOnline, kMisses[2]);
  ali.WaitCell(kOnline, 1, 0, "ImageWrong", 60);
  const double back = std::chrono::duration<double>(std::chrono::steady_clock::now() - cut - length).count();
  std::cout << "tunnel " << length.count() / 1000 << " s: Ali's row back " << back << " s after the partition ended\n";
  RecordProperty("board_back_seconds", std::to_string(back));
  sara.WaitActive(Online("UI_Header_Multiplayer/RivalList/IndicatorElement1"), 60);
  ali.WaitInactive(Online("UI_Loading"), 20);

  // Ali finds the word in his third row; the match is his once Sara's third row misses.
  ali.Guess(kOnline, kAnswer);
  ali.WaitActive(Online("UI_ResultFindWord"), 20);
  sara.Guess(kOnline, kMisses[3]);
  sara.WaitInactive(Online("UI_Loading"), 20);
  sara.Guess(kOnline, kMisses[0]);
  BackToMenu(ali, kOnline, "UI_ResultWin");
  BackToMenu(sara, kOnline, "UI_ResultLose2");
  EXPECT_EQ(ali.Count("panel: UI_ResultWin"), 1);
  const PlayerRecord winner = ExpectAgreesWithServer(ali, "victory", sara.Pref("Displayname"));
  const PlayerRecord loser = ExpectAgreesWithServer(sara, "defeat", ali.Pref("Displayname"));
  EXPECT_EQ(winner.gold, 500 - 10 + 20) << "one fee, one prize";
  EXPECT_EQ(loser.gold, 500 - 10);
  EXPECT_EQ(ServerRecords(server_.database()).OpenMatches(), 0);
  for (PlayerClient* p : {&ali, &sara}) {
    // The device's network stayed up: never the no-connection panel.
    EXPECT_EQ(p->ErrorPanelsSince().find("UI_Panel_NoConnection"), std::string::npos) << p->name() << "\n"
                                                                                      << p->output();
    std::cout << p->name() << " panels: " << p->ErrorPanelsSince() << "\n";
    EXPECT_EQ(p->Quit(), 0) << p->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Partitions, Tunnel, ::testing::Values(0u, 1u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::to_string(ProfileNamed("tunnel").partitions.at(info.param).count() / 1000) + "s";
                         });

}  // namespace
}  // namespace wr::testing
