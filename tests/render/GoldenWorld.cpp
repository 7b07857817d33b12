#include "GoldenWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/UI_Keyboard.h"
#include "match/SocketHandler.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "scenes/Scenes.h"
#include "tutorial/LocalScore.h"

namespace wr::render::testing {

namespace {

constexpr double kFrame = 1.0 / 20;  // the panels' easing is whole at this step
constexpr char kBase[] = "https://game.test/";

FrontEndOptions Options() {
  FrontEndOptions o;
  o.animTime = std::chrono::duration<double>(scenes::kAnimTime);
  return o;
}

std::string IsoUtc(platform::WallTime t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::string ScoreText(const std::string& answer, const std::string& guess) {
  tutorial::Clues clues;
  const std::vector<int> score = tutorial::ScoreGuess(tutorial::SplitLetters(answer), tutorial::SplitLetters(guess), clues);
  std::string text = "[";
  for (std::size_t i = 0; i < score.size(); ++i) text += (i ? "," : "") + std::to_string(answer == guess ? 2 : score[i]);
  return text + "]";
}

}  // namespace

// A guest of the development server on its first day, as it answers.
ScriptedApi::ScriptedApi() {
  Set("POST api/register", R"({"id_token":"golden-screens-guest-token"})", 201);
  Set("GET api/account",
      R"({"id":"9f7d6cc3194eacf8","name":"مهمان ۶۰۸۱","gold":500,"tag":3283856271412594040,"level":1,"mwin":0,"mloss":0,"xp":0})");
  Set("GET api/news/current", R"({"id":"1","body":"به مسابقهٔ واژه خوش آمدید! هر هفته سه نفر اول جایزه می‌گیرند."})");
  Set("GET api/match/history", "[]");
  Set("GET api/match/history/notification", "0");
  Set("GET api/match/history/notification/clear", "{}");
  Set("POST api/settings/list",
      R"([{"id":"match.prize.winner.grail","value":"[1,2,3,0]"},{"id":"match.prize.winner.gold","value":"[20,100,200,5]"},)"
      R"({"id":"match.entry.gold","value":"[10,50,100,0]"},{"id":"match.duration.seconds","value":"[180,150,120,300]"},)"
      R"({"id":"xp.formula.x","value":50},{"id":"xp.formula.y","value":100},)"
      R"({"id":"match.hint.cost.gold","value":"[[5,10,20],[10,20,40],[20,40,80],[5,10,20]]"},)"
      R"({"id":"leaderboard.user.weekly.prize.gold","value":"[500,300,100]"},{"id":"adtimer","value":120},)"
      R"({"id":"singleplaycount","value":5}])");
  std::string assets = "[";
  const int prices[] = {0,   0,   0,   100, 150, 200, 300, 400, 500,  750,  1000, 1500,
                        250, 300, 350, 400, 500, 600, 700, 800, 1000, 1200, 1500, 2000};
  for (int id = 0; id < 24; ++id)
    assets += std::string(id ? "," : "") + R"({"id":)" + std::to_string(id) + R"(,"unlock":false,"price":"x.)" +
              std::to_string(prices[id]) + R"("})";
  Set("POST api/assets/list", assets + "]");
}

void ScriptedApi::Take(const net::HttpRequest& request, net::HttpCompletion done) {
  std::string path = request.url.substr(std::string(kBase).size());
  path = path.substr(0, path.find('?'));
  sent_.push_back(request.method + " " + path);
  pending_.emplace_back(request.method + " " + path, std::move(done));
}

void ScriptedApi::AnswerPending() {
  if (hold_) return;
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& [line, done] : due) {
    auto it = answers_.find(line);
    if (it == answers_.end()) {
      ADD_FAILURE() << "no scripted answer for " << line;
      done({404, R"({"error":"not scripted"})"});
      continue;
    }
    done({it->second.first, it->second.second});
  }
}

GoldenWorld::GoldenWorld(platform::PaletteName palette) : w(Options()) {
  // As at a first start in this palette.
  engine().appearance() = platform::StoredAppearance(engine().preferences(), palette);
  scenes::SceneContext context;
  context.serverAddress = kBase;
  context.host = "game.test:443";
  context.requestSink = [this](const net::HttpRequest& r, net::HttpCompletion done) { api.Take(r, std::move(done)); };
  context.linkTransports = wr::testing::ScriptedTransports(link);
  link.answerConnect = true;  // a STOMP session for the user "me", as the server opens one
  scenes::RegisterAll(engine(), context);
  // The server's clock agrees with the device's.
  api.Set("POST api/launch", R"({"time":")" + IsoUtc(engine().Now()) +
                                 R"(","maintenance":false,"outdated":false,"httpRetryLimit":2,"httpTimeout":5000})");
}

