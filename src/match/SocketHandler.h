#pragma once
// The match link, on the long-lived object "socket": one secure WebSocket to the match
// service carrying STOMP frames, the requests sent over it, the decoder of what arrives
// and the match-state record the decoder fills.
//
// A screen's request made while the link is not ready (connecting, or open and waiting for
// the server's CONNECTED) waits for it, bounded, and goes out once, right after the
// subscriptions; one that waits too long is dropped and the dispatcher opens the active
// scene's panel. A liveness check that gets no Pong makes the link close, so that the
// watchdog connects it again.
//
// Threads: the main thread starts the link, starts its connects and closes it, sends the
// screens' requests and runs the keep-alive timer. The link's I/O thread runs the
// handshakes, the open handler (which sends CONNECT), the message handler and the
// decoder, which write only the record (under its lock) and send frames. A short-lived
// worker thread runs each liveness check and writes only the two atomics.

#include <atomic>
#include <chrono>
#include <deque>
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
#include "names/Names.h"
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

  // ---- Requests: true when the frame was handed to an open link, or (the screens'
  // requests) is waiting for the link to be ready ----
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

  // CONNECTED has come on the open link and the subscriptions went out.
  bool SessionReady() const;
  // Screens' requests waiting for the link.
  std::size_t PendingRequests() const;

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
  // Ends requests that waited too long; closes a link whose liveness check failed. Before
  // the dispatcher, which then reports what ended.
  void OnAfterFrame() override;
  double SecondsUntilFrameWork() const override;
  int AfterFrameOrder() const override { return names::afterFrame::MatchLink; }

private:
  struct PendingRequest {
    std::string text;         // the frame
    std::string destination;  // what the log may tell of it
    double deadline = -1;     // in the engine's real seconds; set by the first frame that sees it
  };
  LinkHandlers MakeHandlers();
  void BuildEndpoint();
  platform::Sequence KeepAlive();
  void StartPingCheck();
  void StopLink();
  bool SendFrame(const StompMessage& frame);
  // A screen's request: sent now on a ready link, else kept until it is.
  bool SendRequest(std::string_view destination, std::string body = {});
  bool SendTo(std::string_view destination, std::string body = {});
  static StompMessage SendFrameTo(std::string_view destination, std::string body);
  // On CONNECTED, after the subscriptions: the waiting requests, in order.
  void SendPending();
  void ExpirePending();
  bool SubscribeTo(const std::string& destination, std::string MatchState::*receipt);
  void HandleOpen();
  void HandleError(const std::string& reason);
  void HandleClose();
  // The decoder's work on a MESSAGE frame, under the record's lock. True when the link
  // must then send fetch.
  bool Decode(const StompMessage& frame, MatchState& s);

  LinkOptions options_;
  platform::JsonReader reader_;  // the decoder's: one message at a time
  StompMessage received_{""};    // the frame being decoded, kept for its room
  mutable std::mutex stateMutex_;
  MatchState state_;
  std::string target_;  // path and query, with the token: never logged
  bool endpointBuilt_ = false;
  bool paused_ = false;
  mutable std::mutex pendingMutex_;  // taken before the record's lock, never after it
  std::deque<PendingRequest> pending_;
  std::atomic<bool> handshaking_{false};  // open, CONNECTED not yet here
  std::atomic<bool> pingFailed_{false};
};

}  // namespace wr::match
