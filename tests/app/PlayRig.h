#pragma once
// Real players against one real development server of the test's own, whose hidden word
// is always kAnswer: boots, pairings, the way back to the menu, and the check that what a
// player sees of their gold, level and history is what the server wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerClient.h"
#include "app/ServerProcess.h"
#include "app/ServerRecords.h"
#include "support/TempDir.h"

namespace wr::testing {

inline const std::string kAnswer = "ستاره";
// Dictionary words that share nothing in place with kAnswer.
inline const std::vector<std::string> kMisses = {"باران", "پرنده", "آسمان", "مدرسه"};

inline std::string M(const std::string& path) { return std::string(kMenu) + "/" + path; }
inline std::string Online(const std::string& path) { return std::string(kOnline) + "/" + path; }
inline std::string Single(const std::string& path) { return std::string(kSingle) + "/" + path; }

class PlayRig : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(WR_SERVER_BIN) || !std::filesystem::exists(WR_CLIENT_BIN))
      GTEST_SKIP() << "needs " << WR_CLIENT_BIN << " and " << WR_SERVER_BIN;
    std::ofstream(dir_.path() / "answers.txt") << kAnswer << "\n";
  }

  // The server, always drawing kAnswer, with `flags` besides.
  void StartServer(std::vector<std::string> flags) {
    flags.insert(flags.end(), {"--answers", (dir_.path() / "answers.txt").string(), "--seed", "7"});
    server_.Start(dir_.path() / "server", std::move(flags));
  }

  // A new player, booted to the main menu through `address` (the server's by default).
  PlayerClient& NewPlayer(const std::string& name, const ServerAddress* address = nullptr) {
    players_.push_back(std::make_unique<PlayerClient>(name));
    PlayerClient& p = *players_.back();
    p.Start(dir_.path() / name, address ? *address : server_.address(), clientLauncher_);
    p.Boot();
    return p;
  }

  // Both players ask for a league match at once and meet in it.
  static void Pair(PlayerClient& a, PlayerClient& b, int league = 0) {
    a.TapLeague(league);
    b.TapLeague(league);
    for (PlayerClient* p : {&a, &b}) {
      p->WaitScene("Multiplayer", 30);
      p->WaitInactive("Canvas_Multiplayer/UI_SceneChange");
    }
  }

  // From a result panel of the match canvas `canvas` back to the main menu.
  static void BackToMenu(PlayerClient& p, const std::string& canvas, const std::string& panel) {
    p.WaitTappable(canvas + "/" + panel + "/Box/Button_MainMenu", 30);
    p.Tap(canvas + "/" + panel + "/Box/Button_MainMenu");
    p.WaitScene("MainMenu");
    p.WaitInactive("Canvas_MainMenu/UI_SceneChange");
  }

  // What the player sees in the menu agrees with what the server wrote: gold, level and
  // the newest history row, whose outcome is `outcome`. Returns the server's record.
  PlayerRecord ExpectAgreesWithServer(PlayerClient& p, const std::string& outcome, const std::string& rivalName) {
    const std::string id = p.Pref("Username");
    ServerRecords records(server_.database());
    const PlayerRecord r = records.Player(id);
    EXPECT_EQ(r.ledger, r.gold) << p.name() << ": the gold ledger adds up";
    EXPECT_EQ(p.WaitText(M("UI_Header/Coins/TextCoinNumber"), std::to_string(r.gold)), std::to_string(r.gold))
        << p.name();
    EXPECT_EQ(p.Text(M("UI_Header/Level")), std::to_string(r.level)) << p.name();
    const auto history = records.History(id);
    if (outcome.empty()) {
      EXPECT_TRUE(history.empty()) << p.name();
      return r;
    }
    if (history.empty()) {
      ADD_FAILURE() << p.name() << ": no history on the server";
      return r;
    }
    EXPECT_EQ(history.front().outcome, outcome) << p.name();
    EXPECT_EQ(history.front().answer, kAnswer) << p.name();
    p.Tap(M("MainPanel/MenuBar/Button_History"));
    const std::string row = M("UI_Results/ResultList/Content/Row0/");
    p.WaitActive(row + "RtlText_AnswerWord");
    EXPECT_EQ(p.Text(row + "RtlText_AnswerWord"), kAnswer) << p.name();
    EXPECT_EQ(p.Text(row + "RtlText_Playername"), rivalName) << p.name();
    p.Run("back");
    p.WaitInactive(M("UI_Results"));
    return r;
  }

  TempDir dir_{"wr-play"};
  std::vector<std::string> clientLauncher_;  // what players' programs run after (a namespace's)
  ServerProcess server_;
  std::vector<std::unique_ptr<PlayerClient>> players_;
};

}  // namespace wr::testing
