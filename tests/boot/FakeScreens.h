#pragma once
// Fake screens for the match dispatcher and the watchdog: each records its calls, in
// order, into one shared journal, as "object.Operation(arguments)".

#include <memory>
#include <string>
#include <vector>

#include "match/MatchSeams.h"
#include "names/Names.h"
#include "platform/Component.h"
#include "platform/Engine.h"

namespace wr::boot::testing {

using Journal = std::vector<std::string>;

// Digits are joined without a separator: {2, 0, 1} becomes "201" and an empty row becomes "". The
// text maps back to one row only while every code is a single digit.
inline std::string Codes(const std::vector<int>& codes) {
  std::string s;
  for (int c : codes) s += std::to_string(c);
  return s;
}

class FakeMenu final : public platform::Component, public match::MainMenuMatchmaking {
public:
  explicit FakeMenu(Journal& j) : j_(j) {}
  void OpenSingleplayer() override { j_.push_back("menu.OpenSingleplayer"); }
  void OpenMultiPlayScene() override { j_.push_back("menu.OpenMultiPlayScene"); }
  void BackBtn() override { j_.push_back("menu.BackBtn"); }
  void OpenUI_MatchNotification(int type) override { j_.push_back("menu.Notification(" + std::to_string(type) + ")"); }
  void OpenUI_Panel_NoConnection() override { j_.push_back("menu.NoConnection"); }
  void ShowLoading(bool shown) override { j_.push_back(std::string("menu.Loading(") + (shown ? "on" : "off") + ")"); }

private:
  Journal& j_;
};

// A plain member of FakeCanvas rather than a component. Two of them write to the same journal, so
// the name given at construction is what tells their entries apart: codes {2, 0, 1} on the one
// named "header" give "header.SetOwnRow(201)".
class FakeHeader final : public match::MatchHeaderView {
public:
  FakeHeader(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
  void SetOwnRow(const std::vector<int>& c) override { j_.push_back(name_ + ".SetOwnRow(" + Codes(c) + ")"); }
  void SetRivalRow(const std::vector<int>& c) override { j_.push_back(name_ + ".SetRivalRow(" + Codes(c) + ")"); }
  void setRivalMatrixRows() override { j_.push_back(name_ + ".setRivalMatrixRows"); }
  void SetOwnMatrixRows() override { j_.push_back(name_ + ".SetOwnMatrixRows"); }
  // Answers from the public field below, which a test may set. Reading it leaves no journal entry.
  platform::WallTime matchEnd() const override { return end; }
  platform::WallTime end{};

private:
  Journal& j_;
  std::string name_;
};

// One class serves both match scenes; the name passed in becomes the prefix of its entries, as in
// "multi.ResultWin" or "single.ResultWin".
class FakeCanvas final : public platform::Component, public match::MatchScenePlay {
public:
  // The headers are built from the parameter j because they are declared before j_, which is not
  // yet bound when they are initialised. Their names are fixed, so a header entry does not say
  // which canvas it belongs to.
  FakeCanvas(Journal& j, std::string name)
      : header(j, "header"), extended(j, "extended"), j_(j), name_(std::move(name)) {}
  void OpenUI_ResultWin() override { Note("ResultWin"); }
  void OpenUI_ResultLose() override { Note("ResultLose"); }
  void OpenUI_ResultLose2() override { Note("ResultLose2"); }
  void OpenUI_ResultDraw() override { Note("ResultDraw"); }
  void OpenUI_ResultNoMoreTries() override { Note("ResultNoMoreTries"); }
  void OpenUI_ResultFindWord() override { Note("ResultFindWord"); }
  void OpenUI_ResultLoseFindWord() override { Note("ResultLoseFindWord"); }
  void OpenUI_WrongWord() override { Note("WrongWord"); }
  void OpenUI_MatchNotification(int type) override { Note("Notification(" + std::to_string(type) + ")"); }
  void OpenUI_Panel_NoConnection() override { Note("NoConnection"); }
  void ShowLoading(bool shown) override { Note(std::string("Loading(") + (shown ? "on" : "off") + ")"); }
  // Both getters return pointers to members, valid only as long as this canvas lives, and neither
  // call is recorded.
  match::MatchHeaderView* Header() override { return &header; }
  match::MatchHeaderView* ExtendedHeader() override { return &extended; }

