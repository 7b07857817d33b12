#pragma once
// The server's open connections, counted against a limit. A connection that waits on its
// peer before it has authenticated (TLS handshake, an HTTP request, a keep-alive pause)
// is idle and may be closed to make room, the one idle longest first; one upgraded to a
// WebSocket with a valid token never is. Safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace wrs {

class ConnectionTable {
public:
  // Closes one connection; called with no lock of the table held. It must not own the
  // connection (the table may drop it at any time).
  using Closer = std::function<void()>;

  // One connection's place in the table, given back when destroyed.
  class Slot {
  public:
    Slot(ConnectionTable& table, std::uint64_t id) : table_(table), id_(id) {}
    ~Slot() { table_.Leave(id_); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // Waiting on the peer: from now on the newest idle connection, which `close` ends.
    void Idle(Closer close) { table_.MarkIdle(id_, std::move(close)); }
    // Working for the peer, or authenticated: never closed to make room.
    void Busy() { table_.MarkBusy(id_); }

  private:
    ConnectionTable& table_;
    const std::uint64_t id_;
  };

  // A place for a new connection. With `limit` connections open already, the connection
  // idle longest is closed to make room; nullptr when none is idle (the new connection is
  // refused).
  std::unique_ptr<Slot> Admit(std::size_t limit);
  // Closes the connection idle longest (the process is short of descriptors); false when
  // none is idle.
  bool CloseOldestIdle();

  std::size_t Count();

private:
  void Leave(std::uint64_t id);
  void MarkIdle(std::uint64_t id, Closer close);
  void MarkBusy(std::uint64_t id);
  void ForgetIdleLocked(std::uint64_t id);
  Closer TakeOldestIdleLocked();

  std::mutex mu_;
  std::size_t count_ = 0;
  std::uint64_t next_ = 0;                                          // ids of connections and of idle periods, in order
  std::map<std::uint64_t, std::pair<std::uint64_t, Closer>> idle_;  // since -> (connection id, closer)
  std::unordered_map<std::uint64_t, std::uint64_t> idleSince_;      // connection id -> since
};

}  // namespace wrs
