#pragma once
// The sessions that got frames during one call of the match hall. The hall queues frames
// under its lock; this list sends them once the lock is gone (its destructor runs after
// the lock guard declared below it), so no network write ever waits on the hall.

#include <boost/container/small_vector.hpp>

#include <memory>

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
  boost::container::small_vector<std::shared_ptr<PlayerSession>, 4> list_;  // a match has two players
};

}  // namespace wrs
