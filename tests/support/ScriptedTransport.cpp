#include "support/ScriptedTransport.h"

#include <memory>

namespace wr::testing {

ScriptedTransport::ScriptedTransport(TransportScript& script, match::LinkHandlers handlers)
    : script_(script), handlers_(std::move(handlers)) {}

bool ScriptedTransport::Connect(const std::string& hostPort, const std::string& target) {
  ++script_.connects;
  script_.lastHost = hostPort;
  script_.lastTarget = target;
  // load() is needed because one atomic cannot be assigned from another.
  script_.open = script_.acceptConnect.load();
  if (!script_.open) {
    if (handlers_.onError) handlers_.onError("refused by the test");
    return false;
  }
  // `open` is already set, so the handler can send at once.
  if (handlers_.onOpen) handlers_.onOpen();
  return true;
}

bool ScriptedTransport::Send(std::string text) {
  if (!script_.open) return false;
  const bool connect = text.rfind("CONNECT\n", 0) == 0;
  script_.sent.push_back(std::move(text));
  if (connect && script_.answerConnect && handlers_.onMessage)
    handlers_.onMessage("CONNECTED\nversion:1.2\nuser-name:" + script_.connectedUser + "\n\n" + std::string(1, '\0'));
  return true;
}

bool ScriptedTransport::Ping(std::chrono::milliseconds wait) {
  ++script_.pings;
  // The wait is only recorded: an unanswered ping returns false immediately.
  script_.lastPingWait = wait;
  return script_.open && script_.answerPings;
}

void ScriptedTransport::Close() {
  ++script_.closes;
  // exchange lets only the call that finds the link open report onClose; a repeated Close is
  // counted but stays silent.
  if (script_.open.exchange(false) && handlers_.onClose) handlers_.onClose();
}

match::TransportFactory ScriptedTransports(TransportScript& script) {
  return [&script](match::LinkHandlers handlers) -> std::unique_ptr<match::LinkTransport> {
    return std::make_unique<ScriptedTransport>(script, std::move(handlers));
  };
}

match::SocketHandler& AddScriptedLink(platform::GameObject& object, TransportScript& script,
                                      match::LinkOptions options) {
  return object.AddComponent<match::SocketHandler>(std::move(options), ScriptedTransports(script));
}

}  // namespace wr::testing
