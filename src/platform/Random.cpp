/*
 * Draws integers from a seeded engine or from a scripted queue; both return the minimum for an
 * empty range without using up a draw.
 */
#include "platform/Random.h"

#include <algorithm>

namespace wr::platform {

SystemRandom::SystemRandom() : engine_(std::random_device{}()) {}

int SystemRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive || values_.empty()) return minInclusive;
  int v = values_.front();
  values_.pop_front();
  // A scripted 9 in Range(0, 5) gives 4.
  return std::clamp(v, minInclusive, maxExclusive - 1);
}

}  // namespace wr::platform
