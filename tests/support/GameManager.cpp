/*
 * Assembles the object that carries the HTTP client's components and returns its NetHandler. The
 * parts are added inside the callback given to Instantiate, and options.sink, for instance the one
 * from DropRequests, can stand in for the real client.
 */
#include "support/GameManager.h"

#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/HistoryLists.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::testing {

net::NetHandler& MakeGameManager(platform::Engine& engine, GameManagerOptions options) {
  platform::GameObject& gm = engine.Instantiate(
      [&options](platform::GameObject& o) {
        o.AddComponent<net::userInfo>();
        o.AddComponent<net::AvatarsStatus>(options.avatars);
        o.AddComponent<net::leaderboards>();
        o.AddComponent<net::HistoryLists>();
        o.AddComponent<net::News>();
        auto& n = o.AddComponent<net::NetHandler>(options.net);
        n.SetEnabled(options.enabled);
        if (options.sink) n.SetRequestSink(std::move(options.sink));
      },
      names::object::Gamemanager);
  return *gm.GetComponent<net::NetHandler>();
}

net::NetHandler::RequestSink DropRequests() {
  return [](const net::HttpRequest&, net::HttpCompletion) {};
}

}  // namespace wr::testing
