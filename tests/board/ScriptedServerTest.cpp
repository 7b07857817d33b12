// The single-player match scene on the real match link (TLS WebSocket on loopback)
// against a scripted server that answers a guess with "defeat" while time is left: our
// own server never sends that in single-player, another server may. The loss is final,
// shows the word and leads out of the scene.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"
#include "support/TestCa.h"

namespace wr::board::testing {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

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
    profile->LeaguesTime = {120, 180, 240, 300};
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
};

TEST_F(ScriptedServer, ASinglePlayerDefeatWithTimeLeftIsFinalAndLeadsOut) {
  const std::size_t before = server->MessageCount();
  for (const std::string& letter : Letters("پرنده"))
    for (KeyboardKey* key : board->AllKeys())
      if (key->KeyWOrd == letter) key->KeySelected();
  board->submit();
  // The session began as the scene opened, so a fetch of the match may come first.
  auto sentSince = [&] {
    std::vector<std::string> sent;
    const std::vector<std::string> messages = server->Messages();
    for (std::size_t i = before; i < messages.size(); ++i)
      if (const std::string to{Parse(messages[i])["destination"].str()}; to != "/topic/match/fetch") sent.push_back(to);
    return sent;
  };
  ASSERT_TRUE(Until([&] { return !sentSince().empty(); }));
  EXPECT_EQ(sentSince(), std::vector<std::string>{"/topic/match/submit"});

  Event(R"({"event":"submitted","me":true,"entity":[0,1,0,0,0]})");
  Event(R"({"event":"defeat","current":true,"answer":"ستاره"})");
  ASSERT_TRUE(Until([&] { return canvas->UI_ResultLose->activeSelf(); }));
  EXPECT_GT(std::chrono::duration<double>(canvas->Header()->matchEnd() - h.engine().Now()).count(), 200)
      << "time was left";
  EXPECT_FALSE(canvas->UI_ResultLose2->activeSelf()) << "no play-on panel that nothing would close";
  EXPECT_EQ(canvas->UI_ResultLose->Child("Box/Answer/AnswerWord")->text->text, "ستاره");
  EXPECT_EQ(board->ActiveIndex, 1) << "the row came first";

  canvas->UI_ResultLose->Child("Box/Button_MainMenu")->button->onClick();
  ASSERT_TRUE(Until([&] { return h.engine().ActiveSceneName() == names::scene::MainMenu; }));
  link->WithState([](const match::MatchState& s) { EXPECT_TRUE(s.AnswerWord.empty()); });
}

}  // namespace
}  // namespace wr::board::testing
