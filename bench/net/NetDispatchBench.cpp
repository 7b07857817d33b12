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
#include "net/NetHandler.h"
#include "support/EngineHarness.h"
#include "support/GameManager.h"

namespace {

using namespace wr;

// A frame's fixed cost is timed along with the drain, so a large count spreads it thin: 100 us of
// other work adds only 0.01 us to each answer.
constexpr int kPerFrame = 10000;
constexpr int kFrames = 30;

// One printed row: the same canned answer is handed to one NetHandler method, called through a
// member pointer, for every request of every frame.
struct Case {
  const char* name;
  void (net::NetHandler::*handler)(const net::HttpResponse&);
  net::HttpResponse answer;
};

// Builds a new engine and handler for each case, so what one case's handler stored does not carry
// over into the next case's timing.
double MedianMicrosPerAnswer(const Case& c) {
  testing::EngineHarness h;
  // "MainMenu" with no screens: the handlers read and store, and find no screen to call.
  h.LoadEmptyScene(names::scene::MainMenu);
  testing::GameManagerOptions gm;
  gm.net = {"https://game.test/", "", 1};
  gm.avatars = 30;
  gm.sink = testing::DropRequests();
  net::NetHandler* n = &testing::MakeGameManager(h.engine(), std::move(gm));
  h.Frame();
  n->SetHttpeClient();  // a client that never starts its workers: answers are queued by hand
  std::vector<double> perAnswer;
  for (int frame = 0; frame < kFrames; ++frame) {
    // Filling the queue stays outside the timed span. The callback holds the handler object and
    // the method pointer by value and runs only when the queue is drained.
    for (int i = 0; i < kPerFrame; ++i)
      n->client->Complete(c.answer, [n, handler = c.handler](const net::HttpResponse& a) { (n->*handler)(a); });
    // The clock covers one whole frame, with the full batch already waiting.
    const auto start = std::chrono::steady_clock::now();
    h.Frame();
    const auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // A frame of 5000 us gives 5000 / 10000 = 0.5 us per answer.
    perAnswer.push_back(us / kPerFrame);
    // Done after the clock is read, so that sequences started while handling this batch do not run
    // on into the next timed frame.
    n->StopAllSequences();
  }
  // With 30 sorted samples this picks index 15, the upper of the two middle values, so a few slow
  // frames barely move the result.
  std::sort(perAnswer.begin(), perAnswer.end());
  return perAnswer[perAnswer.size() / 2];
}

}  // namespace

int main() {
  // Ten rows joined by commas, none before the first; row 0 reads "u0", null, the name, 3, 120.
  std::string board = R"({"board":[)";
  for (int i = 0; i < 10; ++i)
    board += std::string(i ? "," : "") + R"(["u)" + std::to_string(i) + R"(",null,"نام",3,120])";
  board += R"(],"me":["me",2,"من",4,"55",12]})";
  std::string history = "[";
  for (int i = 0; i < 10; ++i) history += std::string(i ? "," : "") + R"(["u1","Ali",null,3,"سلام","victory"])";
  history += "]";
  // The last case reuses NotifAnswer with status 500 and an empty body, to time a failed request
  // beside the successful one in the first case.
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
