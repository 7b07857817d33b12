#pragma once
// One player's sessions and current match, behind a lock of their own: the play of one
// match touches only its own players, so players of different matches never wait on
// each other. Frames are queued under this lock, so each of the player's sessions gets
// them in one order; they go out once the caller's locks are released (TouchedSessions).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/PlayerSession.h"
#include "game/TouchedSessions.h"

namespace wrs {

struct Match;

class PlayerPresence {
public:
  void Add(const std::shared_ptr<PlayerSession>& s);
  // Removes the session; true when none is left.
  bool Remove(const PlayerSession* s);
  bool Online();

  std::shared_ptr<Match> Current();
  bool IsCurrent(const Match* m);
  // Makes `m` the current match and tells every session `body`, in one step.
  void SetCurrent(TouchedSessions& t, std::shared_ptr<Match> m, const std::string& body);

  void Emit(TouchedSessions& t, Queue q, const std::string& body);
  // Delivers only while `m` is the player's current match.
  void EmitIfCurrent(TouchedSessions& t, const Match* m, const std::string& body);
  // Delivers the result of `m`, makeBody(whether `m` is the current match), decided under
  // the same lock as a newer match's "started", so the two never disagree. The result of
  // the current match that no open session takes (the player's link is down) is kept
  // for the player's next session.
  template <class MakeBody>
  void EmitResult(TouchedSessions& t, const Match* m, MakeBody makeBody) {
    std::lock_guard lock(mu_);
    const bool current = current_.get() == m;
    std::string body = makeBody(current);
    if (!DeliverLocked(t, Queue::Match, body) && current) missedResult_ = std::move(body);
  }

private:
  // True when an open session took the frame.
  bool DeliverLocked(TouchedSessions& t, Queue q, const std::string& body);

  std::mutex mu_;
  std::vector<std::shared_ptr<PlayerSession>> sessions_;
  std::shared_ptr<Match> current_;  // the last match formed for this player
  std::string missedResult_;        // the current match's result, for the next session
};

}  // namespace wrs
