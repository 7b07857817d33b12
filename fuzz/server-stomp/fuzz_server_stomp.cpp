// The server's STOMP reader, and one session fed whatever frames come: nothing may crash,
// hang or leak, and a refused frame always ends in ERROR and a close.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "game/MatchService.h"
#include "game/StompCodec.h"

namespace {

class Peer final : public wrs::StompPeer {
public:
  void SendText(std::string frame) override {
    if (closed) std::abort();  // nothing after the close
    last = std::move(frame);
    ++sent;
  }
  void Close() override { closed = true; }
  std::string last;
  int sent = 0;
  bool closed = false;
};

class Store final : public wrs::GameStore {
public:
  std::optional<wrs::PlayerCard> Player(const std::string& id) override {
    wrs::PlayerCard c;
    c.id = id;
    c.name = id;
    c.gold = gold;
    return c;
  }
  wrs::LeagueSettings Settings() override {
    wrs::LeagueSettings s;
    s.entryGold = {1, 2, 3, 0};
    s.durationSeconds = {30, 30, 30, 30};
    s.hintCost = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    return s;
  }
  bool CreateMatch(const std::string&, int, const std::vector<std::string>&, int fee) override {
    if (gold < fee) return false;
    gold -= fee;
    return true;
  }
  bool ChargeHint(const std::string&, const std::string&, int, int price) override {
    if (gold < price) return false;
    gold -= price;
    return true;
  }
  std::vector<wrs::XpChange> FinishMatch(const wrs::MatchOutcome& o) override {
    return std::vector<wrs::XpChange>(o.sides.size());
  }
  int gold = 1000;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = wrs::ParseClientFrame(text);
  if (parsed.kind == wrs::StompParse::Kind::Error && parsed.error.empty()) std::abort();
  if (size > wrs::kMaxStompFrameBytes && parsed.kind != wrs::StompParse::Kind::Error) std::abort();

  static const auto lexicon =
      std::make_shared<const wrs::Lexicon>(wrs::Lexicon::FromTexts({"ستاره", "باران", "پرنده", "آسمان"}, {"ستاره"}));
  Store store;
  auto timers = std::make_shared<wrs::ManualTimerQueue>();
  wrs::MatchServiceOptions options;
  options.seed = 1;
  options.botWait = std::chrono::seconds(1);
  options.botMinRow = options.botMaxRow = std::chrono::seconds(1);
  auto service = wrs::MakeMatchService(store, options, lexicon, timers);
  auto peer = std::make_shared<Peer>();
  auto session = service->OpenSession("u", peer);

  // The input is several frames split at 0xFF bytes (never part of UTF-8 text). With the
  // first byte even, a correct handshake comes first so that later frames reach the game.
  std::string_view rest = text;
  if (!rest.empty() && (static_cast<unsigned char>(rest[0]) & 1) == 0) {
    session->OnText(std::string("CONNECT\naccept-version:1.2\nhost:\n\n") + '\0');
    session->OnText(std::string("SUBSCRIBE\nid:m\ndestination:/user/u/queue/match\n\n") + '\0');
    session->OnText(std::string("SUBSCRIBE\nid:e\ndestination:/user/u/queue/error\n\n") + '\0');
    rest.remove_prefix(1);
  }
  for (int n = 0; n < 64 && !peer->closed; ++n) {
    const auto cut = rest.find('\xFF');
    const auto chunk = rest.substr(0, cut);
    const bool wasClosed = peer->closed;
    session->OnText(chunk);
    timers->Advance(0.7);
    if (peer->closed && !wasClosed && peer->last.rfind("ERROR\n", 0) != 0) {
      // A close without an ERROR only answers a well-formed DISCONNECT.
      const auto p = wrs::ParseClientFrame(chunk);
      if (p.kind != wrs::StompParse::Kind::Frame || p.frame.command != "DISCONNECT") std::abort();
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  timers->Advance(60);
  session->OnClosed();
  return 0;
}
