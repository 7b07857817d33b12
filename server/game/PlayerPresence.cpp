/*
 * Keeps a player's open sessions, current match and undelivered result consistent under one mutex.
 * Events pass from here into each session's outbox and the session is noted in the caller's
 * TouchedSessions, because sending has to wait until the locks are gone. A change of match and its
 * announcement share one locked step, so a conditional event for the old match cannot follow it.
 */
#include "game/PlayerPresence.h"

#include <algorithm>

namespace wrs {

void PlayerPresence::Add(const std::shared_ptr<PlayerSession>& s) {
  std::lock_guard lock(mu_);
  // Adding the same session twice keeps one entry, so no event reaches it double.
  if (std::find(sessions_.begin(), sessions_.end(), s) == sessions_.end()) sessions_.push_back(s);
  // Held by the session until it subscribes to its match queue.
  if (!missedResult_.empty() && s->Deliver(Queue::Match, missedResult_)) missedResult_.clear();
}

bool PlayerPresence::Remove(const PlayerSession* s) {
  std::lock_guard lock(mu_);
  // Removing a session that is not listed changes nothing and still reports whether the list is
  // empty.
  std::erase_if(sessions_, [&](const auto& x) { return x.get() == s; });
  return sessions_.empty();
}

bool PlayerPresence::Online() {
  std::lock_guard lock(mu_);
  return !sessions_.empty();
}

std::shared_ptr<Match> PlayerPresence::Current() {
  std::lock_guard lock(mu_);
  return current_;
}

bool PlayerPresence::IsCurrent(const Match* m) {
  std::lock_guard lock(mu_);
  return current_.get() == m;
}

void PlayerPresence::SetCurrent(TouchedSessions& t, std::shared_ptr<Match> m, const std::string& body) {
  std::shared_ptr<Match> old;  // released after the lock: it may be the last owner
  std::lock_guard lock(mu_);
  old = std::exchange(current_, std::move(m));
  missedResult_.clear();  // no longer the current match's
  DeliverLocked(t, Queue::Match, body);
}

void PlayerPresence::Emit(TouchedSessions& t, Queue q, const std::string& body) {
  std::lock_guard lock(mu_);
  DeliverLocked(t, q, body);
}

void PlayerPresence::EmitIfCurrent(TouchedSessions& t, const Match* m, const std::string& body) {
  std::lock_guard lock(mu_);
  if (current_.get() == m) DeliverLocked(t, Queue::Match, body);
}

bool PlayerPresence::DeliverLocked(TouchedSessions& t, Queue q, const std::string& body) {
  bool taken = false;
  for (const auto& s : sessions_) {
    // Deliver stands left of the "or", so it runs for every session even after one has taken the
    // frame.
    taken = s->Deliver(q, body) || taken;
    t.Add(s);
  }
  return taken;
}

}  // namespace wrs
