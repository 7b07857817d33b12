#pragma once
// A match scene ("Multiplayer" or "Singleplayer") as the game builds it, with a profile
// on names::object::Gamemanager and a match link on names::object::socket over a scripted transport that records
// what the board sends. Events reach the link's decoder as STOMP MESSAGE frames; the
// dispatcher on names::object::socket then drives the screens. The frame step is a binary fraction so
// timed steps land exactly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "board/Canvas_MultiPlayer.h"
#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/UI_Header_Multiplayer.h"
#include "board/UI_Keyboard.h"
#include "board/WordElement.h"
#include "board/WordFrame.h"
#include "match/MatchSeams.h"
#include "match/SocketHandler.h"
#include "match/WebsocktResposeAction.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/AvatarsStatus.h"
#include "net/userInfo.h"
#include "platform/Engine.h"
#include "scenes/Scenes.h"
#include "support/EngineHarness.h"
#include "support/ScriptedTransport.h"

namespace wr::board::testing {

inline constexpr double kDt = 1.0 / 64;

// Counts the profile refreshes the screens ask for.
class RecordingApi final : public platform::Component, public match::MatchApi {
public:
  void OpenErrorconnection() override { ++errors; }
  void GetUserInfo() override { ++refreshes; }
  int errors = 0, refreshes = 0;
};

// A time as ISO 8601 in UTC with milliseconds, as the server writes "createdDate".
inline std::string IsoUtc(platform::WallTime t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
  return text;
}

// Splits a UTF-8 word into its letters.
inline std::vector<std::string> Letters(const std::string& word) {
  std::vector<std::string> out;
  for (unsigned char c : word) {
    if ((c & 0xC0) != 0x80) out.emplace_back();
    out.back() += static_cast<char>(c);
  }
  return out;
}

// The rows of a list that are still alive (a destroyed one stays until the frame's end).
inline int LiveRows(const platform::GameObject* list) {
  int n = 0;
  for (auto& c : list->children()) n += !c->Destroyed();
  return n;
}

// The long-lived "Gamemanager" with the profile, the avatars and the recording API.
inline platform::GameObject& AddGameManager(platform::Engine& e) {
  return e.Instantiate(
      [](platform::GameObject& g) {
        g.AddComponent<net::userInfo>();
        g.AddComponent<net::AvatarsStatus>(12);
        g.AddComponent<RecordingApi>();
      },
      names::object::Gamemanager);
}

class MatchRig {
public:
  // `league` is the MatchType of the start (3 single-player); the scene follows from it.
  explicit MatchRig(int league = 0, bool loadScene = true) {
    platform::Engine& e = h.engine();
    scenes::RegisterAll(e, scenes::SceneContext{});
    platform::GameObject& gm = AddGameManager(e);
    transport.answerConnect = true;
    profile = gm.GetComponent<net::userInfo>();
    api = gm.GetComponent<RecordingApi>();
    platform::GameObject& s = e.Instantiate(
        [this](platform::GameObject& g) {
          wr::testing::AddScriptedLink(g, transport);
          g.AddComponent<match::WebsocktResposeAction>();
        },
        names::object::socket);
    link = s.GetComponent<match::SocketHandler>();
    link->WithState([&](match::MatchState& st) {
      st.username = "me";
      st.ErrorRecipte = "err";
      st.ActiveLeagueIndex = league;
      st.StartTime = e.Now();
      st.OtherPlayer.Displayname = "حریف";
      st.OtherPlayer.level = 7;
      st.OtherPlayer.Avatar = 5;
    });
    h.Frame(kDt);  // the link connects (CONNECT is sent); the profile reads its preferences
    // The session's error queue under a name the tests give their error messages.
    link->WithState([](match::MatchState& st) { st.ErrorRecipte = "err"; });
    profile->Displayname = "من";
    profile->Gold = 100;
    profile->level = 4;
    profile->Avatar = 3;
    profile->HintCost = {{5, 10, 20}, {10, 20, 40}, {20, 40, 80}, {3, 6, 12}};
    profile->LeaguesTime = {120, 180, 240, 300};
    profile->LeaguesWinnerGold = {50, 100, 200, 0};
    profile->formulaX = 20;
    profile->formulaY = 40;

    if (loadScene) Enter(league == 3 ? names::scene::Singleplayer : names::scene::Multiplayer);
  }

