/*
 * Simulates the Tapsell network with delayed callbacks. A successful request stores a new response
 * id with its zone in ready_, and ShowRewardedVideo looks that id up, removes it and plays the
 * video through the overlay. An id therefore works for one playback, and the caller must request
 * another ad before the next show. Failures go to the error handler given with the call, and empty
 * handlers are skipped.
 */
#include "ads/DesktopTapsell.h"

#include "ads/VideoOverlay.h"
#include "platform/Engine.h"
#include "platform/Guid.h"

namespace wr::ads {

void DesktopTapsell::OnCreate() {
  if (!gameObject().parent()) engine().DontDestroyOnLoad(gameObject());
}

void DesktopTapsell::Later(std::chrono::milliseconds wait, std::function<void()> deliver) {
  StartSequence(Deliver(wait, std::move(deliver)));
}

platform::Sequence DesktopTapsell::Deliver(std::chrono::milliseconds wait, std::function<void()> deliver) {
  co_await platform::WaitRealSeconds(std::chrono::duration<double>(wait).count());
  deliver();
}

void DesktopTapsell::Initialize(const std::string& appKey, std::function<void(const std::string&)> onSuccess,
                                std::function<void(const std::string&)> onFailure) {
  // The key's shape is judged at the call, the outcome setting at delivery; a bad key fails
  // whatever the outcome, and NoFill still initialises.
  const bool validKey = IsTapsellAppKey(appKey);
  Later({}, [this, validKey, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
    if (!validKey) {
      if (onFailure) onFailure("invalid app key");
    } else if (outcome == AdOutcome::Error) {
      if (onFailure) onFailure("network error");
    } else if (onSuccess) {
      onSuccess(kTapsell);
    }
  });
}

void DesktopTapsell::RequestRewardedVideo(const std::string& zoneId, std::function<void(const TapsellAd&)> onResponse,
                                          std::function<void(const std::string&)> onError) {
  Later(loadTime, [this, zoneId, onResponse = std::move(onResponse), onError = std::move(onError)] {
    if (outcome == AdOutcome::NoFill || outcome == AdOutcome::Error) {
      if (onError) onError(outcome == AdOutcome::NoFill ? "no ad available" : "network error");
      return;
    }
    const TapsellAd ad{platform::NewGuid(), zoneId};
    ready_[ad.responseId] = zoneId;
    if (onResponse) onResponse(ad);
  });
}

void DesktopTapsell::ShowRewardedVideo(const std::string& responseId, TapsellShowHandlers handlers) {
  Later({}, [this, responseId, h = std::move(handlers)]() mutable {
    auto it = ready_.find(responseId);
    if (it == ready_.end()) {
      if (h.onError) h.onError("no ad is ready for this response id");
      return;
    }
    // Copied out before the erase below, which invalidates the iterator; the callbacks then hold
    // their own copies.
    const TapsellAd ad{it->first, it->second};
    // A busy overlay leaves the id in ready_, so the same ad can be shown later.
    if (!overlay || overlay->Playing()) {
      if (h.onError) h.onError("another ad is showing");
      return;
    }
    ready_.erase(it);
    VideoOverlay::Playback p;
    p.network = kTapsell;
    p.length = videoLength;
    p.outcome = outcome;
    p.onOpened = [ad, f = h.onOpened] {
      if (f) f(ad);
    };
    p.onRewarded = [ad, f = h.onRewarded] {
      if (f) f(ad);
    };
    // The overlay's reward flag is dropped, as the reward has its own handler here.
    p.onClosed = [ad, f = h.onClosed](bool) {
      if (f) f(ad);
    };
    overlay->Play(std::move(p));
  });
}

}  // namespace wr::ads
