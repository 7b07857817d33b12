#include "ads/AdAdmin.h"

#include <chrono>

#include "ads/AdSettings.h"
#include "ads/AdiveryHandler.h"
#include "ads/PushAttributes.h"
#include "ads/TapsellManager.h"
#include "menu/MainMenuHandler.h"
#include "names/PrefKeys.h"
#include "net/userInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace wr::ads {

using platform::Log;

void AdAdmin::OnFirstShow() { LastAdTime = engine().Now(); }

void AdAdmin::ShowAdBtn() {
  if (engine().device().NetworkReachability() == platform::Reachability::NotReachable) {
    Log::Chatter("no network: no ad requested");
    return;
  }
  AgencyNum = 0;
  requestOpen_ = true;
  TryAgency();
}

bool AdAdmin::SpacedFromLastAd() {
  if (first) {
    first = false;
    return true;
  }
  const double elapsed = std::chrono::duration<double>(engine().Now() - LastAdTime).count();
  const int adtimer = net::userInfo::instace ? net::userInfo::instace->adtimer : 0;
  Log::Chatter("adtimer: " + std::to_string(adtimer) + " TotalSec: " + std::to_string(elapsed));
  const bool spaced = elapsed > adtimer;
  Log::Chatter(spaced ? "yes" : "no");
  return spaced;
}

void AdAdmin::TryAgency() {
  if (PlacementName == kInterstitialPlacement && !SpacedFromLastAd()) {
    requestOpen_ = false;
    AgencyNum = 0;
    return;
  }
  // An empty Agency list ends here at once, since index 0 is already past its end.
  if (AgencyNum < 0 || AgencyNum >= static_cast<int>(Agency.size())) {
    NoAdShown();
    return;
  }
  const std::string& network = Agency[static_cast<std::size_t>(AgencyNum)];
  if (network == kAdivery) {
    if (auto* adivery = gameObject().GetComponent<AdiveryHandler>()) return adivery->SetUnitCode();
  } else if (network == kTapsell) {
    if (auto* tapsell = gameObject().GetComponent<TapsellManager>()) return tapsell->SetUnitCode();
  }
  // A network the coordinator cannot reach must not hold the request.
  Log::Warn("no ad network " + network + " to try");
  // This leads back into TryAgency with the next index, so a list of unreachable networks still
  // comes to an end.
  ShowNextAgency();
}

void AdAdmin::ShowNextAgency() {
  if (!requestOpen_) return;  // the request already ended
  ++AgencyNum;
  if (AgencyNum < static_cast<int>(Agency.size())) {
    TryAgency();
    return;
  }
  NoAdShown();
}

void AdAdmin::NoAdShown() {
  const bool wasOpen = requestOpen_;
  requestOpen_ = false;
  AgencyNum = 0;
  if (!wasOpen) return;
  Log::Chatter("no ad was shown for " + PlacementName);
  if (PlacementName == kRewardPlacement)
    if (auto* menu = menu::MainMenuHandler::instace) menu->NoVideoAvailable();
}

void AdAdmin::SetResult() {
  if (!requestOpen_) {
    Log::Warn("an ad result came for no open request; not counted again");
    return;
  }
  requestOpen_ = false;
  AgencyNum = 0;
  if (PlacementName == kRewardPlacement) {
    // Overwrites the stored tries and does not add to them: with 2 left and a SingleTryNumber of
    // 5, the result is 5, not 7.
    if (net::userInfo* profile = net::userInfo::instace)
      engine().preferences().SetInt(names::pref::SinglePlayTry, profile->SingleTryNumber);
    else
      Log::Warn("no profile: the tries were not refilled");
    if (auto* menu = menu::MainMenuHandler::instace) {
      menu->SinglePlayTryText();
      menu->BackBtn();
    }
  }
  if (auto* push = gameObject().GetComponent<PushAttributes>()) push->AdsEvent(kSinglePlayTryAttribute);
  first = false;
  // A completed rewarded ad also restarts the interval that the next interstitial is measured
  // against.
  LastAdTime = engine().Now();
}

}  // namespace wr::ads
