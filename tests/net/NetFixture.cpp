/*
 * Builds an in-memory world for network tests: each scene holds just a canvas, most with fake
 * components, and requests from the handler go into a vector instead of onto the network. The
 * constructor registers the scenes and loads the first; a test then makes the game manager, which
 * starts disabled, and either enables it or calls the handler directly. Each captured request
 * keeps its completion, so answering means finding it by method and path and running that
 * completion on the spot. The sink captures this object's address, so the world must not move
 * while the handler can still send.
 */
#include "NetFixture.h"

#include <stdexcept>

#include "names/Names.h"
#include "platform/Engine.h"

namespace wr::nettest {

std::string SentRequest::Line() const {
  const std::string base = "https://game.test/";
  std::string path = request.url.rfind(base, 0) == 0 ? request.url.substr(base.size()) : request.url;
  return request.method + " " + path;
}

NetWorld::NetWorld() {
  auto& e = h.engine();
  e.RegisterScene(names::scene::Loading,
                  [](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>& roots) {
                    auto canvas = std::make_unique<platform::GameObject>(names::object::Canvas_Loading);
                    canvas->AddComponent<FakeLoadingCanvas>();
                    roots.push_back(std::move(canvas));
                  });
  e.RegisterScene(names::scene::MainMenu,
                  [](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>& roots) {
                    auto canvas = std::make_unique<platform::GameObject>(names::object::Canvas_MainMenu);
                    canvas->AddComponent<FakeMainMenu>();
                    canvas->AddChild(names::object::UI_Header).AddComponent<FakeHeader>();
                    roots.push_back(std::move(canvas));
                  });
  struct MatchScene {
    const char* scene;
    const char* canvas;
    const char* header;
  };
  for (MatchScene m :
       {MatchScene{names::scene::Multiplayer, names::object::Canvas_Multiplayer, names::object::UI_Header_Multiplayer},
        MatchScene{names::scene::Singleplayer, names::object::Canvas_Singleplayer,
                   names::object::UI_Header_Singleplayer}}) {
    // The row is captured by value because the builder can run long after this loop variable is
    // gone.
    e.RegisterScene(m.scene, [m](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>& roots) {
      auto canvas = std::make_unique<platform::GameObject>(m.canvas);
      canvas->AddComponent<FakeMatchCanvas>();
      canvas->AddChild(m.header).AddComponent<FakeHeader>();
      roots.push_back(std::move(canvas));
    });
  }
  e.RegisterScene(names::scene::Tutorial,
                  [](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>& roots) {
                    roots.push_back(std::make_unique<platform::GameObject>(names::object::Canvas_Tutorial));
                  });
  Load(names::scene::Loading);
}

NetWorld::~NetWorld() = default;

void NetWorld::Load(const std::string& scene) {
  h.LoadScene(scene);
  // An unregistered or misspelled scene stops the test here, instead of surfacing later as a null
  // canvas.
  if (h.engine().ActiveSceneName() != scene) throw std::runtime_error("scene did not load: " + scene);
}

net::NetHandler& NetWorld::MakeGameManager(net::NetOptions options, bool useSink) {
  testing::GameManagerOptions gm;
  gm.net = std::move(options);
  // Starting disabled leaves time to set preferences and device state before Start() lets start-up
  // read them.
  gm.enabled = false;
  if (useSink)
    gm.sink = [this](const net::HttpRequest& r, net::HttpCompletion done) { sent.push_back({r, std::move(done)}); };
  return testing::MakeGameManager(h.engine(), std::move(gm));
}

void NetWorld::Start() { net().SetEnabled(true); }

net::NetHandler& NetWorld::net() {
  auto* o = gm();
  auto* n = o ? o->GetComponent<net::NetHandler>() : nullptr;
  if (!n) throw std::runtime_error("no NetHandler");
  return *n;
}

net::userInfo& NetWorld::profile() { return *gm()->GetComponent<net::userInfo>(); }

FakeLoadingCanvas* NetWorld::loading() {
  return h.engine().FindComponent<FakeLoadingCanvas>(names::object::Canvas_Loading);
}
FakeMainMenu* NetWorld::menu() { return h.engine().FindComponent<FakeMainMenu>(names::object::Canvas_MainMenu); }
FakeMatchCanvas* NetWorld::match(const std::string& canvas) {
  return h.engine().FindComponent<FakeMatchCanvas>(canvas);
}

FakeHeader* NetWorld::uiHeader() {
  // Tries the main menu's header first, then the singleplayer one; the result is null when neither
  // is loaded.
  if (auto* x = h.engine().FindComponent<FakeHeader>(names::object::UI_Header)) return x;
  return h.engine().FindComponent<FakeHeader>(names::object::UI_Header_Singleplayer);
}

std::vector<std::string> NetWorld::Lines() const {
  std::vector<std::string> lines;
  for (auto& s : sent) lines.push_back(s.Line());
  return lines;
}

void NetWorld::Answer(const std::string& line, int status, const std::string& body) {
  for (auto& s : sent) {
    if (s.answered || s.Line() != line) continue;
    // Marking the request and copying its completion come before the call, because the handler may
    // send again. That appends to the vector, which can reallocate and leave this reference
    // dangling.
    s.answered = true;
    auto done = s.done;
    done({status, body});
    return;
  }
  throw std::runtime_error("no unanswered request " + line);
}

}  // namespace wr::nettest
