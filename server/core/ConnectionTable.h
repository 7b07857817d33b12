#pragma once
// The server's open connections, counted against a limit. A connection that waits on its
// peer before it has authenticated (TLS handshake, an HTTP request, a keep-alive pause)
// is idle and may be closed to make room, the one idle longest first. One upgraded to a
// WebSocket with a valid token is a player's session: it makes room only once its peer has
// been quiet (sent nothing, not even a ping) for a while, and only when no idle connection
// is left. A player holds a few sessions at most: a new one beyond them closes that
// player's oldest, so that one token cannot take every place. Safe to call from any thread.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wrs {

class ConnectionTable {
public:
  using Clock = std::chrono::steady_clock;
  // Closes one connection; called with no lock of the table held. It must not own the
  // connection (the table may drop it at any time).
  using Closer = std::function<void()>;

  static constexpr std::size_t kSessionsPerPlayer = 4;  // live match sessions of one player

  // One connection's place in the table, given back when destroyed.
  class Slot {
  public:
    Slot(ConnectionTable& table, std::uint64_t id) : table_(table), id_(id) {}
    ~Slot() { table_.Leave(id_); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // Waiting on the peer: from now on the newest idle connection, which `close` ends.
    void Idle(Closer close) { table_.MarkIdle(id_, std::move(close)); }
    // Working for the peer: never closed to make room.
    void Busy() { table_.MarkBusy(id_); }
    // Authenticated: a session of `player`, which `close` ends.
    void Session(const std::string& player, Closer close) { table_.MarkSession(*this, player, std::move(close)); }
    // The peer sent something: the session is not quiet.
    void Traffic() { lastTraffic_.store(table_.clock_().time_since_epoch().count(), std::memory_order_relaxed); }

  private:
    friend class ConnectionTable;
    ConnectionTable& table_;
    const std::uint64_t id_;
    std::atomic<Clock::rep> lastTraffic_{0};
  };

  // `quiet`: how long a session's peer must have sent nothing before it may make room.
  explicit ConnectionTable(Clock::duration quiet = std::chrono::seconds(30),
                           std::function<Clock::time_point()> clock = Clock::now)
      : quiet_(quiet), clock_(std::move(clock)) {}

  // A place for a new connection. With `limit` connections open already, the connection
  // idle longest, else the session quiet longest, is closed to make room; nullptr when
  // there is neither (the new connection is refused).
  std::unique_ptr<Slot> Admit(std::size_t limit);
  // Closes what Admit would close to make room (the process is short of descriptors);
  // false when there is nothing to close.
  bool CloseOldestIdle();

  std::size_t Count();

private:
  struct Session {
    std::string player;
    Closer close;
    const Slot* slot;  // valid while listed: its destructor unlists it first
  };

  void Leave(std::uint64_t id);
  void MarkIdle(std::uint64_t id, Closer close);
  void MarkBusy(std::uint64_t id);
  void MarkSession(Slot& slot, const std::string& player, Closer close);
  void ForgetIdleLocked(std::uint64_t id);
  void ForgetSessionLocked(std::uint64_t id);
  Closer TakeOldestIdleLocked();
  Closer TakeQuietestSessionLocked();
  Closer TakeRoomLocked();

  const Clock::duration quiet_;
  const std::function<Clock::time_point()> clock_;
  std::mutex mu_;
  std::size_t count_ = 0;
  std::uint64_t next_ = 0;                                          // ids of connections and of idle periods, in order
  std::map<std::uint64_t, std::pair<std::uint64_t, Closer>> idle_;  // since -> (connection id, closer)
  std::unordered_map<std::uint64_t, std::uint64_t> idleSince_;      // connection id -> since
  std::unordered_map<std::uint64_t, Session> sessions_;             // connection id -> session
  std::unordered_map<std::string, std::deque<std::uint64_t>> byPlayer_;  // a player's sessions, oldest first
};

}  // namespace wrs
