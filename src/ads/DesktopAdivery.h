#pragma once
// The desktop stand-in of the Adivery network, on "AdNetworks": prepared placements load
// after a short while, a show plays the video overlay, one listener hears the events,
// and one banner at a time fills the strip at the bottom. The outcome settings decide
// what a request meets. Events are delivered on the main thread from this component.
//
// The scene sets: overlay (the video player), UI_AdBanner (the banner strip, hidden).

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "ads/AdSettings.h"
#include "ads/AdiverySdk.h"
#include "ads/Lifetime.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::ads {

class VideoOverlay;

class DesktopAdivery final : public platform::Component, public AdiverySdk {
public:
  AdOutcome outcome = AdOutcome::Fill;
  AdOutcome bannerOutcome = AdOutcome::Fill;
  std::chrono::milliseconds loadTime{500};
  std::chrono::milliseconds videoLength{10000};
  VideoOverlay* overlay = nullptr;
  platform::GameObject* UI_AdBanner = nullptr;

  void Configure(const std::string& appId) override;
  void PrepareRewardedAd(const std::string& placementId) override;
  void SetListener(std::weak_ptr<AdiveryListener> listener) override { listener_ = std::move(listener); }
  bool IsLoaded(const std::string& placementId) const override { return loaded_.count(placementId) > 0; }
  void Show(const std::string& placementId) override;
  std::unique_ptr<AdiveryBanner> CreateBanner(const std::string& placementId, BannerSize size,
                                              BannerPosition position) override;

  const std::string& appId() const { return appId_; }

  // The banner's state, shared by its handle and this network.
  struct BannerState {
    std::string placementId;
    std::function<void()> onLoaded;
    bool loaded = false;
    bool shown = false;
  };
  void LoadBanner(const std::shared_ptr<BannerState>& banner);
  // Shows the strip exactly while the current banner is loaded and shown.
  void RefreshBanner();

protected:
  void OnCreate() override;
  void OnDestroy() override { lifetime_.End(); }

private:
  void Later(std::chrono::milliseconds wait, std::function<void()> deliver);
  platform::Sequence Deliver(std::chrono::milliseconds wait, std::function<void()> deliver);
  void Tell(const std::function<void(AdiveryListener&)>& event);

  std::string appId_;
  std::weak_ptr<AdiveryListener> listener_;
  std::set<std::string> loaded_;
  std::weak_ptr<BannerState> banner_;
  Lifetime lifetime_;
};

}  // namespace wr::ads
