// The real wordrace program, headless, driven by automation scripts against the real
// development server over TLS on loopback: boot and guest registration, the main menu
// with the profile in its header, a single-player start, a league match against the bot,
// and a cancelled matchmaking.

#include "app/ClientRig.h"

namespace wr::app {
namespace {

// The bot comes after 3 s: late enough for the cancel to arrive first, early enough for
// a quick league match.
struct BotAfterThreeSeconds {
  static std::vector<std::string> Args() { return {"--bot-wait", "3"}; }
};

class BootTest : public ClientRig<BotAfterThreeSeconds> {
protected:
  static std::string BootAndReadHeader() {
    return Boot() + "text " + kMenu + "/UI_Header/PlayerName\n" + "text " + kMenu + "/UI_Header/Level\n" + "text " +
           kMenu + "/UI_Header/Coins/TextCoinNumber\n" + "pref Displayname\npref gold\npref Token\npref Username\n";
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
};

TEST_F(BootTest, GuestReachesTheMenuAndStartsASinglePlayerGame) {
  Run run = RunClient("single", BootAndReadHeader() + "tap " + kMenu + "/MainPanel/Button_Singleplayer\n" +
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
  Run run =
      RunClient("league", BootAndReadHeader() + "tap " + kMenu + "/MainPanel/Leagues/Content/Button_League0\n" +
                              "wait-active " + kMenu + "/UI_Matchmaking 5\n" + "wait-scene Multiplayer 30\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  ExpectProfileInHeader(run);
  EXPECT_NE(run.output.find("panel: UI_Matchmaking\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("scene: Multiplayer\n"), std::string::npos) << run.output;
}

TEST_F(BootTest, CancelledMatchmakingClosesThePanelWhenTheServerConfirms) {
  Run run = RunClient("cancel", Boot() + "tap " + kMenu + "/MainPanel/Leagues/Content/Button_League0\n" +
                                    "wait-active " + kMenu + "/UI_Matchmaking 5\n" + "tap " + kMenu +
                                    "/UI_Matchmaking/Box/Button_Cancel\n" + "wait-inactive " + kMenu +
                                    "/UI_Matchmaking 10\n" + "wait-active " + kMenu + "/MainPanel 5\n" +
                                    // Still in the menu well past the bot's arrival time.
                                    "sleep 3.5\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("panel closed: UI_Matchmaking\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("scene: Multiplayer"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace wr::app