  FakeHeader header, extended;

private:
  void Note(const std::string& what) { j_.push_back(name_ + "." + what); }
  Journal& j_;
  std::string name_;
};

class FakeBoard final : public platform::Component, public match::WordBoardView {
public:
  explicit FakeBoard(Journal& j) : j_(j) {}
  void SetWordsStatus(const std::vector<int>& c) override { j_.push_back("board.SetWordsStatus(" + Codes(c) + ")"); }
  void ResetRow() override { j_.push_back("board.ResetRow"); }
  // Rows are separated by a space: {1, 2} and {0, 0} give "board.SetOwnMatrixRows(12 00)". The
  // reconnect flag is left out of the entry, so a test cannot tell the two kinds of call apart
  // here.
  void SetOwnMatrixRows(const std::vector<match::Rows>& rows, bool /*afterReconnect*/) override {
    std::string s;
    for (const auto& r : rows) s += (s.empty() ? "" : " ") + Codes(r.Row);
    j_.push_back("board.SetOwnMatrixRows(" + s + ")");
  }
  void Ability_CorrectWords(const std::string& l, int i) override {
    j_.push_back("board.Correct(" + l + "," + std::to_string(i) + ")");
  }
  void Ability_IncludedWords(const std::vector<std::string>& l) override {
    j_.push_back("board.Included(" + Join(l) + ")");
  }
  void Ability_WrongWords(const std::vector<std::string>& l) override { j_.push_back("board.Wrong(" + Join(l) + ")"); }

private:
  // Space-separated, so {"A", "B"} is journaled as "board.Included(A B)" and an empty list as
  // "board.Included()".
  static std::string Join(const std::vector<std::string>& l) {
    std::string s;
    for (auto& x : l) s += (s.empty() ? "" : " ") + x;
    return s;
  }
  Journal& j_;
};

class FakeApi final : public platform::Component, public match::MatchApi {
public:
  explicit FakeApi(Journal& j) : j_(j) {}
  void OpenErrorconnection() override { j_.push_back("api.OpenErrorconnection"); }
  void GetUserInfo() override { j_.push_back("api.GetUserInfo"); }
  bool shownOnce = false;

protected:
  // The watchdog tests count this entry to learn whether, and how often, the client was switched
  // on.
  void OnShow() override { j_.push_back("api.enabled"); }

private:
  Journal& j_;
};

// Implements only the panel interface and has no loading overlay, which is why the overlay test
// expects an empty journal in the loading scene.
class FakeLoading final : public platform::Component, public match::NoConnectionPanel {
public:
  explicit FakeLoading(Journal& j) : j_(j) {}
  void OpenUI_Panel_NoConnection() override { j_.push_back("loading.NoConnection"); }

private:
  Journal& j_;
};

// Registers "MainMenu", "Multiplayer", "Singleplayer", "Loading" and "Tutorial" scenes
// holding the fakes under the names the match side looks up.
inline void RegisterFakeScenes(platform::Engine& e, Journal& j) {
  using Roots = std::vector<std::unique_ptr<platform::GameObject>>;
  // The builder runs when the scene is loaded, after this function has returned, so j is captured
  // as a reference to the caller's journal and not to anything local.
  e.RegisterScene(names::scene::MainMenu, [&j](platform::Engine&, Roots& roots) {
    auto canvas = std::make_unique<platform::GameObject>(names::object::Canvas_MainMenu);
    canvas->AddComponent<FakeMenu>(j);
    roots.push_back(std::move(canvas));
  });
  struct MatchScene {
    const char* scene;
    const char* canvas;
    const char* journalName;
  };
  for (MatchScene m : {MatchScene{names::scene::Multiplayer, names::object::Canvas_Multiplayer, "multi"},
                       MatchScene{names::scene::Singleplayer, names::object::Canvas_Singleplayer, "single"}}) {
    // m is copied into the builder because the loop variable is gone by the time the scene loads.
    e.RegisterScene(m.scene, [&j, m](platform::Engine&, Roots& roots) {
      auto canvas = std::make_unique<platform::GameObject>(m.canvas);
      canvas->AddComponent<FakeCanvas>(j, m.journalName);
      roots.push_back(std::move(canvas));
      // The board sits on a root object of its own beside the canvas, since it is found under a
      // different object name.
      auto board = std::make_unique<platform::GameObject>(names::object::GameHandler);
      board->AddComponent<FakeBoard>(j);
      roots.push_back(std::move(board));
    });
  }
  e.RegisterScene(names::scene::Loading, [&j](platform::Engine&, Roots& roots) {
    auto canvas = std::make_unique<platform::GameObject>(names::object::Canvas_Loading);
    canvas->AddComponent<FakeLoading>(j);
    roots.push_back(std::move(canvas));
  });
  // An empty builder makes the scene loadable without putting any object in it.
  e.RegisterScene(names::scene::Tutorial, [](platform::Engine&, Roots&) {});
}

}  // namespace wr::boot::testing
