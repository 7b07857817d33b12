// Stand-in match service, linked only while server/game has no MakeMatchService: every
// WebSocket session is closed at once.
#include "game/GamePorts.h"

namespace wrs {
namespace {

class ClosingSession final : public StompSession {
public:
  void OnText(std::string_view) override {}
  void OnClosed() override {}
};

class NoMatchService final : public MatchService {
public:
  std::shared_ptr<StompSession> OpenSession(const std::string&,
                                            std::shared_ptr<StompPeer> peer) override {
    peer->Close();
    return std::make_shared<ClosingSession>();
  }
};

}  // namespace

std::unique_ptr<MatchService> MakeMatchService(GameStore&, const MatchServiceOptions&) {
  return std::make_unique<NoMatchService>();
}

}  // namespace wrs
