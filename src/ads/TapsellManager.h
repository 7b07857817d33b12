#pragma once
// The Tapsell adapter, on "Gamemanager": initialises the network, fetches a rewarded ad
// and an interstitial in advance, and shows the fetched one when the coordinator asks.
// Every network event is written to the debug log. The response ids are shared by all
// instances, so an ad fetched by one game manager can be shown by the next.

#include <string>

#include "ads/Lifetime.h"
#include "ads/TapsellSdk.h"
#include "platform/Component.h"

namespace wr::ads {

class AdAdmin;

class TapsellManager final : public platform::Component {
public:
  std::string Banner;  // the banner zone; no operation uses it
  std::string interstital;
  std::string Reward;
  static std::string _responseId;
  static std::string _RewardResponseid;
  std::string Unit_Code;
  std::string AppKey;      // the key the network starts with
  std::string ShowAppKey;  // the key it is initialised with again before each show

  void ReqRewardAds();
  void ReqinterstitalAds();
  void SetUnitCode();
  void ShowRewardAds();
  void ShowinterstitalAds();

  static constexpr double kInitDelay = 2;          // seconds after the start
  static constexpr double kRewardFetchDelay = 4;   // seconds after the initialisation
  static constexpr double kInterstitialDelay = 5;  // seconds after the initialisation

protected:
  void OnFirstShow() override;
  void OnDestroy() override { lifetime_.End(); }

private:
  void Initialize(const std::string& key);
  void Request(const std::string& zone, std::string& responseId);
  AdAdmin* Admin() const;

  TapsellSdk* sdk_ = nullptr;
  Lifetime lifetime_;
};

}  // namespace wr::ads
