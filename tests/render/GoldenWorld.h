#pragma once
// The whole game in-process for the golden screens, every outside thing scripted: the
// engine on its virtual clock with a seeded random, the front end on a hidden window with
// the software renderer, the HTTP API answered here from fixed answers, and the match link
// over a scripted transport. The same steps give the same pixels on every run.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RenderScene.h"
#include "net/HttpRequest.h"
#include "platform/Palette.h"
#include "support/ScriptedTransport.h"

namespace wr::render::testing {

// The game server's HTTP answers, by "METHOD path" (the path without the base address and
// its query). A request is answered on the frame after it was sent, as the network would.
class ScriptedApi {
public:
  ScriptedApi();
  void Set(const std::string& line, std::string body, int status = 200) { answers_[line] = {status, std::move(body)}; }
  // Requests whose answer is held back (the loading scene while it waits).
  void Hold(bool hold) { hold_ = hold; }
  void Take(const net::HttpRequest& request, net::HttpCompletion done);
  void AnswerPending();
  const std::vector<std::string>& sent() const { return sent_; }

private:
  std::map<std::string, std::pair<int, std::string>> answers_;
  std::vector<std::pair<std::string, net::HttpCompletion>> pending_;
  std::vector<std::string> sent_;
  bool hold_ = false;
};

class GoldenWorld {
public:
  explicit GoldenWorld(platform::PaletteName palette);

  platform::Engine& engine() { return w.h.engine(); }
  // Frames of 1/20 s for `seconds` of game time, the server answering between them.
  void Run(double seconds);
  // From the start scene through the loading scene to the main menu, settled.
  void BootToMenu();
  // The object at `path` (names joined by "/"); null, and the test failed, when missing.
  platform::GameObject* Find(const std::string& path);
  // Presses the button at `path` as a click would, then lets the screen settle.
  void Tap(const std::string& path, double settle = 0.8);
  // A match-queue event of the server, through the link's decoder.
  void MatchEvent(const std::string& json);
  // From the menu into a match on `answer` against a bot, as the server starts one: the
  // league's button (or single player for league 3), "started", the match record.
  void StartMatch(int league, const std::string& answer);
  // Types a word on the match keyboard, key by key.
  void Type(const std::string& word);
  // Types and submits a word; the server scores it against the answer.
  void Guess(const std::string& word);
  // The bot's scored row in the header.
  void RivalRow(const std::string& word);
  // The server's present, as ISO 8601 text.
  std::string ServerNow();

  Window w;
  ScriptedApi api;
  wr::testing::TransportScript link;

private:
  std::string answer_;
};

}  // namespace wr::render::testing
