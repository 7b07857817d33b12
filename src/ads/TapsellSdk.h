#pragma once
// What the client uses of the Tapsell network: initialise with an app key, request a
// rewarded video for a zone, show a fetched one. Handlers run on the main thread.

#include <functional>
#include <string>

namespace wr::ads {

// A fetched ad: the response id that shows it, and its zone.
struct TapsellAd {
  std::string responseId;
  std::string zoneId;
};

struct TapsellShowHandlers {
  std::function<void(const TapsellAd&)> onOpened;
  std::function<void(const TapsellAd&)> onRewarded;  // the viewer earned the reward
  std::function<void(const TapsellAd&)> onClosed;    // the ad was dismissed
  std::function<void(const std::string& message)> onError;
};

class TapsellSdk {
public:
  virtual ~TapsellSdk() = default;
  virtual void Initialize(const std::string& appKey, std::function<void(const std::string& network)> onSuccess,
                          std::function<void(const std::string& error)> onFailure) = 0;
  virtual void RequestRewardedVideo(const std::string& zoneId, std::function<void(const TapsellAd&)> onResponse,
                                    std::function<void(const std::string& message)> onError) = 0;
  virtual void ShowRewardedVideo(const std::string& responseId, TapsellShowHandlers handlers) = 0;
};

}  // namespace wr::ads
