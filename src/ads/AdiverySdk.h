#pragma once
// What the client uses of the Adivery network: configure with an app id, prepare and show
// rewarded ads by placement id with one event listener at a time, and a banner. Events
// run on the main thread.

#include <functional>
#include <memory>
#include <string>

namespace wr::ads {

struct AdiveryReward {
  std::string placementId;
  bool isRewarded = false;  // the viewer watched to the reward
};

struct AdiveryListener {
  std::function<void(const std::string& placementId, const std::string& reason)> onError;
  std::function<void(const std::string& placementId)> onRewardedAdLoaded;
  std::function<void(const AdiveryReward&)> onRewardedAdClosed;
};

enum class BannerSize { Standard };  // 320 x 50
enum class BannerPosition { Bottom };

class AdiveryBanner {
public:
  virtual ~AdiveryBanner() = default;
  virtual void SetLoadedHandler(std::function<void()> onLoaded) = 0;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class AdiverySdk {
public:
  virtual ~AdiverySdk() = default;
  virtual void Configure(const std::string& appId) = 0;
  virtual void PrepareRewardedAd(const std::string& placementId) = 0;
  // Replaces the listener. The network holds it weakly: a listener whose owner dropped
  // it hears nothing more.
  virtual void SetListener(std::weak_ptr<AdiveryListener> listener) = 0;
  virtual bool IsLoaded(const std::string& placementId) const = 0;
  virtual void Show(const std::string& placementId) = 0;
  virtual std::unique_ptr<AdiveryBanner> CreateBanner(const std::string& placementId, BannerSize size,
                                                      BannerPosition position) = 0;
};

}  // namespace wr::ads
