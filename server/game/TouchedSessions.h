#pragma once
// The sessions that got frames during one call of the match hall. The hall queues frames
// under its lock; this list sends them once the lock is gone (its destructor runs after
// the lock guard declared below it), so no network write ever waits on the hall.

#include <memory>
#include <vector>

namespace wrs {

class PlayerSession;

class TouchedSessions {
public:
  TouchedSessions() = default;
  TouchedSessions(const TouchedSessions&) = delete;
  TouchedSessions& operator=(const TouchedSessions&) = delete;
  ~TouchedSessions();  // flushes each session, in the order first touched

  void Add(const std::shared_ptr<PlayerSession>& session);

private:
  std::vector<std::shared_ptr<PlayerSession>> list_;
};

}  // namespace wrs
