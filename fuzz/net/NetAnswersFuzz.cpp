// Arbitrary answers through every answer handler of the HTTP API client: the first byte
// picks the status, the rest is the body. Requests the handlers send are dropped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/HistoryLists.h"
#include "net/NetHandler.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"
#include "platform/Engine.h"
#include "platform/MemoryPreferenceStore.h"

namespace {

using namespace wr;

struct World {
  platform::VirtualClock* clock;
  std::unique_ptr<platform::Engine> engine;
  net::NetHandler* net = nullptr;

  World() {
    platform::Services s;
    auto c = std::make_unique<platform::VirtualClock>();
    clock = c.get();
    s.clock = std::move(c);
    s.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    s.audio = std::make_unique<platform::RecordingAudio>();
    s.input = std::make_unique<platform::LatchedInput>();
    s.device = std::make_unique<platform::FakeDeviceBridge>();
    s.random = std::make_unique<platform::ScriptedRandom>();
    engine = std::make_unique<platform::Engine>(std::move(s));
    engine->RegisterScene(names::scene::Loading,
                          [](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>&) {});
    auto load = engine->LoadSceneAsync(names::scene::Loading);
    while (!load->isDone) Tick();
    auto& gm = engine->Instantiate(
        [](platform::GameObject& o) {
          o.AddComponent<net::userInfo>();
          o.AddComponent<net::AvatarsStatus>(9);
          o.AddComponent<net::leaderboards>();
          o.AddComponent<net::HistoryLists>();
          o.AddComponent<net::News>();
          auto& n = o.AddComponent<net::NetHandler>(net::NetOptions{"https://game.test/", "", 1});
          n.SetRequestSink([](const net::HttpRequest&, net::HttpCompletion) {});
        },
        names::object::Gamemanager);
    net = gm.GetComponent<net::NetHandler>();
    Tick();
  }
  void Tick() {
    clock->Advance(1.0 / 60);
    engine->Tick();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  static const int kStatuses[] = {200, 201, 204, 400, 408, 500};
  const int status = size > 0 ? kStatuses[data[0] % 6] : 200;
  const net::HttpResponse answer{status,
                                 size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : ""};
  net::NetHandler& n = *world.net;
  n.LaunchAnswer(answer);
  n.RegisterAnswer(answer);
  n.UserInfoAnswer(answer);
  n.DisplayNameAnswer(answer, "name");
  n.GmailAnswer(answer);
  n.SettingsAnswer(answer);
  n.OtherProfileAnswer(answer);
  n.WeeklyAnswer(answer);
  n.AllTimeAnswer(answer);
  n.HistoryAnswer(answer);
  n.NotifAnswer(answer);
  n.ClearNotifAnswer(answer);
  n.NewsAnswer(answer);
  n.AvatarListAnswer(answer);
  n.ChangeAvatarAnswer(answer, 3);
  n.UnlockAvatarAnswer(answer, 3);
  n.StopAllSequences();  // the scene changes that a settings answer starts
  return 0;
}
