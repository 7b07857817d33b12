#include "ads/AdiveryHandler.h"

#include "ads/AdAdmin.h"
#include "ads/AdNetworks.h"
#include "menu/MainMenuHandler.h"
#include "platform/Log.h"

namespace wr::ads {

using platform::Log;

void AdiveryHandler::OnFirstShow() {
  sdk_ = FindAdivery(engine());
  if (sdk_)
    sdk_->Configure(AppId);
  else
    Log::Warn("Adivery: the network is not available");
}

AdAdmin* AdiveryHandler::Admin() const { return gameObject().GetComponent<AdAdmin>(); }

bool AdiveryHandler::RewardPlacement() const {
  const AdAdmin* admin = Admin();
  return admin && admin->PlacementName == kRewardPlacement;
}

void AdiveryHandler::HideMenuLoading() const {
  if (auto* menu = menu::MainMenuHandler::instace) menu->HideLoading();
}

void AdiveryHandler::SetUnitCode() {
  const AdAdmin* admin = Admin();
  // A placement other than the interstitial, or a missing AdAdmin, falls back to the reward unit.
  Unit_Code = admin && admin->PlacementName == kInterstitialPlacement ? interstital : Reward;
  Load();
}

void AdiveryHandler::Load() {
  if (!sdk_) {
    // Set first, because OnError ignores errors while no request waits and the next agency would
    // not be tried.
    waiting_ = true;
    OnError(Unit_Code, "the network is not available");
    return;
  }
  sdk_->PrepareRewardedAd(Unit_Code);
  // The network holds the listener weakly, so this member is what keeps it alive until the next
  // Load replaces it.
  listener = std::make_shared<AdiveryListener>();
  listener->onError = [this](const std::string& placementId, const std::string& reason) {
    OnError(placementId, reason);
  };
  listener->onRewardedAdLoaded = [this](const std::string& placementId) { OnRewardedLoaded(placementId); };
  listener->onRewardedAdClosed = [this](const AdiveryReward& reward) { OnRewardedClosed(reward); };
  sdk_->SetListener(listener);
  waiting_ = true;
  StopAllSequences();  // one show per request
  StartSequence(ShowSequence());
}

platform::Sequence AdiveryHandler::ShowSequence() {
  co_await platform::WaitRealSeconds(kShowDelaySeconds);
  if (!waiting_) co_return;  // an error already moved the request on
  if (sdk_->IsLoaded(Unit_Code)) {
    sdk_->Show(Unit_Code);
    co_return;
  }
  // Nothing more would happen for this request: end it rather than leave the player
  // behind the busy overlay until its watchdog fires.
  Log::Chatter("Adivery: the ad for " + Unit_Code + " did not load in time");
  waiting_ = false;
  if (AdAdmin* admin = Admin()) admin->NoAdShown();
}

void AdiveryHandler::OnRewardedLoaded(const std::string& placementId) { Log::Chatter("Adivery: loaded " + placementId); }

void AdiveryHandler::OnRewardedClosed(const AdiveryReward& reward) {
  Log::Chatter("Adivery: closed " + reward.placementId + (reward.isRewarded ? ", rewarded" : ", not rewarded"));
  waiting_ = false;
  if (reward.isRewarded) {
    if (AdAdmin* admin = Admin()) admin->SetResult();
  } else if (RewardPlacement()) {
    HideMenuLoading();
  }
}

void AdiveryHandler::OnError(const std::string& placementId, const std::string& reason) {
  Log::Chatter("Adivery: error " + placementId + " " + reason);
  if (!waiting_) return;
  waiting_ = false;
  if (AdAdmin* admin = Admin()) admin->ShowNextAgency();
  if (RewardPlacement()) HideMenuLoading();
}

}  // namespace wr::ads
