// Arbitrary answers through every answer handler of the HTTP API client: the first byte
// picks the status, the rest is the body. Requests the handlers send are dropped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "names/Names.h"
#include "net/NetHandler.h"
#include "support/EngineHarness.h"
#include "support/GameManager.h"

namespace {

using namespace wr;

// The loading scene with "Gamemanager", its first frame run.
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
