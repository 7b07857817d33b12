#pragma once
// Watchdog on a busy overlay (UI_Loading): when the overlay stays visible for 30 seconds,
// the active scene's no-connection panel opens when the device has no network, and its
// connection-error panel when it has one (the server is what did not answer); it keeps
// being asked every frame until the overlay is hidden. Put it on the overlay object; it
// needs no fields.

#include <string>

#include "platform/Component.h"

namespace wr::menu {

class LoadingPanel final : public platform::Component {
public:
  static constexpr float kTimeout = 30.0f;

  std::string sceneName;  // scratch: the active scene of the last check
  bool flag = false;      // the countdown runs
  float time = kTimeout;  // seconds left

  void CheckScene();

protected:
  void OnCreate() override { time = kTimeout; }
  void OnShow() override;
  void OnHide() override { flag = false; }
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;
};

}  // namespace wr::menu
