// The single-player match scene on the real match link (TLS WebSocket on loopback)
// against a scripted server that answers a guess with "defeat" while time is left: our
// own server never sends that in single-player, another server may. Played through the
// automation driver, which taps only what a player could: the player plays on with
// validate to the word, or the clock ends while playing on and the loss turns final once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "app/AutomationDriver.h"
#include "board/Canvas_MultiPlayer.h"
#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/MatchRig.h"
#include "match/SocketHandler.h"
#include "match/StompMessageSerializer.h"
#include "match/TestWsServer.h"
#include "match/WebsocktResposeAction.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/AvatarsStatus.h"
#include "net/userInfo.h"
#include "scenes/BoardBuilder.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"
#include "support/TestCa.h"

namespace wr::board::testing {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

constexpr int kSingleSeconds = 30;  // the single-player clock of these matches

match::StompMessage Parse(const std::string& text) { return match::StompMessageSerializer().Deserialize(text); }

class ScriptedServer : public ::testing::Test {
protected:
  void SetUp() override {
    match::testing::TestWsServer::Options serving;
    serving.identity = ca.Issue("localhost");
    server = std::make_unique<match::testing::TestWsServer>(serving);
    platform::Engine& e = h.engine();
    scenes::RegisterAll(e, scenes::SceneContext{});
    h.prefs().SetString(names::pref::Token, "tok-scripted");
    platform::GameObject& gm = AddGameManager(e);
    profile = gm.GetComponent<net::userInfo>();
    match::LinkOptions options;
    options.host = server->HostPort();
    options.caFile = ca.WriteCaFile(dir.path()).string();
    options.connectTimeout = 3s;
    e.Instantiate(
        [&](platform::GameObject& g) {
          link = &g.AddComponent<match::SocketHandler>(options);
          g.AddComponent<match::WebsocktResposeAction>();
        },
        names::object::socket);
    h.Frame(kDt);  // starts the connect, which completes on the link's own thread
    ASSERT_TRUE(Until([&] { return link->IsOpen(); }));
    profile->LeaguesTime = {120, 180, 240, kSingleSeconds};
    profile->HintCost = {{5, 10, 20}, {10, 20, 40}, {20, 40, 80}, {3, 6, 12}};

    // The server's side of the handshake: CONNECTED, then the three subscriptions.
    ASSERT_TRUE(server->WaitForMessages(1));
    server->Send("CONNECTED\nversion:1.2\nheart-beat:0,0\nuser-name:me\n\n\0"s);
    ASSERT_TRUE(server->WaitForMessages(4));
    matchQueue = Parse(server->Messages()[1])["id"].str();
    ASSERT_TRUE(
        Until([&] { return link->WithState([](const match::MatchState& s) { return !s.ErrorRecipte.empty(); }); }));

    link->WithState([&](match::MatchState& s) {
      s.ActiveLeagueIndex = 3;
      s.StartTime = e.Now();
    });
    sceneOpenedAt = server->MessageCount();
    h.LoadScene(names::scene::Singleplayer);
    h.RunFor(1.1, kDt);
    board = e.FindComponent<GameHandler>(names::object::GameHandler);
    canvas = e.FindComponent<Canvas_MultiPlayer>(names::object::Canvas_Singleplayer);
    ASSERT_TRUE(board && canvas);
  }

  // Frames of the virtual clock until `ready` holds, for at most five seconds of real time
  // (the events come in on the link's own thread).
  bool Until(const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!ready()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      h.Frame(kDt);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  static std::string Single(const std::string& path) { return "Canvas_Singleplayer/SafeArea/" + path; }
  // Taps the word's keys on the board's keyboard and then the submit button.
  static std::string TapWord(const std::string& word) {
    std::string script;
    for (const std::string& letter : Letters(word))
      for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 12 && scenes::kKeyboardRows[r][i]; ++i)
          if (letter == scenes::kKeyboardRows[r][i])
            script += "tap " + Single("GameHandler/UI_Keyboard/KeyRow") + std::to_string(r) + "/Key" +
                      std::to_string(i) + "\n";
    const std::string submit = Single("GameHandler/UI_Keyboard/Button_Submitte");
    return script + "wait-tappable " + submit + " 2\ntap " + submit + "\n";
  }
  // From the loss panel that lets the player play on back to the board.
  static std::string PlayOn() {
    const std::string button = Single("UI_ResultLose2/Box/Button_PlayOn");
    return "wait-tappable " + button + " 5\ntext " + Single("UI_ResultLose2/Box/Answer/AnswerWord") + "\ntap " +
           button + "\nwait-inactive " + Single("UI_ResultLose2") + " 5\n";
  }
  // Runs a driver script on the scene, a frame at a time; false when a command failed or
  // it ran for over 20 s of real time.
  bool Drive(const std::string& script) {
    app::AutomationDriver::Hooks hooks;
    hooks.panelEaseSeconds = scenes::kAnimTime;
    app::AutomationDriver driver(h.engine(), h.input(), app::ScriptSource::FromText(script), hooks, driven);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    driver.Step();
    while (!driver.finished() && std::chrono::steady_clock::now() < deadline) {
      h.Frame(kDt);
      std::this_thread::sleep_for(100us);
      driver.Step();
    }
    EXPECT_TRUE(driver.finished() && !driver.failed()) << driven.str();
    return driver.finished() && !driver.failed();
  }
  // What the last "text PATH" (or other command) of the scripts so far printed after " = ".
  std::string Value(const std::string& command) const {
    const std::string all = driven.str(), line = "ok " + command + " = ";
    const std::size_t at = all.rfind(line);
    if (at == std::string::npos) return "(not printed)";
    return all.substr(at + line.size(), all.find('\n', at) - at - line.size());
  }
  // Destinations the client sent since the scene opened, but the fetch of the match that
  // its session may begin with.
  std::vector<std::string> SentSince() const {
    std::vector<std::string> sent;
    const std::vector<std::string> messages = server->Messages();
    for (std::size_t i = sceneOpenedAt; i < messages.size(); ++i)
      if (const std::string to{Parse(messages[i])["destination"].str()}; to != "/topic/match/fetch") sent.push_back(to);
    return sent;
  }
  // Seconds on the match clock, by the server's time.
  double SecondsLeft() {
    return std::chrono::duration<double>(canvas->Header()->matchEnd() - h.engine().Now()).count();
  }
  void Event(const std::string& json) {
    server->Send("MESSAGE\ndestination:/user/me/queue/match\nsubscription:" + matchQueue + "\nmessage-id:m\n\n" + json +
                 std::string(1, '\0'));
  }

