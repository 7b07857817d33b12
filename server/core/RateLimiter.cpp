/*
 * Buckets start full and no timer refills them: under one mutex, Allow works out from the seconds
 * since a key's last call what has flowed back, then takes one token.
 */
#include "core/RateLimiter.h"

#include <algorithm>

namespace wrs {

RateLimiter::RateLimiter(int perHour) : perHour_(perHour) {}

double RateLimiter::Refilled(const Bucket& b, std::int64_t now) const {
  const double elapsed = static_cast<double>(std::max<std::int64_t>(0, now - b.at));
  // At 60 per hour, an empty bucket holds 1 token after 60 seconds.
  return std::min(perHour_, b.tokens + elapsed * perHour_ / 3600.0);
}

// A full bucket is the same as none, so dropping it changes nothing.
void RateLimiter::ForgetFullBuckets(std::int64_t now) {
  std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= perHour_; });
}

bool RateLimiter::Allow(const std::string& key, std::int64_t nowSeconds) {
  if (perHour_ <= 0) return true;
  std::lock_guard lock(mu_);
  if (buckets_.size() >= kPruneAbove && !buckets_.count(key)) ForgetFullBuckets(nowSeconds);
  auto it = buckets_.try_emplace(key, Bucket{perHour_, nowSeconds}).first;
  Bucket& b = it->second;
  b.tokens = Refilled(b, nowSeconds);
  b.at = nowSeconds;
  // A refusal keeps the refill just stored, so fractions add up.
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

}  // namespace wrs
