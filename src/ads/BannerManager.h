#pragma once
// The bottom banner, on its own long-lived object "BannerManager": two seconds after the
// start it creates an Adivery banner at the bottom of the screen and shows it once it has
// loaded.

#include <memory>
#include <string>

#include "ads/AdiverySdk.h"
#include "ads/Lifetime.h"
#include "platform/Component.h"

namespace wr::ads {

class BannerManager final : public platform::Component {
public:
  std::string Unit_Code;  // no operation uses it
  std::unique_ptr<AdiveryBanner> bannerAd;
  std::string banner;  // the placement id

  void reqbanner();
  void ShowBanner();
  void HideBanner();

  static constexpr double kRequestDelay = 2;  // seconds after the start

protected:
  void OnCreate() override;
  void OnFirstShow() override;
  void OnDestroy() override;

private:
  Lifetime lifetime_;
};

}  // namespace wr::ads
