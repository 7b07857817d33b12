#include "ads/BannerManager.h"

#include "ads/AdNetworks.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace wr::ads {

void BannerManager::OnCreate() { engine().DontDestroyOnLoad(gameObject()); }

void BannerManager::OnFirstShow() {
  Invoke("reqbanner", kRequestDelay, [this] { reqbanner(); });
}

void BannerManager::OnDestroy() {
  // Ended before the banner goes, so a load that finishes late no longer calls ShowBanner on this
  // object.
  lifetime_.End();
  bannerAd.reset();  // takes the banner off the screen
}

void BannerManager::reqbanner() {
  AdiverySdk* sdk = FindAdivery(engine());
  if (!sdk) {
    platform::Log::Warn("Adivery: the network is not available; no banner");
    return;
  }
  bannerAd = sdk->CreateBanner(banner, BannerSize::Standard, BannerPosition::Bottom);
  bannerAd->SetLoadedHandler(lifetime_.Guard([this] {
    platform::Log::Chatter("Adivery: banner loaded");
    ShowBanner();
  }));
  bannerAd->Load();
  bannerAd->Show();
}

void BannerManager::ShowBanner() {
  if (bannerAd) bannerAd->Show();
}

void BannerManager::HideBanner() {
  if (bannerAd) bannerAd->Hide();
}

}  // namespace wr::ads
