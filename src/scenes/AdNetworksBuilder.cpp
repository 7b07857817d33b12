#include "scenes/AdNetworksBuilder.h"

#include "ads/DesktopAdivery.h"
#include "ads/DesktopTapsell.h"
#include "ads/VideoOverlay.h"
#include "names/Names.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

namespace {

GameObject& BuildBanner(GameObject& parent) {
  GameObject& strip = ui::Image(parent, names::object::UI_AdBanner, "", colors::Header);
  ui::Strip(strip, false, kBannerHeight);
  GameObject& badge = ui::Image(strip, "Badge", "", colors::Secondary);
  badge.image->cornerRadius = 12;
  ui::Place(badge, {1, 0.5f}, {-24, 0}, {110, 56});
  GameObject& label = ui::RtlText(badge, "RtlText_Label", "تبلیغ", 28, colors::TextOn(colors::Secondary));
  ui::Stretch(label, 4);
  GameObject& message = ui::RtlText(strip, "RtlText_Message", "جای تبلیغ شما", 34, colors::LightText);
  ui::Place(message, {0.5f, 0.5f}, {-40, 0}, {420, 60});
  GameObject& network = ui::Text(strip, "Network", "Adivery", 24, colors::LightText);
  ui::Place(network, {0, 0.5f}, {24, 0}, {140, 40});
  // Hidden from the start; the Adivery component receives this strip through its UI_AdBanner
  // pointer.
  strip.SetActive(false);
  return strip;
}

ads::VideoOverlay& BuildVideoPlayer(GameObject& parent) {
  // A player that fills the window: nothing of the menu shows through it.
  GameObject& overlay = ui::Overlay(parent, names::object::UI_AdVideo, colors::Header);
  auto& player = overlay.AddComponent<ads::VideoOverlay>();

  GameObject& screen = ui::Image(overlay, "Screen", "", colors::Neutral);
  screen.image->cornerRadius = 24;
  ui::Place(screen, {0.5f, 0.5f}, {0, 150}, {640, 360});
  GameObject& title = ui::RtlText(screen, "RtlText_Title", "ویدیوی تبلیغاتی", 40, colors::TextOnNeutral);
  title.text->bold = true;
  ui::Place(title, {0.5f, 0.5f}, {0, 50}, {560, 70});
  GameObject& network = ui::Text(screen, "Network", "", 34, colors::TextOnNeutral);
  ui::Place(network, {0.5f, 0.5f}, {0, -30}, {400, 56});
  player.Network = &network;

  GameObject& back = ui::Image(overlay, "ProgressBack", "", colors::Neutral);
  back.image->cornerRadius = 8;
  ui::Place(back, {0.5f, 0.5f}, {0, -70}, {600, 16});
  GameObject& progress = ui::Image(back, "Progress", "", colors::Primary);
  progress.image->cornerRadius = 8;
  progress.image->fill = platform::FillMethod::Horizontal;
  progress.image->fillAmount = 0;
  ui::Stretch(progress);
  player.Progress = &progress;

  GameObject& circle = ui::Image(overlay, "CountdownCircle", "", colors::Primary);
  circle.image->cornerRadius = 60;
  ui::Place(circle, {0.5f, 0.5f}, {0, -190}, {120, 120});
  GameObject& countdown = ui::Text(circle, "Countdown", "", 52, colors::TextOn(colors::Primary));
  countdown.text->bold = true;
  ui::Stretch(countdown);
  player.Countdown = &countdown;

  GameObject& status = ui::RtlText(overlay, "RtlText_Status", "", 32, colors::LightText);
  ui::Place(status, {0.5f, 0.5f}, {0, -310}, {640, 60});
  player.RtlText_Status = &status;

  GameObject& close = ui::Button(
      overlay, "Button_Close", "بستن", [&player] { player.Close(); }, colors::Danger, 30);
  ui::Place(close, {1, 1}, {-24, -24}, {150, 80});
  return player;
}

}  // namespace

std::unique_ptr<platform::GameObject> BuildAdNetworks(platform::Engine& engine, const ads::AdSettings& settings) {
  auto root = std::make_unique<platform::GameObject>(names::object::AdNetworks);
  ui::Stretch(*root);
  GameObject& banner = BuildBanner(*root);
  ads::VideoOverlay& player = BuildVideoPlayer(*root);

  auto& tapsell = root->AddComponent<ads::DesktopTapsell>();
  tapsell.outcome = settings.tapsellOutcome;
  tapsell.loadTime = settings.loadTime;
  tapsell.videoLength = settings.videoLength;
  tapsell.overlay = &player;
  auto& adivery = root->AddComponent<ads::DesktopAdivery>();
  adivery.outcome = settings.adiveryOutcome;
  adivery.bannerOutcome = settings.bannerOutcome;
  adivery.loadTime = settings.loadTime;
  adivery.videoLength = settings.videoLength;
  adivery.overlay = &player;
  adivery.UI_AdBanner = &banner;

  // A banner that can fill docks at the bottom: the screens fit above it.
  if (settings.bannerOutcome != ads::AdOutcome::NoFill && settings.bannerOutcome != ads::AdOutcome::Error) {
    // This changes the engine's own screen state, so every call takes away another strip; build
    // the networks once per engine.
    platform::ScreenState& screen = engine.screen();
    // Converts canvas units to screen pixels: a window twice as high as ui::kHeight reserves 200
    // pixels for the 100-unit banner.
    const float reserved = kBannerHeight * static_cast<float>(screen.height) / ui::kHeight;
    // Raising the lower edge and cutting the height by the same amount leaves the top edge where
    // it was.
    screen.safeArea.y += reserved;
    screen.safeArea.height -= reserved;
  }
  return root;
}

}  // namespace wr::scenes
