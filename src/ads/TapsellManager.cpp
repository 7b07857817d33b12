#include "ads/TapsellManager.h"

#include "ads/AdAdmin.h"
#include "ads/AdNetworks.h"
#include "menu/MainMenuHandler.h"
#include "platform/Log.h"

namespace wr::ads {

using platform::Log;

std::string TapsellManager::_responseId;
std::string TapsellManager::_RewardResponseid;

namespace {

void HideMenuLoading() {
  if (auto* menu = menu::MainMenuHandler::instace) menu->HideLoading();
}

}  // namespace

AdAdmin* TapsellManager::Admin() const { return gameObject().GetComponent<AdAdmin>(); }

void TapsellManager::OnFirstShow() {
  sdk_ = FindTapsell(engine());
  if (!sdk_) Log::Warn("Tapsell: the network is not available");
  // The reward ad is requested 2 + 4 = 6 seconds after the start and the interstitial after 2 + 5
  // = 7; neither waits for the initialisation to report success.
  Invoke("Initialize", kInitDelay, [this] {
    Initialize(AppKey);
    Invoke("ReqRewardAds", kRewardFetchDelay, [this] { ReqRewardAds(); });
    Invoke("ReqinterstitalAds", kInterstitialDelay, [this] { ReqinterstitalAds(); });
  });
}

void TapsellManager::Initialize(const std::string& key) {
  if (!sdk_) return;
  sdk_->Initialize(
      key, lifetime_.Guard([](const std::string& network) { Log::Chatter(network + " Initialized Successfully."); }),
      lifetime_.Guard([](const std::string& error) { Log::Warn("Tapsell: " + error); }));
}

void TapsellManager::Request(const std::string& zone, std::string& responseId) {
  if (!sdk_) return;
  sdk_->RequestRewardedVideo(zone, lifetime_.Guard([&responseId](const TapsellAd& ad) {
    Log::Chatter("on response " + ad.responseId);
    responseId = ad.responseId;
  }),
                             lifetime_.Guard([](const std::string& message) { Log::Chatter("Error " + message); }));
}

void TapsellManager::ReqRewardAds() { Request(Reward, _RewardResponseid); }

void TapsellManager::ReqinterstitalAds() { Request(interstital, _responseId); }

void TapsellManager::SetUnitCode() {
  Initialize(ShowAppKey);
  const AdAdmin* admin = Admin();
  const std::string placement = admin ? admin->PlacementName : std::string();
  if (placement == kInterstitialPlacement) {
    Unit_Code = interstital;
    ShowinterstitalAds();
  } else if (placement == kRewardPlacement) {
    Unit_Code = Reward;
    ShowRewardAds();
  }
}

void TapsellManager::ShowRewardAds() {
  TapsellShowHandlers h;
  h.onOpened = lifetime_.Guard([](const TapsellAd& ad) { Log::Chatter("onOpenAd " + ad.zoneId); });
  h.onRewarded = lifetime_.Guard([this](const TapsellAd& ad) {
    Log::Chatter("onReward " + ad.zoneId);
    ReqRewardAds();
    if (AdAdmin* admin = Admin()) admin->SetResult();
  });
  h.onClosed = lifetime_.Guard([this](const TapsellAd& ad) {
    Log::Chatter("onCloseAd " + ad.zoneId);
    HideMenuLoading();
    ReqRewardAds();
  });
  h.onError = lifetime_.Guard([this](const std::string& message) {
    Log::Chatter("onError " + message);
    // The request ends here, with the busy overlay down and the player told so.
    if (AdAdmin* admin = Admin()) admin->NoAdShown();
    HideMenuLoading();
    ReqRewardAds();
  });
  if (!sdk_) return h.onError("the network is not available");
  sdk_->ShowRewardedVideo(_RewardResponseid, std::move(h));
}

void TapsellManager::ShowinterstitalAds() {
  TapsellShowHandlers h;
  h.onOpened = lifetime_.Guard([](const TapsellAd& ad) { Log::Chatter("onOpenAd " + ad.zoneId); });
  h.onRewarded = lifetime_.Guard([this](const TapsellAd& ad) {
    Log::Chatter("onReward " + ad.zoneId);
    ReqinterstitalAds();
  });
  h.onClosed = lifetime_.Guard([this](const TapsellAd& ad) {
    Log::Chatter("onCloseAd " + ad.zoneId);
    ReqinterstitalAds();
  });
  h.onError = lifetime_.Guard([this](const std::string& message) {
    Log::Chatter("onError " + message);
    ReqinterstitalAds();
  });
  if (!sdk_) return h.onError("the network is not available");
  sdk_->ShowRewardedVideo(_responseId, std::move(h));
}

}  // namespace wr::ads
