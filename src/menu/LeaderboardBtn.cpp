/*
 * Fills one leaderboard row and opens its player's profile on a tap. BestScoreSetinfo keeps the
 * user id that getuserprofile later sends, so an emptied row ignores taps. The podium part runs
 * only for rows whose scene sets the first medal.
 */
#include "menu/LeaderboardBtn.h"

#include <charconv>
#include <cmath>

#include "menu/MainMenuHandler.h"
#include "menu/MenuSeams.h"
#include "names/Names.h"
#include "net/NetHandler.h"
#include "net/userInfo.h"
#include "platform/Engine.h"
#include "platform/NumberFormat.h"

namespace wr::menu {

namespace {

void SetText(platform::GameObject* o, const std::string& value) {
  if (o && o->text) o->text->text = value;
}

void Show(platform::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

AvatarPicture* PictureOf(platform::GameObject* o) { return o ? o->GetComponent<AvatarPicture>() : nullptr; }

}  // namespace

// The whole text has to be one finite number: "15.50" gives 15.5, while "", "15.5x" and "inf" give
// 0. from_chars ignores the locale, so the decimal point is read the same on every device.
float ParseScore(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || at != end || !std::isfinite(value)) return 0;
  return static_cast<float>(value);
}

void LeaderboardBtn::BestScoreSetinfo(int rank, const std::string& name, int level, float score,
                                      const std::string& userid, int avatar, bool weekly) {
  SetText(Rank, std::to_string(rank));
  SetText(Name, name);
  Userid = userid;
  SetText(ScoreNumber, platform::FormatNumber(score));
  AvatarPicture* picture = PictureOf(Avatar);
  if (picture) picture->SetAvatar(avatar);
  SetText(Level, std::to_string(level));
  // The first medal stands for the whole podium set; a row without it skips medals, prizes and
  // coins.
  if (ImageBack1st) {
    const std::array<platform::GameObject*, 3> medals = {ImageBack1st, ImageBack2nd, ImageBack3rd};
    const std::array<platform::GameObject*, 3> prizes = {ChampionRewardText1, ChampionRewardText2, ChampionRewardText3};
    const std::array<platform::GameObject*, 3> coins = {CoinIcon1, CoinIcon2, CoinIcon3};
    const bool medal = rank >= 1 && rank <= 3;
    // Rank 2 shows only the medal at index 1. A rank outside 1 to 3 hides all three, which matters
    // when a row is filled again with a new rank.
    for (int i = 0; i < 3; ++i) Show(medals[static_cast<std::size_t>(i)], medal && i == rank - 1);
    if (medal) {
      const auto at = static_cast<std::size_t>(rank - 1);
      if (weekly) {
        // A prize list shorter than the podium leaves that place without a prize.
        auto* profile = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
        // With weeklyChampions {500, 300}, rank 2 shows 300 and its coin, while rank 3 gets an
        // empty text and no coin.
        const bool known = profile && at < profile->weeklyChampions.size();
        SetText(prizes[at], known ? std::to_string(profile->weeklyChampions[at]) : "");
        Show(coins[at], known);
      } else {
        // The all-time board pays no prize, so the coin has to be hidden even if the scene left it
        // on.
        Show(coins[at], false);
      }
    }
  }
  if (picture) picture->SetBag(rank);
}

void LeaderboardBtn::getuserprofile() {
  if (Userid.empty()) return;  // an emptied row
  auto* api = engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
  if (!api) return;
  if (auto* menu = engine().FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu)) menu->ShowLoading(true);
  api->GetOtheruserProfile(Userid);
}

void LeaderboardBtn::Clear() {
  for (auto* text : {Name, Rank, ScoreNumber, Level}) SetText(text, "");
  Userid.clear();
}

}  // namespace wr::menu
