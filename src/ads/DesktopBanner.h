#pragma once
// A banner of the desktop Adivery network: the handle the client holds. Dropping it takes
// the banner off the screen; a network that is gone makes every call do nothing.

#include <memory>

#include "ads/AdiverySdk.h"
#include "ads/DesktopAdivery.h"

namespace wr::ads {

class DesktopBanner final : public AdiveryBanner {
public:
  DesktopBanner(DesktopAdivery& network, std::weak_ptr<const bool> networkAlive, std::string placementId);
  ~DesktopBanner() override;

  void SetLoadedHandler(std::function<void()> onLoaded) override { state_->onLoaded = std::move(onLoaded); }
  void Load() override;
  void Show() override;
  void Hide() override;

private:
  void Refresh();

  DesktopAdivery& network_;
  std::weak_ptr<const bool> networkAlive_;
  std::shared_ptr<DesktopAdivery::BannerState> state_;
};

}  // namespace wr::ads
