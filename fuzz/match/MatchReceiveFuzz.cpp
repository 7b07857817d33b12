// Arbitrary received texts through the STOMP reader and the match decoder. The input is
// tried as it stands, and as the body of a MESSAGE frame (with and without the error
// subscription), so that the JSON paths of every event are reached.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "match/SocketHandler.h"
#include "match/StompMessageSerializer.h"
#include "platform/Log.h"
#include "support/ScriptedTransport.h"

namespace {

using namespace wr::match;

// Open, so that the decoder's own frames (subscriptions, fetch) are built and "sent".
wr::testing::TransportScript& Transport() {
  static wr::testing::TransportScript* script = [] {
    auto* s = new wr::testing::TransportScript;
    s->open = true;
    return s;
  }();
  return *script;
}

SocketHandler& Link() {
  static SocketHandler* link = new SocketHandler(LinkOptions{"fuzz:443"}, wr::testing::ScriptedTransports(Transport()));
  return *link;
}

}  // namespace

// Most inputs log why a frame or an event was refused; only errors are kept, since writing
// those lines (formatted, then written and flushed) took a fifth of a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wr::platform::Log::SetLevel(wr::platform::Log::Level::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const StompMessageSerializer serializer;
  const StompMessage frame = serializer.Deserialize(text);
  (void)serializer.Serialize(frame);

  SocketHandler& link = Link();
  link.WithState([](MatchState& s) {
    // Every input starts from the same record: what one input appends does not pile up,
    // so no case depends on the ones before it and libFuzzer's leak check (a scan of the
    // whole heap whenever an input leaves more allocations behind than it found) has no
    // cause to run.
    s = MatchState{};
    s.username = "me";
    s.ErrorRecipte = "err";
  });
  link.Receive(text);
  link.Receive("MESSAGE\nsubscription:sub\n\n" + text);
  link.Receive("MESSAGE\nsubscription:err\n\n" + text);
  Transport().sent.clear();
  return 0;
}