  wr::testing::TestCa ca;
  wr::testing::TempDir dir{"wr-scripted"};
  std::unique_ptr<match::testing::TestWsServer> server;
  wr::testing::EngineHarness h;
  match::SocketHandler* link = nullptr;
  net::userInfo* profile = nullptr;
  GameHandler* board = nullptr;
  Canvas_MultiPlayer* canvas = nullptr;
  std::string matchQueue;
  std::size_t sceneOpenedAt = 0;
  std::ostringstream driven;  // the driver's lines, every script of the test
};

TEST_F(ScriptedServer, ASinglePlayerDefeatWithTimeLeftIsPlayedOnToTheWord) {
  ASSERT_TRUE(Drive(TapWord("پرنده")));
  ASSERT_TRUE(Until([&] { return SentSince() == std::vector<std::string>{"/topic/match/submit"}; }));
  Event(R"({"event":"submitted","me":true,"entity":[0,1,0,0,0]})");
  Event(R"({"event":"defeat","current":true,"answer":"ستاره"})");
  ASSERT_TRUE(Drive(PlayOn()));
  EXPECT_EQ(Value("text " + Single("UI_ResultLose2/Box/Answer/AnswerWord")), "؟ ؟ ؟ ؟ ؟") << "the word stays hidden";
  EXPECT_GT(SecondsLeft(), kSingleSeconds - 10) << "time was left";
  link->WithState([](const match::MatchState& s) { EXPECT_FALSE(s.Defeat) << "alone it is never set"; });

  ASSERT_TRUE(Drive(TapWord("ستاره")));
  ASSERT_TRUE(Until([&] { return SentSince().size() == 2; }));
  EXPECT_EQ(SentSince()[1], "/topic/match/validate");
  const match::StompMessage validate = Parse(server->Messages().back());
  EXPECT_EQ(validate.Body, R"({"word":"ستاره","answer":"ستاره"})");
  Event(R"({"event":"validated","entity":[2,2,2,2,2]})");
  ASSERT_TRUE(Drive("wait-active " + Single("UI_ResultLoseFindWord") + " 5\ntext " +
                    Single("UI_ResultLoseFindWord/Box/Answer/AnswerWord") + "\n"));
  EXPECT_EQ(Value("text " + Single("UI_ResultLoseFindWord/Box/Answer/AnswerWord")), "ستاره");
  // Found: the clock's end has no loss left to make final.
  ASSERT_TRUE(Drive("sleep " + std::to_string(SecondsLeft() + 1) + "\n"));
  EXPECT_FALSE(canvas->UI_ResultLose->activeSelf());
  EXPECT_TRUE(canvas->UI_ResultLoseFindWord->activeSelf());
}

TEST_F(ScriptedServer, TheClockEndingWhilePlayingOnOpensTheFinalLossOnce) {
  ASSERT_TRUE(Drive(TapWord("پرنده")));
  ASSERT_TRUE(Until([&] { return SentSince().size() == 1; }));
  Event(R"({"event":"submitted","me":true,"entity":[0,1,0,0,0]})");
  Event(R"({"event":"defeat","current":true,"answer":"ستاره"})");
  ASSERT_TRUE(Drive(PlayOn() + TapWord("باران")));
  ASSERT_TRUE(Until([&] { return SentSince().size() == 2; }));
  Event(R"({"event":"validated","entity":[0,0,0,1,0]})");
  ASSERT_TRUE(Drive("wait-active " + Single("GameHandler/wordlist/Content/Row1/Cell3/ImageIncluded") +
                    " 5\nwait-active " + Single("UI_ResultLose") + " " + std::to_string(kSingleSeconds) + "\n"));
  EXPECT_LE(SecondsLeft(), 0);
  EXPECT_EQ(canvas->UI_ResultLose->Child("Box/Answer/AnswerWord")->text->text, "ستاره") << "the final loss shows it";
  const double opened = canvas->UI_ResultLose->animator->ChangedAt("Open");
  ASSERT_TRUE(Drive("sleep 3\n"));
  EXPECT_EQ(canvas->UI_ResultLose->animator->ChangedAt("Open"), opened) << "opened once";
  EXPECT_EQ(std::count(canvas->OpenPanelStack.begin(), canvas->OpenPanelStack.end(), canvas->UI_ResultLose), 1);

  ASSERT_TRUE(Drive("wait-tappable " + Single("UI_ResultLose/Box/Button_MainMenu") + " 3\ntap " +
                    Single("UI_ResultLose/Box/Button_MainMenu") + "\nwait-scene MainMenu 5\n"));
  link->WithState([](const match::MatchState& s) { EXPECT_TRUE(s.AnswerWord.empty() && !s.PlayingOn); });
}

}  // namespace
}  // namespace wr::board::testing
