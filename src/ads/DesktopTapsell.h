#pragma once
// The desktop stand-in of the Tapsell network, on "AdNetworks": fetched ads get response
// ids, a show plays the video overlay, and the outcome setting decides what a request
// meets. Every handler is delivered on the main thread from this component's frames.

#include <chrono>
#include <map>
#include <string>

#include "ads/AdSettings.h"
#include "ads/TapsellSdk.h"
#include "platform/Component.h"

namespace wr::ads {

class VideoOverlay;

class DesktopTapsell final : public platform::Component, public TapsellSdk {
public:
  AdOutcome outcome = AdOutcome::Fill;
  std::chrono::milliseconds loadTime{500};
  std::chrono::milliseconds videoLength{10000};
  VideoOverlay* overlay = nullptr;

  void Initialize(const std::string& appKey, std::function<void(const std::string&)> onSuccess,
                  std::function<void(const std::string&)> onFailure) override;
  void RequestRewardedVideo(const std::string& zoneId, std::function<void(const TapsellAd&)> onResponse,
                            std::function<void(const std::string&)> onError) override;
  void ShowRewardedVideo(const std::string& responseId, TapsellShowHandlers handlers) override;

protected:
  void OnCreate() override;

private:
  void Later(std::chrono::milliseconds wait, std::function<void()> deliver);
  platform::Sequence Deliver(std::chrono::milliseconds wait, std::function<void()> deliver);

  std::map<std::string, std::string> ready_;  // response id to zone: fetched, not shown yet
};

}  // namespace wr::ads
