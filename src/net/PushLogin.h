#pragma once

namespace wr::net {

// The push-service login on "Gamemanager" (the push wrapper implements it). The profile
// answer calls it; while no component implements it, nothing happens.
class PushLogin {
public:
  virtual ~PushLogin() = default;
  virtual void SetLogin() = 0;
};

}  // namespace wr::net
