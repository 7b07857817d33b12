#pragma once
// The menu screens' world: the test "MainMenu" scene with its controller, and a
// "Gamemanager" with the profile, the record stores, a catalogue of 12 and an HTTP client
// whose requests are kept instead of sent. Screens under test are built on the scene's
// panels by each test, from the small parts below.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/MenuScene.h"
#include "menu/MenuSeams.h"
#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/HistoryLists.h"
#include "net/NetHandler.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"

namespace wr::menu::testing {

// An avatar picture that records what it was asked to show ("avatar 3", "win 3", "rank 2").
class FakePicture final : public platform::Component, public AvatarPicture {
public:
  std::vector<std::string> calls;
  void SetAvatar(int id) override { calls.push_back("avatar " + std::to_string(id)); }
  void setwin(int id) override { calls.push_back("win " + std::to_string(id)); }
  void setLose(int id) override { calls.push_back("lose " + std::to_string(id)); }
  void SetBag(int rank) override { calls.push_back("rank " + std::to_string(rank)); }
};

struct ScreenWorld {
  ScreenWorld() {
    RegisterMenuScene(h.engine(), o);
    platform::GameObject& gm = h.engine().Instantiate(
        [this](platform::GameObject& g) {
          profile = &g.AddComponent<net::userInfo>();
          boards = &g.AddComponent<net::leaderboards>();
          history = &g.AddComponent<net::HistoryLists>();
          news = &g.AddComponent<net::News>();
          catalogue = &g.AddComponent<net::AvatarsStatus>(12);
          api = &g.AddComponent<net::NetHandler>(net::NetOptions{"https://game.test/", "", 1});
          api->SetRequestSink([this](const net::HttpRequest& r, net::HttpCompletion done) {
            sent.push_back(r);
            completions.push_back(std::move(done));
          });
        },
        names::object::Gamemanager);
    h.engine().DontDestroyOnLoad(gm);
    h.LoadScene(names::scene::MainMenu);
    h.Frame(kDt);
    menu = o.menu;
    sent.clear();  // the badge count asked for at first show
    completions.clear();
  }

  // The requests sent, as "GET api/users/42".
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& r : sent) lines.push_back(r.method + " " + r.url.substr(std::string("https://game.test/").size()));
    return lines;
  }
  // Answers request i.
  void Answer(std::size_t i, int status, const std::string& body = "{}") { completions.at(i)({status, body}); }
  void Anim() { h.RunFor(kAnim + 2 * kDt, kDt); }

  // An object with a text widget under `parent`.
  static platform::GameObject* Label(platform::GameObject& parent, const std::string& name) {
    platform::GameObject& o = parent.AddChild(name);
    o.text.emplace();
    return &o;
  }
  static FakePicture& Picture(platform::GameObject& parent, const std::string& name) {
    return parent.AddChild(name).AddComponent<FakePicture>();
  }
  static std::string TextOf(const platform::GameObject* o) { return o && o->text ? o->text->text : "(none)"; }

  wr::testing::EngineHarness h;
  MenuObjects o;
  MainMenuHandler* menu = nullptr;
  net::userInfo* profile = nullptr;
  net::leaderboards* boards = nullptr;
  net::HistoryLists* history = nullptr;
  net::News* news = nullptr;
  net::AvatarsStatus* catalogue = nullptr;
  net::NetHandler* api = nullptr;
  std::vector<net::HttpRequest> sent;
  std::vector<net::HttpCompletion> completions;
};

}  // namespace wr::menu::testing
