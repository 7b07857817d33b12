#include "core/MatchRules.h"

namespace wrs {

int MatchRules::VictoryXp(int matchType) { return matchType == 3 ? 10 : 20 + 10 * matchType; }

XpChange MatchRules::AddXp(int level, int xp, int gained, int x, int y) {
  XpChange c{level, level, xp, xp};
  if (gained <= 0) return c;
  long long total = static_cast<long long>(xp) + gained;
  int lvl = level;
  // A formula that gives a step of 0 or less would never end: treat a step as at least 1.
  for (;;) {
    long long need = static_cast<long long>(y) + static_cast<long long>(x) * lvl;
    if (need < 1) need = 1;
    if (total < need) break;
    total -= need;
    ++lvl;
  }
  c.levelAfter = lvl;
  c.xpAfter = static_cast<int>(total);
  return c;
}

}  // namespace wrs
