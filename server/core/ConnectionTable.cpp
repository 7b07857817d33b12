#include "core/ConnectionTable.h"

namespace wrs {

std::unique_ptr<ConnectionTable::Slot> ConnectionTable::Admit(std::size_t limit) {
  Closer victim;
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mu_);
    if (count_ >= limit) {
      victim = TakeOldestIdleLocked();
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
    victim = TakeOldestIdleLocked();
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

void ConnectionTable::ForgetIdleLocked(std::uint64_t id) {
  auto it = idleSince_.find(id);
  if (it == idleSince_.end()) return;
  idle_.erase(it->second);
  idleSince_.erase(it);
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

}  // namespace wrs
