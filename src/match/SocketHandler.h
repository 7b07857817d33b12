#pragma once
// The match link, on the long-lived object "socket": one secure WebSocket to the match
// service carrying STOMP frames, the requests sent over it, the decoder of what arrives
// and the match-state record the decoder fills.
//
// Threads: the main thread starts the link, starts its connects and closes it, sends the
// screens' requests and runs the keep-alive timer. The link's I/O thread runs the
// handshakes, the open handler (which sends CONNECT), the message handler and the
// decoder, which write only the record (under its lock) and send frames. A short-lived
// worker thread runs each liveness check and writes only the two atomics.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "match/LinkOptions.h"
#include "match/LinkTransport.h"
#include "match/MatchState.h"
#include "match/StompMessage.h"
#include "match/StompMessageSerializer.h"
#include "platform/Component.h"
#include "platform/JsonReader.h"

namespace wr::match {

class SocketHandler : public platform::Component {
public:
  // The link on a real secure WebSocket.
  explicit SocketHandler(LinkOptions options);
  // The link on a transport made by `factory` (tests script the network this way).
  SocketHandler(LinkOptions options, const TransportFactory& factory);
  ~SocketHandler() override;

  // ---- The match-state record ----
  // Runs f(record) under the record's lock and returns what f returns. Keep f short: the
  // decoder waits for it. f must not call back into the link.
  template <class F>
  decltype(auto) WithState(F&& f) {
    std::lock_guard lock(stateMutex_);
    return std::forward<F>(f)(state_);
  }
  template <class F>
  decltype(auto) WithState(F&& f) const {
    std::lock_guard lock(stateMutex_);
    return std::forward<F>(f)(std::as_const(state_));
  }
  // The record without the lock: for type queries and for code that knows no other
  // thread runs (a link that is not connected).
  MatchState& State() { return state_; }
  // Clears one match (MatchState::ResetFlags) under the lock.
  void ResetFlags();

  // ---- Connection ----
  std::unique_ptr<LinkTransport> websocket;
  StompMessageSerializer serializer;
  std::atomic<bool> ConnectionLive{false};
  std::thread pingCheck;
  std::atomic<int> connectionLostNumber{0};

  bool IsOpen() const;
  bool IsConnecting() const;
  // Starts a connect if the link is neither open nor connecting, and returns at once
  // (see WebSocketClient for the pace of retries).
  void Connect();
  // Abandons a connect or closes normally; returns when the link's I/O thread has ended.
  void CloseConnection();
  // The address without its access token, as it is logged.
  std::string LoggedEndpoint() const;

  // ---- Requests: true when the frame was handed to an open link ----
  bool stompconnect();
  bool Subscribe0();
  bool Subscribe();
  bool error();
  bool fetch();
  bool start(int Leagueindex);
  bool CancelMatch();
  bool submit(const std::string& word);
  bool submitAfterLose(const std::string& word);
  bool Hint(int type);
  bool absent();
  bool present();

  // ---- Liveness ----
  // One check: a Ping, then up to pongWait for its Pong.
  void checkPingstatus();

  // ---- Inbound ----
  // The message handler: logs the text, then decodes it.
  void HandleReceivedMessage(const std::string& message);
  // Decodes one received frame into the record.
  void Receive(const std::string& message);

protected:
  void OnCreate() override;
  void OnShow() override;
  void OnFirstShow() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

private:
  LinkHandlers MakeHandlers();
  void BuildEndpoint();
  platform::Sequence KeepAlive();
  void StartPingCheck();
  void StopLink();
  bool SendFrame(const StompMessage& frame);
  bool SendTo(std::string_view destination, std::string body = {});
  bool SubscribeTo(const std::string& destination, std::string MatchState::*receipt);
  void HandleOpen();
  void HandleError(const std::string& reason);
  void HandleClose();
  // The decoder's work on a MESSAGE frame, under the record's lock. True when the link
  // must then send fetch.
  bool Decode(const StompMessage& frame, MatchState& s);

  LinkOptions options_;
  platform::JsonReader reader_;  // the decoder's: one message at a time
  mutable std::mutex stateMutex_;
  MatchState state_;
  std::string target_;  // path and query, with the token: never logged
  bool endpointBuilt_ = false;
  bool paused_ = false;
};

}  // namespace wr::match