std::string GoldenWorld::ServerNow() { return IsoUtc(engine().Now()); }

void GoldenWorld::Run(double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += kFrame) {
    api.AnswerPending();
    w.Frame(kFrame);
  }
}

void GoldenWorld::BootToMenu() {
  engine().preferences().SetInt(names::pref::TutorialPassed, 1);
  engine().LoadSceneAsync(names::scene::Start);
  for (int i = 0; i < 200 && engine().ActiveSceneName() != names::scene::MainMenu; ++i) Run(kFrame);
  ASSERT_EQ(engine().ActiveSceneName(), names::scene::MainMenu) << "requests: " << ::testing::PrintToString(api.sent());
  Run(2.0);  // the enter veil and the panels that open by themselves
}

platform::GameObject* GoldenWorld::Find(const std::string& path) {
  platform::GameObject* o = engine().FindPath(path);
  if (!o) ADD_FAILURE() << "no object " << path;
  return o;
}

void GoldenWorld::Tap(const std::string& path, double settle) {
  platform::GameObject* o = Find(path);
  if (!o) return;
  if (!o->button || !o->button->onClick) {
    ADD_FAILURE() << path << " is not a button";
    return;
  }
  o->button->onClick();
  Run(settle);
}

void GoldenWorld::MatchEvent(const std::string& json) {
  auto* socket = engine().FindComponent<match::SocketHandler>(names::object::socket);
  ASSERT_NE(socket, nullptr);
  socket->Receive("MESSAGE\ndestination:/user/me/queue/match\nsubscription:match\nmessage-id:m\n\n" + json +
                  std::string(1, '\0'));
}

}  // namespace wr::render::testing

namespace wr::render::testing {

void GoldenWorld::StartMatch(int league, const std::string& answer) {
  answer_ = answer;
  const std::string menu = "Canvas_MainMenu/SafeArea/MainPanel/";
  Tap(league == 3 ? menu + "Button_Singleplayer" : menu + "Leagues/Content/Button_League" + std::to_string(league), 0.5);
  MatchEvent(R"({"event":"started"})");
  MatchEvent(R"({"event":"provideMatch","match":{"createdDate":")" + ServerNow() + R"(","players":[)" +
             R"({"user":{"id":"9f7d6cc3194eacf8","name":"مهمان ۶۰۸۱","tag":"3283856271412594040","level":"1",)" +
             R"("loss":"0","win":"0"}},)" +
             R"({"user":{"id":"b07c1a2d3e4f5061","name":"ربات ماهر","tag":"9","level":"3","loss":"12","win":"31",)" +
             R"("avatar":"4"}}]}})");
  const std::string scene = league == 3 ? names::scene::Singleplayer : names::scene::Multiplayer;
  for (int i = 0; i < 100 && engine().ActiveSceneName() != scene; ++i) Run(kFrame);
  ASSERT_EQ(engine().ActiveSceneName(), scene);
  Run(1.0);  // the scene's enter veil
}

void GoldenWorld::Type(const std::string& word) {
  auto* board = engine().FindComponent<board::GameHandler>(names::object::GameHandler);
  ASSERT_NE(board, nullptr);
  for (const std::string& letter : tutorial::SplitLetters(word)) {
    board::KeyboardKey* pressed = nullptr;
    for (board::KeyboardKey* key : board->AllKeys())
      if (key->KeyWOrd == letter) pressed = key;
    ASSERT_NE(pressed, nullptr) << "no key types " << letter;
    pressed->KeySelected();
    Run(kFrame);
  }
}

void GoldenWorld::Guess(const std::string& word) {
  Type(word);
  auto* board = engine().FindComponent<board::GameHandler>(names::object::GameHandler);
  board->UI_Keyboard->Button_Submitte->button->onClick();
  Run(kFrame);
  MatchEvent(R"({"event":"submitted","me":true,"entity":)" + ScoreText(answer_, word) + "}");
  Run(1.6);  // the row turns over and the keys take their colours
}

void GoldenWorld::RivalRow(const std::string& word) {
  MatchEvent(R"({"event":"submitted","me":false,"entity":)" + ScoreText(answer_, word) + "}");
  Run(0.3);
}

}  // namespace wr::render::testing
