#pragma once
// The ad coordinator, on "Gamemanager": serves a request for a placement by trying the
// networks of `Agency` in order, and records a completed ad. A rewarded video refills the
// single-player tries.
//
// A request is open from ShowAdBtn until its result is recorded or it ends without an
// ad; a result that arrives for no open request (a network that reports the reward
// twice, or the close and the reward both) is counted once only. A request that ends
// without an ad takes the menu's busy overlay down and tells the player.

#include <string>
#include <vector>

#include "menu/MenuSeams.h"
#include "platform/Clock.h"
#include "platform/Component.h"

namespace wr::ads {

inline constexpr char kRewardPlacement[] = "Reward";
inline constexpr char kInterstitialPlacement[] = "interstital";

class AdAdmin final : public platform::Component, public menu::RewardedAds {
public:
  std::vector<std::string> Agency;
  std::string PlacementName;
  platform::WallTime LastAdTime;
  bool first = true;
  int AgencyNum = 0;

  void SetPlacementName(const std::string& name) override { PlacementName = name; }
  void ShowAdBtn() override;
  void ShowNextAgency();
  void SetResult();
  // Ends the open request without an ad.
  void NoAdShown();
  bool RequestOpen() const { return requestOpen_; }

protected:
  void OnFirstShow() override;

private:
  void TryAgency();
  bool SpacedFromLastAd();

  bool requestOpen_ = false;
};

}  // namespace wr::ads
