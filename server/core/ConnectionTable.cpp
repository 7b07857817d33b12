#include "core/ConnectionTable.h"

#include <algorithm>

namespace wrs {

std::unique_ptr<ConnectionTable::Slot> ConnectionTable::Admit(std::size_t limit) {
  Closer victim;
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mu_);
    if (count_ >= limit) {
      victim = TakeRoomLocked();
      if (!victim) return nullptr;
    }
    ++count_;
    id = ++next_;
  }
  // Counted until it has closed: the table may be over its limit by the closes under way.
  if (victim) victim();
  return std::make_unique<Slot>(*this, id);
}

bool ConnectionTable::CloseOldestIdle() {
  Closer victim;
  {
    std::lock_guard lock(mu_);
    victim = TakeRoomLocked();
  }
  if (!victim) return false;
  victim();
  return true;
}

std::size_t ConnectionTable::Count() {
  std::lock_guard lock(mu_);
  return count_;
}

void ConnectionTable::Leave(std::uint64_t id) {
  std::lock_guard lock(mu_);
  --count_;
  ForgetIdleLocked(id);
  ForgetSessionLocked(id);
}

void ConnectionTable::MarkIdle(std::uint64_t id, Closer close) {
  std::lock_guard lock(mu_);
  ForgetIdleLocked(id);
  const auto since = ++next_;
  idle_.emplace(since, std::make_pair(id, std::move(close)));
  idleSince_[id] = since;
}

void ConnectionTable::MarkBusy(std::uint64_t id) {
  std::lock_guard lock(mu_);
  ForgetIdleLocked(id);
}

void ConnectionTable::MarkSession(Slot& slot, const std::string& player, Closer close) {
  slot.Traffic();  // a new session is not quiet
  Closer oldest;
  {
    std::lock_guard lock(mu_);
    ForgetIdleLocked(slot.id_);
    ForgetSessionLocked(slot.id_);
    sessions_[slot.id_] = Session{player, std::move(close), &slot};
    auto& mine = byPlayer_[player];
    mine.push_back(slot.id_);
    if (mine.size() > kSessionsPerPlayer) {
      const auto first = mine.front();
      oldest = std::move(sessions_[first].close);
      ForgetSessionLocked(first);  // not chosen twice
    }
  }
  if (oldest) oldest();
}

void ConnectionTable::ForgetIdleLocked(std::uint64_t id) {
  auto it = idleSince_.find(id);
  if (it == idleSince_.end()) return;
  idle_.erase(it->second);
  idleSince_.erase(it);
}

void ConnectionTable::ForgetSessionLocked(std::uint64_t id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  auto mine = byPlayer_.find(it->second.player);
  if (mine != byPlayer_.end()) {
    std::erase(mine->second, id);
    if (mine->second.empty()) byPlayer_.erase(mine);
  }
  sessions_.erase(it);
}

// The closer of the connection idle longest, taken off the idle list so that it is not
// chosen twice.
ConnectionTable::Closer ConnectionTable::TakeOldestIdleLocked() {
  if (idle_.empty()) return {};
  auto oldest = idle_.begin();
  Closer close = std::move(oldest->second.second);
  idleSince_.erase(oldest->second.first);
  idle_.erase(oldest);
  return close;
}

// The closer of the session whose peer has been quiet longest, if quiet long enough. A
// scan: it runs only at the limit with nothing idle.
ConnectionTable::Closer ConnectionTable::TakeQuietestSessionLocked() {
  const auto latest = (clock_() - quiet_).time_since_epoch().count();
  std::uint64_t quietest = 0;
  Clock::rep since = 0;
  for (const auto& [id, s] : sessions_) {
    const auto last = s.slot->lastTraffic_.load(std::memory_order_relaxed);
    if (last <= latest && (quietest == 0 || last < since)) {
      quietest = id;
      since = last;
    }
  }
  if (quietest == 0) return {};
  Closer close = std::move(sessions_[quietest].close);
  ForgetSessionLocked(quietest);
  return close;
}

ConnectionTable::Closer ConnectionTable::TakeRoomLocked() {
  if (Closer idle = TakeOldestIdleLocked()) return idle;
  return TakeQuietestSessionLocked();
}

}  // namespace wrs
