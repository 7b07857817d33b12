#pragma once
// PlayRig on a phone network: the server in one network namespace, the players in the
// other, the link between them with a profile's delay, jitter, bandwidth and loss.

#include <memory>
#include <string>

#include "app/NetRig.h"
#include "app/PlayRig.h"

namespace wr::testing {

class NetPlayRig : public PlayRig {
protected:
  // Makes the network of `profile`; the test skips on a machine that cannot have one.
  void UseNetwork(std::string_view profile) {
    net_ = std::make_unique<NetRig>(ProfileNamed(profile));
    if (!net_->available()) GTEST_SKIP() << net_->error();
    ASSERT_TRUE(net_->ok()) << net_->error();
    server_.Place(net_->Launcher(NetRig::Side::Server), NetRig::Address(NetRig::Side::Server));
    clientLauncher_ = net_->Launcher(NetRig::Side::Client);
  }

  // The programs end before their namespaces go.
  void TearDown() override {
    players_.clear();
    server_.Kill();
    net_.reset();
  }

  NetRig& net() { return *net_; }

  std::unique_ptr<NetRig> net_;
};

}  // namespace wr::testing
