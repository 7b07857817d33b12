#pragma once
// "AdNetworks": the desktop stand-ins of the two ad networks, kept for the whole run. Its
// children are drawn above every scene: the banner strip along the bottom, whose height
// the screens' safe area leaves free when banners fill, and the full-window video player.

#include <memory>

#include "ads/AdSettings.h"
#include "platform/Engine.h"

namespace wr::scenes {

inline constexpr float kBannerHeight = 100;  // the standard 320 x 50 banner on the 720-wide canvas

std::unique_ptr<platform::GameObject> BuildAdNetworks(platform::Engine& engine, const ads::AdSettings& settings);

}  // namespace wr::scenes
