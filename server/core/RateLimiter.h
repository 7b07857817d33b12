#pragma once
// A token bucket per key (a client address): up to `perHour` events at once, refilled
// evenly over the hour. Safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wrs {

class RateLimiter {
public:
  explicit RateLimiter(int perHour);  // 0 or less: no limit

  // Takes one event for `key` at `nowSeconds`; false when its bucket is empty.
  bool Allow(const std::string& key, std::int64_t nowSeconds);

private:
  struct Bucket {
    double tokens = 0;
    std::int64_t at = 0;
  };
  double Refilled(const Bucket& b, std::int64_t now) const;
  void ForgetFullBuckets(std::int64_t now);

  static constexpr std::size_t kPruneAbove = 4096;  // keys kept before full buckets are dropped

  const double perHour_;
  std::mutex mu_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace wrs
