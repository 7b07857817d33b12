#include "game/BotRoster.h"

#include <algorithm>
#include <iterator>

namespace wrs {
namespace {

const char* const kBotNames[] = {"آرش",  "سارا", "نیما", "مریم", "کیان",  "شیدا", "بهرام",
                                 "لیلا", "پویا", "نگار", "امید", "ترانه", "سینا", "رها"};

}  // namespace

Side NewBotSide(const Lexicon& lexicon, int league, int rivalLevel, int avatarCount, std::mt19937_64& rng) {
  Side s;
  s.bot = true;
  s.playerId = RandomId("bot-", rng);
  std::uniform_int_distribution<int> name(0, static_cast<int>(std::size(kBotNames)) - 1);
  // A rival of about the player's own level, whatever the league: a newcomer in the gold
  // league meets a newcomer's level, not a veteran's.
  const int own = std::max(rivalLevel, 1);
  std::uniform_int_distribution<int> level(std::max(own - kBotLevelSpread, 1), own + kBotLevelSpread);
  std::uniform_int_distribution<int> games(0, 40);
  std::uniform_int_distribution<std::int64_t> tag(1'000'000, 2'000'000'000'000LL);
  s.card.id = s.playerId;
  s.card.name = kBotNames[name(rng)];
  s.card.tag = tag(rng);
  s.card.level = level(rng);
  s.card.win = games(rng) * (league + 1);
  s.card.loss = games(rng) * (league + 1);
  if (avatarCount > 0) {
    std::uniform_int_distribution<int> av(0, avatarCount - 1);
    s.card.avatar = av(rng);
  }
  std::uniform_int_distribution<std::uint64_t> seed;
  s.brain = std::make_unique<BotPlayer>(lexicon, league, seed(rng));
  return s;
}

}  // namespace wrs
