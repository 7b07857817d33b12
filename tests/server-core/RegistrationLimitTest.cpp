// Guest registrations per client address: a bucket of an hour's worth, refilled evenly,
// straight through the API router with a virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "core/Api.h"
#include "core/RateLimiter.h"
#include "core/Store.h"

namespace wrs {
namespace {

// Calls the API router directly, with no network and a clock the test moves by hand, so an hour's
// refill is checked at once. Register returns the status for one peer address. The last test goes
// to RateLimiter itself.
struct Registrar {
  explicit Registrar(int perHour) : store(":memory:"), api(store, Options(perHour)) {}
  ApiOptions Options(int perHour) {
    ApiOptions o;
    o.guestsPerHour = perHour;
    // Reads the member through this, so a Registrar must not be copied or moved.
    o.clock = [this] { return now; };
    return o;
  }
  int Register(const std::string& peer) {
    ApiRequest r;
    r.method = "POST";
    r.target = "/api/register";
    r.peer = peer;
    return api.Handle(r).status;
  }
  // Declared before api, so the clock has a value once api exists.
  std::int64_t now = 1'800'000'000;
  Store store;
  Api api;
};

TEST(GuestRegistration, LimitedPerAddressAndRefilledOverTheHour) {
  Registrar r(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Register("10.0.0.1"), 201) << i;
  EXPECT_EQ(r.Register("10.0.0.1"), 429);
  EXPECT_EQ(r.Register("10.0.0.2"), 201) << "another address has its own limit";
  // Three an hour is one every 1200 seconds; 1199 falls one second short.
  r.now += 1199;
  EXPECT_EQ(r.Register("10.0.0.1"), 429) << "a third of the hour refills one";
  r.now += 1;
  EXPECT_EQ(r.Register("10.0.0.1"), 201);
  EXPECT_EQ(r.Register("10.0.0.1"), 429);
  // A day would refill 72, but the bucket holds three.
  r.now += 24 * 3600;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Register("10.0.0.1"), 201) << "after a long pause, " << i;
  EXPECT_EQ(r.Register("10.0.0.1"), 429) << "never more than an hour's worth at once";
}

TEST(GuestRegistration, ZeroTurnsTheLimitOff) {
  Registrar r(0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.Register("10.0.0.1"), 201) << i;
}

// Time stays at 0, so nothing refills: making room for new addresses must not forget a spent one.
TEST(GuestRegistration, ManyAddressesDoNotFreeAnEmptyBucket) {
  RateLimiter limiter(1);
  EXPECT_TRUE(limiter.Allow("spent", 0));
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(limiter.Allow("peer-" + std::to_string(i), 0)) << i;
  EXPECT_FALSE(limiter.Allow("spent", 0));
}

}  // namespace
}  // namespace wrs
