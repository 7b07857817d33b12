#pragma once
// The Adivery adapter, on "Gamemanager": prepares the placement's rewarded ad, shows it
// two seconds later if it has loaded, and reports the outcome to the coordinator. Every
// network event is written to the debug log.
//
// A request is waiting from Load until its ad closes, an error arrives, or the two
// seconds pass without a loaded ad; events that come when no request waits (a late
// error of an abandoned one) change nothing.

#include <memory>
#include <string>

#include "ads/AdiverySdk.h"
#include "platform/Component.h"

namespace wr::ads {

class AdAdmin;

class AdiveryHandler final : public platform::Component {
public:
  std::shared_ptr<AdiveryListener> listener;
  std::string Unit_Code;
  std::string interstital;
  std::string Reward;
  std::string AppId;  // the app id the network is configured with

  void SetUnitCode();
  void Load();
  void OnRewardedLoaded(const std::string& placementId);
  void OnRewardedClosed(const AdiveryReward& reward);
  void OnError(const std::string& placementId, const std::string& reason);

  static constexpr double kShowDelaySeconds = 2;  // real seconds from Load to the show

protected:
  void OnFirstShow() override;

private:
  platform::Sequence ShowSequence();
  AdAdmin* Admin() const;
  bool RewardPlacement() const;
  void HideMenuLoading() const;

  AdiverySdk* sdk_ = nullptr;
  bool waiting_ = false;
};

}  // namespace wr::ads
