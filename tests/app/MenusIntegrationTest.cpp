// The real wordrace program, headless, through its menus against the real development
// server over TLS on loopback: the league cards, matches that reach the history, the
// leaderboards and the profiles, own stats, an avatar bought and chosen, the news, a
// sign-in link that this client did not start, and the sign-in link as the README writes
// it and as the server's consent page gives it.

#include "app/ClientRig.h"
#include "net/HttpClient.h"
#include "net/LoginDeepLink.h"

namespace wr::app {
namespace {

// Matches end by their clock after 3 s, a bot comes after 1 s: a league match against the
// bot ends in a draw before the bot's first row.
struct ShortMatches {
  static std::vector<std::string> Args() { return {"--bot-wait", "1", "--match-seconds", "3"}; }
};

class MenusTest : public ClientRig<ShortMatches> {
protected:
  // Boots past the news item (shown once per id) unless `withNews`.
  static std::string Start(bool withNews = false) {
    return (withNews ? std::string() : std::string("set-pref NewsLastId text 1\n")) + Boot();
  }
  static std::string M(const std::string& path) { return std::string(kMenu) + "/" + path; }
  static std::string Tap(const std::string& path) { return "tap " + M(path) + "\n"; }
  static std::string WaitActive(const std::string& path, int seconds = 10) {
    return "wait-active " + M(path) + " " + std::to_string(seconds) + "\n";
  }
  static std::string Text(const std::string& path) { return "text " + M(path) + "\n"; }
  // Back in the menu from a match scene once its match has ended on the clock and its
  // result panel has opened.
  static std::string PlayOut(const char* scene, const char* result) {
    const std::string panel = std::string("Canvas_") + scene + "/SafeArea/" + result;
    return std::string("wait-scene ") + scene + " 20\nwait-tappable " + panel + "/Box/Button_MainMenu 15\ntap " +
           panel + "/Box/Button_MainMenu\nwait-scene MainMenu 10\nwait-inactive Canvas_MainMenu/UI_SceneChange 10\n";
  }
  static std::string Value(const Run& run, const std::string& path) {
    auto it = run.values.find(M(path));
    return it == run.values.end() ? "(not read)" : it->second;
  }
};

TEST_F(MenusTest, EachLeagueCardShowsItsFeeAndPrizes) {
  std::string script = Start();
  for (int i = 0; i < 3; ++i)
    for (const char* field : {"Entrance", "Reward", "RewardScoreNumber"})
      script += Text("MainPanel/Leagues/Content/Button_League" + std::to_string(i) + "/" + field);
  Run run = RunClient("leagues", script + "quit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  // The development server's settings: fees 10, 50, 100; prizes 20, 100, 200; trophies 1, 2, 3.
  const char* want[3][3] = {{"10", "20", "1"}, {"50", "100", "2"}, {"100", "200", "3"}};
  for (int i = 0; i < 3; ++i) {
    const std::string card = "MainPanel/Leagues/Content/Button_League" + std::to_string(i) + "/";
    EXPECT_EQ(Value(run, card + "Entrance"), want[i][0]) << i;
    EXPECT_EQ(Value(run, card + "Reward"), want[i][1]) << i;
    EXPECT_EQ(Value(run, card + "RewardScoreNumber"), want[i][2]) << i;
  }
}

TEST_F(MenusTest, PlayedMatchesReachTheHistoryTheProfilesTheLeaderboardAndOwnStats) {
  const std::string row0 = "UI_Results/ResultList/Content/Row0/";
  const std::string row1 = "UI_Results/ResultList/Content/Row1/";
  Run run = RunClient(
      "records",
      Start() + Tap("MainPanel/Leagues/Content/Button_League0") + PlayOut("Multiplayer", "UI_ResultDraw") +
          Tap("MainPanel/Button_Singleplayer") + PlayOut("Singleplayer", "UI_ResultLose") + "text " + kMenu +
          "/UI_Header/PlayerName\n"
          // History: the single-player match first, with the player on its other side.
          + Tap("MainPanel/MenuBar/Button_History") + WaitActive("UI_Results") + "sleep 0.4\n" +
          Text(row0 + "RtlText_Playername") + Text(row0 + "RtlText_AnswerWord") + Text(row1 + "RtlText_Playername") +
          // The bot's row opens its profile.
          Tap("UI_Results/ResultList/Content/Row1") + WaitActive("UI_OtherPlayerStats") + "sleep 0.4\n" +
          Text("UI_OtherPlayerStats/PlayerName") + Text("UI_OtherPlayerStats/Record/RtlText_LevelNumberNow") +
          Text(row1 + "RtlText_LevelNumber") +
          "back\nsleep 0.5\nback\nsleep 0.5\n"
          // The weekly board has the player's draw; the all-time tab too.
          + Tap("MainPanel/MenuBar/Button_Leaderboard") + WaitActive("UI_Leaderboards") + "sleep 0.4\n" +
          Text("UI_Leaderboards/Player_Weekly/ButtonPlayersScore/RtlText_Name") +
          Text("UI_Leaderboards/Player_Weekly/ButtonPlayersScore/ScoreNumber") +
          Text("UI_Leaderboards/Player_Weekly/ButtonPlayersScore/Rank") + Tap("UI_Leaderboards/Tab0_Plain") +
          WaitActive("UI_Leaderboards/Player_AllTime") + "sleep 0.5\n" +
          Text("UI_Leaderboards/Player_AllTime/ButtonPlayersScore/ScoreNumber") +
          "back\nsleep 0.5\n"
          // Own stats: one finished match (the single-player loss; a draw is neither).
          + Tap("MainPanel/MenuBar/Button_Stats") + WaitActive("UI_PlayerStats") +
          Text("UI_PlayerStats/Record/RtlText_PlayNumber") + Text("UI_PlayerStats/Record/RtlText_WinrateNumber") +
          Text("UI_PlayerStats/LevelCard/RtlText_LevelNumberNow") + "text " + kMenu + "/UI_PlayerStats/PlayerName\n" +
          "quit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string me = run.values[std::string(kMenu) + "/UI_Header/PlayerName"];
  ASSERT_FALSE(me.empty()) << run.output;
  EXPECT_EQ(Value(run, row0 + "RtlText_Playername"), me) << "single-player: the player's own name";
  EXPECT_FALSE(Value(run, row0 + "RtlText_AnswerWord").empty());
  const std::string bot = Value(run, row1 + "RtlText_Playername");
  EXPECT_FALSE(bot.empty());
  EXPECT_NE(bot, me);
  EXPECT_EQ(Value(run, "UI_OtherPlayerStats/PlayerName"), bot) << run.output;
  EXPECT_EQ(Value(run, "UI_OtherPlayerStats/Record/RtlText_LevelNumberNow"), Value(run, row1 + "RtlText_LevelNumber"));
  EXPECT_EQ(Value(run, "UI_Leaderboards/Player_Weekly/ButtonPlayersScore/RtlText_Name"), me);
  EXPECT_EQ(Value(run, "UI_Leaderboards/Player_Weekly/ButtonPlayersScore/ScoreNumber"), "1") << "a draw: one point";
  EXPECT_NE(Value(run, "UI_Leaderboards/Player_Weekly/ButtonPlayersScore/Rank"), "0");
  EXPECT_EQ(Value(run, "UI_Leaderboards/Player_AllTime/ButtonPlayersScore/ScoreNumber"), "1");
  EXPECT_EQ(Value(run, "UI_PlayerStats/Record/RtlText_PlayNumber"), "1");
  EXPECT_EQ(Value(run, "UI_PlayerStats/Record/RtlText_WinrateNumber"), "0");
  EXPECT_EQ(Value(run, "UI_PlayerStats/PlayerName"), me);
  EXPECT_EQ(run.output.find("panel: UI_Panel_"), std::string::npos) << "an error panel opened\n" << run.output;
}

// A second tap on the buy button would meet the loading overlay that the first one raised
// (the offer also confirms once per opening, tested with the shop).
TEST_F(MenusTest, AnAvatarBoughtCostsItsPriceOnceAndShowsInTheHeader) {
  const std::string buy = Tap("UI_PanelBuyAvatar/Box/Button_Buy");
  const std::string header =
      "text " + std::string(kMenu) + "/UI_Header/Coins/TextCoinNumber\npicture " + kMenu + "/UI_Header/Avatar\n";
  Run run = RunClient("shop", Start() + header + Tap("MainPanel/MenuBar/Button_Shop") + WaitActive("UI_Shop") +
                                  "sleep 0.4\n" + Tap("UI_Shop/Panel_Avatars/AvatarList/list/Item3") +
                                  WaitActive("UI_PanelBuyAvatar") + "sleep 0.4\n" + buy + "wait-inactive " +
                                  M("UI_PanelBuyAvatar") + " 10\nsleep 3\n" + header + "picture " + kMenu +
                                  "/UI_Shop/Panel_Avatars/AvatarList/list/Item3/AvatarPlace\n" + "quit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  // A fresh guest has 500 gold; avatar 3 costs 100 on the development server.
  const auto gold = [&](std::size_t nth) {
    std::size_t at = 0;
    for (std::size_t i = 0; i <= nth; ++i) at = run.output.find("/UI_Header/Coins/TextCoinNumber = ", at + 1);
    return run.output.substr(at + 34, run.output.find('\n', at) - at - 34);
  };
  EXPECT_EQ(gold(0), "500") << run.output;
  EXPECT_EQ(gold(1), "400") << run.output;
  EXPECT_EQ(run.values[std::string(kMenu) + "/UI_Header/Avatar"], "avatar_3");

  // The server charged once and keeps the choice: the next start shows the same.
  Run again = RunClient("shop", Boot() + header + "quit\n");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(again.values[std::string(kMenu) + "/UI_Header/Coins/TextCoinNumber"], "400") << again.output;
  EXPECT_EQ(again.values[std::string(kMenu) + "/UI_Header/Avatar"], "avatar_3");
}

TEST_F(MenusTest, TheNewsIsShownOncePerItem) {
  Run first = RunClient("news", Start(true) + WaitActive("UI_PanelNews", 6) + Text("UI_PanelNews/Box/RtlText_Message") +
                                    Tap("UI_PanelNews/Box/Okbtn") + "wait-inactive " + M("UI_PanelNews") +
                                    " 5\npref NewsLastId\nquit\n");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_FALSE(Value(first, "UI_PanelNews/Box/RtlText_Message").empty());
  EXPECT_EQ(first.values["NewsLastId"], "1");
  Run second = RunClient("news", Boot() + "sleep 3\nquit\n");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("panel: UI_PanelNews"), std::string::npos) << second.output;
}

TEST_F(MenusTest, ASignInLinkNotStartedHereAsksBeforeTheAccountIsReplaced) {
  Run run = RunClient("link", Start() + "pref Username\ndeeplink wordrace://auth?a-code-from-elsewhere\n" +
                                  WaitActive("UI_PanelAccountLink", 5) + "sleep 1\n" +
                                  Tap("UI_PanelAccountLink/Box/Button_NoThanks") + "wait-inactive " +
                                  M("UI_PanelAccountLink") + " 5\nsleep 1\npref Username\nquit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("panel: UI_PanelAccountLink\n"), std::string::npos) << run.output;
  // Declined: no exchange, no restart, the same account.
  std::size_t boots = 0;
  for (std::size_t at = run.output.find("scene: Loading\n"); at != std::string::npos;
       at = run.output.find("scene: Loading\n", at + 1))
    ++boots;
  EXPECT_EQ(boots, 1u) << run.output;
  const std::size_t first = run.output.find("ok pref Username = "), last = run.output.rfind("ok pref Username = ");
  ASSERT_NE(first, last);
  EXPECT_EQ(run.output.substr(first, run.output.find('\n', first) - first),
            run.output.substr(last, run.output.find('\n', last) - last));
}

// The consent page of the server, posted with `name`: the deep link it shows.
std::string ConsentLink(const std::string& base, const std::string& ca, const std::string& name) {
  net::HttpClient http({ca, 1});
  std::optional<net::HttpResponse> got;
  http.Send({"POST", base + "api/gauth-consent", "name=" + name, "application/x-www-form-urlencoded"},
            [&got](const net::HttpResponse& r) { got = r; });
  while (!got && http.WaitForCompletion(10s)) http.Dispatch();
  std::smatch m;
  if (!got || got->status != 200 || !std::regex_search(got->body, m, std::regex(R"re(id="deeplink" href="([^"]+)")re")))
    return {};
  return m[1];
}

// The README's sign-in link is the form the server issues, and the game signs in with it;
// the same code written as "?code=..." is refused by the server, and the player is told.
TEST_F(MenusTest, TheReadmesSignInLinkSignsInAndARefusedOneIsTold) {
  std::ifstream readme(fs::path(std::getenv("WR_SOURCE_DIR")) / "README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), {});
  std::smatch example;
  ASSERT_TRUE(std::regex_search(text, example, std::regex("`(wordrace://[a-z]+\\?)CODE`"))) << "no example";
  const std::string link = ConsentLink(server_->baseAddress(), server_->caFile(), "readme");
  ASSERT_TRUE(link.starts_with(example[1].str())) << link << " is not of the form " << example[0];
  const std::string code = link.substr(example[1].length());
  EXPECT_EQ(net::LoginDeepLink::CodeFromLink(link), code);

  const std::string answer = Tap("UI_PanelAccountLink/Box/Button_Ok");
  Run run = RunClient("readme-link", Start() + "pref Username\ndeeplink " + link + "\n" +
                                         WaitActive("UI_PanelAccountLink", 5) + "sleep 0.5\n" + answer +
                                         "wait-scene Loading 10\nwait-scene MainMenu 30\npref Username\nquit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("panel: UI_PanelLinkRefused"), std::string::npos) << run.output;
  const std::size_t first = run.output.find("ok pref Username = "), last = run.output.rfind("ok pref Username = ");
  ASSERT_NE(first, last) << run.output;
  EXPECT_EQ(run.output.substr(first, run.output.find('\n', first) - first),
            run.output.substr(last, run.output.find('\n', last) - last))
      << "the guest's own account, now linked";

  const std::string fresh = ConsentLink(server_->baseAddress(), server_->caFile(), "readme2");
  const std::string wrongForm = "wordrace://login?code=" + fresh.substr(example[1].length());
  Run refused = RunClient("refused-link", Start() + "deeplink " + wrongForm + "\n" +
                                              WaitActive("UI_PanelAccountLink", 5) + "sleep 0.5\n" + answer +
                                              WaitActive("UI_PanelLinkRefused", 10) + "quit\n");
  ASSERT_EQ(refused.status, 0) << refused.output;
  EXPECT_NE(refused.output.find("ok wait-active " + M("UI_PanelLinkRefused")), std::string::npos) << refused.output;
}

}  // namespace
}  // namespace wr::app
