#pragma once
// "Gamemanager" with the parts the HTTP API client works with, in the loading scene's
// order: the profile, the record stores, the avatar catalogue and NetHandler.

#include <cstddef>

#include "net/NetHandler.h"
#include "net/NetOptions.h"

namespace wr::platform {
class Engine;
}

namespace wr::testing {

struct GameManagerOptions {
  net::NetOptions net{"https://game.test/", "", 2};
  std::size_t avatars = 9;  // entries of the avatar catalogue
  // False: NetHandler waits to be enabled (by the watchdog), so start-up has not run yet.
  bool enabled = true;
  net::NetHandler::RequestSink sink;  // when set, requests go here instead of the HTTP client
};

// Instantiates "Gamemanager" in the engine's active scene.
net::NetHandler& MakeGameManager(platform::Engine& engine, GameManagerOptions options);

// A sink that drops every request unanswered.
net::NetHandler::RequestSink DropRequests();

}  // namespace wr::testing
