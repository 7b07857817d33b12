// The per-frame drain of HTTP completions: 10,000 completed requests queued, then one
// frame drains them all. Prints, per answer handler, the median over frames of the
// microseconds per handled answer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/HistoryLists.h"
#include "net/NetHandler.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"

namespace {

using namespace wr;

constexpr int kPerFrame = 10000;
constexpr int kFrames = 30;

struct Case {
  const char* name;
  void (net::NetHandler::*handler)(const net::HttpResponse&);
  net::HttpResponse answer;
};

double MedianMicrosPerAnswer(const Case& c) {
  platform::Services s;
  auto clock = std::make_unique<platform::VirtualClock>();
  auto* clk = clock.get();
  s.clock = std::move(clock);
  s.preferences = std::make_unique<platform::MemoryPreferenceStore>();
  s.audio = std::make_unique<platform::RecordingAudio>();
  s.input = std::make_unique<platform::LatchedInput>();
  s.device = std::make_unique<platform::FakeDeviceBridge>();
  s.random = std::make_unique<platform::ScriptedRandom>();
  platform::Engine engine(std::move(s));
  auto tick = [&] {
    clk->Advance(1.0 / 60);
    engine.Tick();
  };
  // "MainMenu" with no screens: the handlers read and store, and find no screen to call.
  engine.RegisterScene(names::scene::MainMenu,
                       [](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>&) {});
  auto load = engine.LoadSceneAsync(names::scene::MainMenu);
  while (!load->isDone) tick();
  auto& gm = engine.Instantiate(
      [](platform::GameObject& o) {
        o.AddComponent<net::userInfo>();
        o.AddComponent<net::AvatarsStatus>(30);
        o.AddComponent<net::leaderboards>();
        o.AddComponent<net::HistoryLists>();
        o.AddComponent<net::News>();
        auto& n = o.AddComponent<net::NetHandler>(net::NetOptions{"https://game.test/", "", 1});
        n.SetRequestSink([](const net::HttpRequest&, net::HttpCompletion) {});
      },
      names::object::Gamemanager);
  auto* n = gm.GetComponent<net::NetHandler>();
  tick();
  n->SetHttpeClient();  // a client that never starts its workers: answers are queued by hand
  std::vector<double> perAnswer;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < kPerFrame; ++i)
      n->client->Complete(c.answer, [n, h = c.handler](const net::HttpResponse& a) { (n->*h)(a); });
    const auto start = std::chrono::steady_clock::now();
    tick();
    const auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    perAnswer.push_back(us / kPerFrame);
    n->StopAllSequences();
  }
  std::sort(perAnswer.begin(), perAnswer.end());
  return perAnswer[perAnswer.size() / 2];
}

}  // namespace

int main() {
  std::string board = R"({"board":[)";
  for (int i = 0; i < 10; ++i)
    board += std::string(i ? "," : "") + R"(["u)" + std::to_string(i) + R"(",null,"نام",3,120])";
  board += R"(],"me":["me",2,"من",4,"55",12]})";
  std::string history = "[";
  for (int i = 0; i < 10; ++i) history += std::string(i ? "," : "") + R"(["u1","Ali",null,3,"سلام","victory"])";
  history += "]";
  const Case cases[] = {
      {"NotifAnswer", &net::NetHandler::NotifAnswer, {200, "3"}},
      {"NewsAnswer",
       &net::NetHandler::NewsAnswer,
       {200, R"({"id":"n1","body":"خبر تازه","link":"https://example.org"})"}},
      {"UserInfoAnswer",
       &net::NetHandler::UserInfoAnswer,
       {200, R"({"id":"u-17","name":"Sara","gold":340,"tag":1295,"level":4,"mwin":9,"mloss":3,"avatar":5})"}},
      {"OtherProfileAnswer",
       &net::NetHandler::OtherProfileAnswer,
       {200, R"({"mloss":2,"mwin":5,"name":"Ali","level":3})"}},
      {"WeeklyAnswer (10 rows)", &net::NetHandler::WeeklyAnswer, {200, board}},
      {"HistoryAnswer (10 rows)", &net::NetHandler::HistoryAnswer, {200, history}},
      {"AvatarListAnswer (3)",
       &net::NetHandler::AvatarListAnswer,
       {200, R"([{"id":1,"price":"g.0"},{"id":2,"unlock":true,"price":"g.150"},{"id":3,"price":"g.300"}])"}},
      {"SettingsAnswer (10)",
       &net::NetHandler::SettingsAnswer,
       {200,
        R"([{"id":"match.prize.winner.grail","value":"[1,2,3,0]"},{"id":"match.prize.winner.gold","value":"[20,100,200,0]"},{"id":"match.entry.gold","value":"[10,50,100,0]"},{"id":"match.duration.seconds","value":"[180,150,120,300]"},{"id":"xp.formula.x","value":"50"},{"id":"xp.formula.y","value":100},{"id":"match.hint.cost.gold","value":"[[5,10,20],[10,20,40],[20,40,80],[5,10,20]]"},{"id":"leaderboard.user.weekly.prize.gold","value":"[500,300,100]"},{"id":"adtimer","value":"120"},{"id":"singleplaycount","value":"3"}])"}},
      {"failed answer (500)", &net::NetHandler::NotifAnswer, {500, ""}},
  };
  std::printf("%d completed requests drained per frame, median of %d frames\n", kPerFrame, kFrames);
  std::printf("%-26s %12s\n", "handler", "us/answer");
  for (const Case& c : cases) std::printf("%-26s %12.3f\n", c.name, MedianMicrosPerAnswer(c));
  return 0;
}