  // Loads a scene and takes its screens.
  void Enter(const std::string& scene) {
    h.LoadScene(scene);
    h.Frame(kDt);
    const bool online = scene == names::scene::Multiplayer;
    board = h.engine().FindComponent<GameHandler>(names::object::GameHandler);
    canvas = h.engine().FindComponent<Canvas_MultiPlayer>(online ? names::object::Canvas_Multiplayer
                                                                 : names::object::Canvas_Singleplayer);
    header = canvas ? canvas->UI_Header_Multiplayer->GetComponent<UI_Header_Multiplayer>() : nullptr;
    transport.sent.clear();
  }

  // A match-queue event or an error-queue message, through the decoder.
  void Receive(const std::string& json, const std::string& subscription = "match") {
    link->Receive("MESSAGE\ndestination:/user/me/queue/match\nsubscription:" + subscription + "\nmessage-id:m\n\n" +
                  json + std::string(1, '\0'));
  }
  template <class F>
  void State(F f) {
    link->WithState(f);
  }

  KeyboardKey* Key(const std::string& letter) const {
    for (KeyboardKey* k : board->AllKeys())
      if (k->KeyWOrd == letter) return k;
    ADD_FAILURE() << "no key types " << letter;
    return nullptr;
  }
  // Presses the keys of a word, one letter after the other.
  void Type(const std::string& word) {
    for (const std::string& letter : Letters(word))
      if (KeyboardKey* k = Key(letter)) k->KeySelected();
  }
  WordElement& Row(int index) const {
    return *board->WordList[static_cast<std::size_t>(index)]->GetComponent<WordElement>();
  }
  std::string CellText(int row, int cell) const {
    return Row(row).WordFrames[static_cast<std::size_t>(cell)]->character->text->text;
  }
  // The look a cell shows: "", "enter", "wrong", "included" or "correct".
  std::string CellLook(int row, int cell) const {
    const WordFrame& f = *Row(row).WordFrames[static_cast<std::size_t>(cell)];
    if (f.ImageCorrect->activeSelf()) return "correct";
    if (f.ImageIncluded->activeSelf()) return "included";
    if (f.ImageWrong->activeSelf()) return "wrong";
    if (f.ImageEnter->activeSelf()) return "enter";
    return "";
  }
  // The look a key shows: "general", "correct", "included" or "wrong".
  static std::string KeyLook(const KeyboardKey& k) {
    if (k.Button_Correct->activeSelf()) return "correct";
    if (k.Button_Included->activeSelf()) return "included";
    if (k.Button_Wrong->activeSelf()) return "wrong";
    return "general";
  }
  // Destinations of the SEND frames since the scene was entered.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const std::string& frame : transport.sent) {
      const auto at = frame.find("destination:");
      if (frame.rfind("SEND", 0) == 0 && at != std::string::npos)
        out.push_back(frame.substr(at + 12, frame.find('\n', at) - at - 12));
    }
    return out;
  }
  int Clips(const std::string& clip) const {
    int n = 0;
    for (auto& p : const_cast<MatchRig*>(this)->h.audio().played) n += p.clip == clip;
    return n;
  }
  void RunFor(double seconds) { h.RunFor(seconds, kDt); }
  // Until the rows scored so far have turned and their keys taken their looks.
  void WaitForReveal() { RunFor(WordElement::kRevealSeconds + kDt); }

  wr::testing::TransportScript transport;  // outlives the engine's link
  wr::testing::EngineHarness h;
  match::SocketHandler* link = nullptr;
  net::userInfo* profile = nullptr;
  RecordingApi* api = nullptr;
  GameHandler* board = nullptr;
  Canvas_MultiPlayer* canvas = nullptr;
  UI_Header_Multiplayer* header = nullptr;
};

}  // namespace wr::board::testing
