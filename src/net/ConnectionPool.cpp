#include "net/ConnectionPool.h"

#include <algorithm>

namespace wr::net {

std::unique_ptr<HttpConnection> ConnectionPool::Take(const std::string& key) {
  std::vector<std::unique_ptr<HttpConnection>> closed;  // closed outside the lock
  std::unique_ptr<HttpConnection> found;
  {
    std::lock_guard lock(mutex_);
    for (auto it = idle_.end(); it != idle_.begin() && !found;) {
      --it;
      if (it->key != key) continue;
      if (it->connection->Reusable())
        found = std::move(it->connection);
      else
        closed.push_back(std::move(it->connection));
      it = idle_.erase(it);
    }
  }
  return found;
}

void ConnectionPool::Put(const std::string& key, std::unique_ptr<HttpConnection> connection) {
  std::unique_ptr<HttpConnection> dropped;
  {
    std::lock_guard lock(mutex_);
    idle_.push_back({key, std::move(connection)});
    if (idle_.size() > kMaxIdle) {
      dropped = std::move(idle_.front().connection);
      idle_.erase(idle_.begin());
    }
  }
}

void ConnectionPool::Opening(const std::string& key) {
  std::lock_guard lock(mutex_);
  opening_.push_back(key);
}

void ConnectionPool::Opened(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (auto it = std::find(opening_.begin(), opening_.end(), key); it != opening_.end()) opening_.erase(it);
}

std::size_t ConnectionPool::Available(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto idle = std::count_if(idle_.begin(), idle_.end(), [&](const Entry& e) { return e.key == key; });
  return static_cast<std::size_t>(idle + std::count(opening_.begin(), opening_.end(), key));
}

}  // namespace wr::net
