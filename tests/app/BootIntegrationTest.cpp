// The real wordrace program, headless, driven by automation scripts against the real
// development server over TLS on loopback: boot and guest registration, the main menu
// with the profile in its header, a single-player start, a league match against the bot,
// and a cancelled matchmaking.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/EmbeddedServer.h"
#include "app/ChildProcess.h"
#include "support/TempDir.h"

namespace wr::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char kMenu[] = "Canvas_MainMenu/SafeArea";

// The server for every case of this program; the bot comes after 3 s, late enough for
// the cancel to arrive first and early enough for a quick league match.
class BootTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!fs::exists(WR_SERVER_BIN)) return;
    dir_ = new testing::TempDir("wr-boot");
    server_ = new EmbeddedServer;
    EmbeddedServer::Options options;
    options.binary = WR_SERVER_BIN;
    options.dataDir = dir_->path() / "server";
    options.extraArgs = {"--bot-wait", "3"};
    if (!server_->Start(options)) startError_ = server_->error();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "no wordrace-server at " << WR_SERVER_BIN;
    ASSERT_TRUE(server_->running()) << startError_;
  }

  struct Run {
    int status = -1;
    std::string output;
    // "ok text PATH = VALUE" and "ok pref KEY = VALUE", by PATH or KEY.
    std::map<std::string, std::string> values;
  };

  // Runs wordrace with a fresh data folder and the script; all its output.
  Run RunClient(const std::string& name, const std::string& script) {
    const fs::path home = dir_->path() / name;
    fs::create_directories(home);
    std::ofstream(home / "script.txt") << script;
    std::ofstream(home / "config.json") << "{}";
    testing::ChildProcess client;
    Run run;
    if (!client.Start({WR_CLIENT_BIN, "--headless", "--config", (home / "config.json").string(), "--data",
                       (home / "data").string(), "--server", server_->baseAddress(), "--host", server_->host(),
                       "--ca", server_->caFile(), "--script", (home / "script.txt").string()},
                      (home / "stderr.txt").string()))
      return run;
    run.status = client.Wait(90s);
    run.output = client.output();
    static const std::regex value(R"(^ok (text|pref) (\S+) = (.*)$)");
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_match(line, m, value)) run.values[m[2]] = m[3];
    }
    return run;
  }

  static std::string Boot() {
    return std::string("set-pref TotPas int 1\n") +
           "wait-scene MainMenu 30\n"
           // The menu takes taps once its enter veil lifts; the match link is up by then.
           "wait-inactive Canvas_MainMenu/UI_SceneChange 10\n"
           "text " + kMenu + "/UI_Header/PlayerName\n"
           "text " + kMenu + "/UI_Header/Level\n"
           "text " + kMenu + "/UI_Header/Coins/TextCoinNumber\n"
           "pref Displayname\npref gold\npref Token\npref Username\n";
  }

  static void ExpectProfileInHeader(const Run& run) {
    const auto& v = run.values;
    ASSERT_TRUE(v.count("Displayname")) << run.output;
    EXPECT_FALSE(v.at("Displayname").empty()) << run.output;
    EXPECT_NE(v.at("Displayname"), "(absent)") << run.output;
    EXPECT_EQ(v.at(std::string(kMenu) + "/UI_Header/PlayerName"), v.at("Displayname")) << run.output;
    EXPECT_EQ(v.at(std::string(kMenu) + "/UI_Header/Coins/TextCoinNumber"), v.at("gold")) << run.output;
    EXPECT_NE(v.at(std::string(kMenu) + "/UI_Header/Level"), "") << run.output;
    // The guest was registered: its token is stored (and never printed).
    EXPECT_EQ(v.at("Token"), "(hidden)") << run.output;
    EXPECT_NE(v.at("Username"), "(absent)") << run.output;
  }

  static testing::TempDir* dir_;
  static EmbeddedServer* server_;
  static std::string startError_;
};

testing::TempDir* BootTest::dir_ = nullptr;
EmbeddedServer* BootTest::server_ = nullptr;
std::string BootTest::startError_;

TEST_F(BootTest, GuestReachesTheMenuAndStartsASinglePlayerGame) {
  Run run = RunClient("single", Boot() + "tap " + kMenu + "/MainPanel/Button_Singleplayer\n" +
                                    "wait-scene Singleplayer 20\n"
                                    "wait-active Canvas_Singleplayer/SafeArea/GameHandler 5\n"
                                    "pref SinglePlayTry\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  ExpectProfileInHeader(run);
  EXPECT_NE(run.output.find("scene: Loading\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("scene: Singleplayer\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("panel: UI_Panel_"), std::string::npos) << "an error panel opened\n" << run.output;
  // The try is spent when the match starts.
  ASSERT_TRUE(run.values.count("SinglePlayTry")) << run.output;
  EXPECT_NE(run.values.at("SinglePlayTry"), "(absent)");
}

TEST_F(BootTest, LeagueMatchStartsAgainstTheBot) {
  Run run = RunClient("league", Boot() + "tap " + kMenu + "/MainPanel/Leagues/Button_League0\n" +
                                    "wait-active " + kMenu + "/UI_Matchmaking 5\n" +
                                    "wait-scene Multiplayer 30\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  ExpectProfileInHeader(run);
  EXPECT_NE(run.output.find("panel: UI_Matchmaking\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("scene: Multiplayer\n"), std::string::npos) << run.output;
}

TEST_F(BootTest, CancelledMatchmakingClosesThePanelWhenTheServerConfirms) {
  Run run = RunClient("cancel", Boot() + "tap " + kMenu + "/MainPanel/Leagues/Button_League0\n" +
                                    "wait-active " + kMenu + "/UI_Matchmaking 5\n" +
                                    "tap " + kMenu + "/UI_Matchmaking/Box/Button_Cancel\n" +
                                    "wait-inactive " + kMenu + "/UI_Matchmaking 10\n" +
                                    "wait-active " + kMenu + "/MainPanel 5\n" +
                                    // Still in the menu well past the bot's arrival time.
                                    "sleep 3.5\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("panel closed: UI_Matchmaking\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("scene: Multiplayer"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace wr::app
