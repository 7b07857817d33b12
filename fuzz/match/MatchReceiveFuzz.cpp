// Arbitrary received texts through the STOMP reader and the match decoder. The input is
// tried as it stands, and as the body of a MESSAGE frame (with and without the error
// subscription), so that the JSON paths of every event are reached.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "match/LinkTransport.h"
#include "match/SocketHandler.h"
#include "match/StompMessageSerializer.h"

namespace {

using namespace wr::match;

// Open, so that the decoder's own frames (subscriptions, fetch) are built and "sent".
class SinkTransport final : public LinkTransport {
public:
  bool Connect(const std::string&, const std::string&) override { return true; }
  bool IsOpen() const override { return true; }
  bool IsConnecting() const override { return false; }
  bool Send(std::string) override { return true; }
  bool Ping(double) override { return true; }
  void Close() override {}
};

SocketHandler& Link() {
  static SocketHandler* link = [] {
    auto* l = new SocketHandler(LinkOptions{"fuzz:443"}, [](LinkHandlers) -> std::unique_ptr<LinkTransport> {
      return std::make_unique<SinkTransport>();
    });
    return l;
  }();
  return *link;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const StompMessageSerializer serializer;
  const StompMessage frame = serializer.Deserialize(text);
  (void)serializer.Serialize(frame);

  SocketHandler& link = Link();
  link.WithState([](MatchState& s) {
    s.username = "me";
    s.ErrorRecipte = "err";
    // Bounded rows, whatever the input appends.
    if (s.OwnPlayerRows.size() > 64 || s.RivalPlayerRows.size() > 64) s.ResetFlags();
  });
  link.Receive(text);
  link.Receive("MESSAGE\nsubscription:sub\n\n" + text);
  link.Receive("MESSAGE\nsubscription:err\n\n" + text);
  return 0;
}
