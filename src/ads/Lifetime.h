#pragma once
// A token for callbacks handed to an SDK: a guarded callback does nothing once the
// lifetime has ended (its component was destroyed), so an SDK that outlives the game
// manager never calls into freed objects. Main thread only.

#include <memory>
#include <utility>

namespace wr::ads {

class Lifetime {
public:
  template <class F>
  auto Guard(F f) const {
    return [alive = std::weak_ptr<const bool>(alive_), f = std::move(f)](auto&&... args) {
      if (alive.lock()) f(std::forward<decltype(args)>(args)...);
    };
  }
  std::weak_ptr<const bool> Watch() const { return alive_; }
  void End() { alive_.reset(); }

private:
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace wr::ads
