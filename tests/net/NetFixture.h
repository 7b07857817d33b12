#pragma once
// An engine with the game's scenes reduced to the screen doubles, and the shared
// "Gamemanager" whose requests the test answers.

#include <functional>
#include <string>
#include <vector>

#include "FakeScreens.h"
#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/HistoryLists.h"
#include "net/NetHandler.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"
#include "support/EngineHarness.h"
#include "support/GameManager.h"

namespace wr::nettest {

// Every request NetHandler hands over, kept with its completion.
struct SentRequest {
  net::HttpRequest request;
  net::HttpCompletion done;
  bool answered = false;
  std::string Line() const;  // "POST api/launch", the path relative to the server address
};

class NetWorld {
public:
  // Registers "Loading", "MainMenu", "Multiplayer", "Singleplayer", "Tutorial" with their
  // canvases and loads "Loading".
  NetWorld();
  ~NetWorld();

  testing::EngineHarness h;
  std::vector<SentRequest> sent;

  // Makes "Gamemanager" with the profile, the record stores, the catalogue (9 entries) and
  // NetHandler added disabled. With `useSink`, requests are kept in `sent` instead of
  // being sent.
  net::NetHandler& MakeGameManager(net::NetOptions options = {"https://game.test/", "", 2}, bool useSink = true);
  // Enables NetHandler (as the connectivity watchdog does) so that start-up runs.
  void Start();

  void Load(const std::string& scene);

  platform::GameObject* gm() { return h.engine().Find(names::object::Gamemanager); }
  net::NetHandler& net();
  net::userInfo& profile();
  FakeLoadingCanvas* loading();
  FakeMainMenu* menu();
  FakeMatchCanvas* match(const std::string& canvas);
  FakeHeader* uiHeader();  // "UI_Header" of the main menu, "UI_Header_Singleplayer"

  std::vector<std::string> Lines() const;
  // Answers the oldest unanswered request with this line.
  void Answer(const std::string& line, int status, const std::string& body);
};

}  // namespace wr::nettest
