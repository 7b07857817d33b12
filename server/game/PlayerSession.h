#pragma once
// The STOMP side of one player's WebSocket: the handshake, subscriptions, receipts and
// requests, which it hands to the match hall; and the outbox of frames for this player.
// Frames are queued under the session's own lock in the order the hall made them and sent
// by whichever thread finds the outbox idle, with no lock held, so they never reorder.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/GamePorts.h"
#include "game/StompCodec.h"

namespace wrs {

class MatchHall;
class PlayerPresence;

// The two queues a player subscribes to: events of the match, and errors of the game.
enum class Queue { Match, Error };

class PlayerSession final : public StompSession, public std::enable_shared_from_this<PlayerSession> {
public:
  PlayerSession(std::weak_ptr<MatchHall> hall, std::string playerId, std::shared_ptr<StompPeer> peer);

  void OnText(std::string_view frame) override;
  void OnClosed() override;

  // Queues a MESSAGE to the subscription of that queue. Without one yet, the body is held
  // until the client subscribes: a client may send its first request (a single-player
  // start, answered at once) before its subscriptions arrive.
  // False when the session has closed and takes nothing more.
  bool Deliver(Queue q, const std::string& body);
  // Sends what is queued, unless another thread is sending already.
  void Flush();

  const std::string& PlayerId() const { return playerId_; }
  // The player's sessions and current match: set once connected, before any request, and
  // let go when the session closes. Only its requests (on the OnText thread) read it.
  const std::shared_ptr<PlayerPresence>& Presence() const { return presence_; }

private:
  struct Out {
    std::string text;
    bool close = false;
  };

  void QueueMessage(Queue q, const std::string& sub, std::string_view body);  // caller holds mu_
  void Send(std::string frame);
  void Fail(std::string_view reason);
  // Queues `last` (when not empty) and then the close, and takes no frame after it.
  void Hangup(std::string last);
  void Leave();  // detaches from the hall
  void HandleConnect(const StompFrame& f);
  bool HandleSubscribe(const StompFrame& f);
  bool HandleUnsubscribe(const StompFrame& f);
  bool HandleSend(const StompFrame& f);

  std::weak_ptr<MatchHall> hall_;
  const std::string playerId_;
  const std::string matchQueue_, errorQueue_;  // the destinations of the player's queues
  const std::shared_ptr<StompPeer> peer_;
  std::shared_ptr<PlayerPresence> presence_;

  // Touched only by OnText and OnClosed, which the core never runs concurrently.
  bool connected_ = false;
  bool failed_ = false;
  std::map<std::string, std::string, std::less<>> subs_;  // id -> destination

  std::mutex mu_;  // guards what follows; the hall delivers from other threads
  std::string matchSub_, errorSub_;
  std::vector<Out> outbox_;
  std::vector<Out> sending_;                        // only the thread that flushes uses it
  std::vector<std::string> heldMatch_, heldError_;  // bodies waiting for a subscription
  bool flushing_ = false;
  bool closed_ = false;
  std::uint64_t messages_ = 0;
};

}  // namespace wrs
