#pragma once
// The ad networks' settings: the agency order, the networks' application keys, placement
// and zone ids, and what the desktop stand-in of each network does. The defaults have the
// right shapes and reach no real account.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr::ads {

// What a desktop network does with a request: serve an ad the viewer may watch or close
// (Fill), have none (NoFill), fail (Error), or serve one that closes itself before the
// reward (ClosedEarly) or after it (Rewarded).
enum class AdOutcome { Fill, NoFill, Error, ClosedEarly, Rewarded };

// "fill", "nofill", "error", "closed" or "rewarded", in any letter case.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);
std::string_view AdOutcomeName(AdOutcome outcome);

// Network names separated by commas, each "Adivery" or "Tapsell"; at least one.
std::optional<std::vector<std::string>> ParseAgency(std::string_view text);
// 70 lowercase letters.
bool IsTapsellAppKey(std::string_view text);
// 24 lowercase hexadecimal digits.
bool IsTapsellZoneId(std::string_view text);

inline constexpr char kAdivery[] = "Adivery";
inline constexpr char kTapsell[] = "Tapsell";

struct AdSettings {
  std::vector<std::string> agency{kAdivery, kTapsell};

  // GUIDs in the 36-character form.
  std::string adiveryAppId = "00000000-0000-4000-8000-00000000ad01";
  std::string adiveryReward = "00000000-0000-4000-8000-00000000ad02";
  std::string adiveryInterstital = "00000000-0000-4000-8000-00000000ad03";
  std::string adiveryBanner = "00000000-0000-4000-8000-00000000ad04";

  // The app key the network starts with, and the one it is initialised with before a show.
  std::string tapsellKey = "desktopstandindesktopstandindesktopstandindesktopstandindesktopstandin";
  std::string tapsellShowKey = "standindesktopstandindesktopstandindesktopstandindesktopstandindesktop";
  std::string tapsellReward = "00000000000000000000ad11";
  std::string tapsellInterstital = "00000000000000000000ad12";
  std::string tapsellBanner = "00000000000000000000ad13";

  // The desktop networks.
  AdOutcome adiveryOutcome = AdOutcome::Fill;
  AdOutcome tapsellOutcome = AdOutcome::Fill;
  AdOutcome bannerOutcome = AdOutcome::Fill;     // Fill shows the banner, NoFill and Error never do
  std::chrono::milliseconds videoLength{10000};  // of a desktop video
  std::chrono::milliseconds loadTime{500};       // a desktop network takes to fetch an ad
};

}  // namespace wr::ads
