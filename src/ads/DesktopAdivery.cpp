#include "ads/DesktopAdivery.h"

#include "ads/DesktopBanner.h"
#include "ads/VideoOverlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace wr::ads {

// The networks live for the whole run, like the SDKs they stand in for.
void DesktopAdivery::OnCreate() {
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void DesktopAdivery::Later(std::chrono::milliseconds wait, std::function<void()> deliver) {
  StartSequence(Deliver(wait, std::move(deliver)));
}

// The parameters are taken by value so that the coroutine owns them across the wait; 500 ms
// becomes 0.5 s here.
platform::Sequence DesktopAdivery::Deliver(std::chrono::milliseconds wait, std::function<void()> deliver) {
  co_await platform::WaitRealSeconds(std::chrono::duration<double>(wait).count());
  deliver();
}

void DesktopAdivery::Tell(const std::function<void(AdiveryListener&)>& event) {
  // The lock keeps the listener alive during the call, even if its owner replaces it from inside
  // the event.
  if (auto listener = listener_.lock()) event(*listener);
}

void DesktopAdivery::Configure(const std::string& appId) {
  appId_ = appId;
  platform::Log::Chatter("Adivery: configured");
}

void DesktopAdivery::PrepareRewardedAd(const std::string& placementId) {
  Later(loadTime, [this, placementId] {
    // With the Error outcome the ad still loads here and fails only in Show.
    if (outcome == AdOutcome::NoFill) {
      Tell([&](AdiveryListener& l) {
        if (l.onError) l.onError(placementId, "no fill");
      });
    } else {
      loaded_.insert(placementId);
      Tell([&](AdiveryListener& l) {
        if (l.onRewardedAdLoaded) l.onRewardedAdLoaded(placementId);
      });
    }
  });
}

void DesktopAdivery::Show(const std::string& placementId) {
  Later({}, [this, placementId] {
    auto fail = [&](const char* reason) {
      Tell([&](AdiveryListener& l) {
        if (l.onError) l.onError(placementId, reason);
      });
    };
    if (!loaded_.count(placementId)) return fail("the ad is not loaded");
    // A missing or busy overlay leaves the placement loaded for another try; past this check it is
    // used up, even when the outcome is Error.
    if (!overlay || overlay->Playing()) return fail("another ad is showing");
    loaded_.erase(placementId);
    if (outcome == AdOutcome::Error) return fail("the ad could not be shown");
    VideoOverlay::Playback p;
    p.network = kAdivery;
    p.length = videoLength;
    p.outcome = outcome;
    p.onClosed = [this, placementId](bool rewarded) {
      Tell([&](AdiveryListener& l) {
        if (l.onRewardedAdClosed) l.onRewardedAdClosed({placementId, rewarded});
      });
    };
    overlay->Play(std::move(p));
  });
}

std::unique_ptr<AdiveryBanner> DesktopAdivery::CreateBanner(const std::string& placementId, BannerSize,
                                                            BannerPosition) {
  // One size and one place exist: the strip along the bottom that the scene reserved.
  return std::make_unique<DesktopBanner>(*this, lifetime_.Watch(), placementId);
}

void DesktopAdivery::LoadBanner(const std::shared_ptr<BannerState>& banner) {
  banner_ = banner;
  Later(loadTime, [this, weak = std::weak_ptr<BannerState>(banner)] {
    auto banner = weak.lock();
    if (!banner) return;
    if (bannerOutcome == AdOutcome::NoFill || bannerOutcome == AdOutcome::Error) {
      platform::Log::Chatter("Adivery: no banner for " + banner->placementId);
      return;
    }
    banner->loaded = true;
    if (banner->onLoaded) banner->onLoaded();
    RefreshBanner();
  });
}

void DesktopAdivery::RefreshBanner() {
  auto banner = banner_.lock();
  if (UI_AdBanner) UI_AdBanner->SetActive(banner && banner->loaded && banner->shown);
}

}  // namespace wr::ads
