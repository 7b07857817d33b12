#pragma once
// The connectivity watchdog, on "Gamemanager". At start it enables the HTTP API client on
// the same object when the network is reachable (otherwise it opens the no-connection
// panel and leaves the client off). Every frame, after all other work: offline outside
// the loading scene it closes the match link; back online it reconnects it; after more
// than 5 seconds offline it opens the active scene's no-connection panel, every frame
// until the network is back. Needs no fields from the scene.

#include <string>

#include "names/Names.h"
#include "platform/Component.h"

namespace wr::match {

class CheckInternetConnection final : public platform::Component {
public:
  static constexpr float kGrace = 5.0f;

  std::string sceneName;
  float time = kGrace;
  bool InternetConnection = true;
  bool ComptitiveModeCloseConnection = false;

  int AfterFrameOrder() const override { return names::afterFrame::ConnectionWatch; }

  void ShowPanel();
  void OpenLoading();
  void CloseLoading();

protected:
  void OnFirstShow() override;
  void OnAfterFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  bool Reachable() const;
  void SetSceneLoading(bool shown);
};

}  // namespace wr::match
