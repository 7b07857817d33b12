// Arbitrary answers through the answer handlers of the HTTP API client: the first byte
// picks the status, the second the handler, the rest is the body. Requests the handlers
// send are dropped. One handler per input keeps each run short; the seeds hold a real
// answer of the development server for every handler.
#include <cstddef>
#include <cstdint>
#include <string>

#include "names/Names.h"
#include "net/NetHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/EngineHarness.h"
#include "support/GameManager.h"

namespace {

using namespace wr;

// The loading scene with "Gamemanager", its first frame run: one for the whole run, as in
// the game, where answers arrive one after another at the same handler. What would pile
// up over millions of inputs is undone after each one, so that a run stays as fast at its
// end as at its start and libFuzzer's leak check (a scan of the whole heap whenever an
// input leaves more allocations behind than it found) has no cause to run.
struct World {
  testing::EngineHarness h;
  net::NetHandler* net = nullptr;

  World() {
    h.LoadEmptyScene(names::scene::Loading);
    testing::GameManagerOptions gm;
    gm.net = {"https://game.test/", "", 1};
    gm.sink = testing::DropRequests();
    net = &testing::MakeGameManager(h.engine(), std::move(gm));
    h.Frame();
  }
  void AfterAnswer() {
    // The scene change a settings answer starts, the gold count a purchase starts.
    for (const auto& component : net->gameObject().components()) component->StopAllSequences();
    net->DrainCompletions();  // drops the HTTP clients that a new token retired
    h.prefs().DeleteAll();
    platform::Log::ForgetSecrets();  // every token an answer brought
  }
};

using Handler = void (*)(net::NetHandler&, const net::HttpResponse&);

constexpr Handler kHandlers[] = {
    [](net::NetHandler& n, const net::HttpResponse& a) { n.LaunchAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.RegisterAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.UserInfoAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.DisplayNameAnswer(a, "name"); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.GmailAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.SettingsAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.OtherProfileAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.WeeklyAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.AllTimeAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.HistoryAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.NotifAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.ClearNotifAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.NewsAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.AvatarListAnswer(a); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.ChangeAvatarAnswer(a, 3); },
    [](net::NetHandler& n, const net::HttpResponse& a) { n.UnlockAvatarAnswer(a, 3); },
};
constexpr std::size_t kHandlerCount = sizeof kHandlers / sizeof kHandlers[0];

}  // namespace

// Nearly every input logs why its answer was abandoned; only errors are kept, since writing
// each line (formatted, then written and flushed) took a sixth of a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetLevel(platform::Log::Level::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (size < 2) return 0;
  static const int kStatuses[] = {200, 201, 204, 400, 408, 500};
  const net::HttpResponse answer{kStatuses[data[0] % 6],
                                 std::string(reinterpret_cast<const char*>(data) + 2, size - 2)};
  kHandlers[data[1] % kHandlerCount](*world.net, answer);
  world.AfterAnswer();
  return 0;
}
