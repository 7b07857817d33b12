/*
 * Checks the conversion between date texts and instants, and the arithmetic on instants near the
 * ends of the clock's range. Texts without an offset are read in the process time zone, so the
 * fixture's tests set TZ through Zone before they parse or format, and the fixture puts the old
 * value back after each test. Expected instants are built by Utc from calendar fields, independent
 * of TZ. The SecondsBetween and AddSeconds tests need no zone and stand outside the fixture.
 */
#include "platform/InvariantDate.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace wr::platform;
using namespace std::chrono;

// Runs each test in a chosen process time zone and restores the previous one afterwards.
class InvariantDateTest : public ::testing::Test {
protected:
  // saved_ stays empty when TZ was not set at all, which lets TearDown tell an unset variable from
  // an empty one. The text is copied because a later setenv may invalidate the pointer getenv
  // returned.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // The C library keeps its own zone state, so changing the variable is followed by tzset here
    // and in Zone; otherwise local conversions could still use the previous zone.
    tzset();
  }
  // TZ belongs to the whole process, so tests that call this must not run beside other threads
  // that read local time.
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  // The sum is in nanoseconds; the cast brings it to the clock's own duration, which would not
  // convert implicitly if that were coarser.
  static TimePoint Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, nanoseconds fraction = nanoseconds(0)) {
    return time_point_cast<system_clock::duration>(sys_days{year{y} / mo / d} + hours(h) + minutes(mi) + seconds(s) +
                                                   fraction);
  }

private:
  std::optional<std::string> saved_;
};

TEST_F(InvariantDateTest, ParseTable) {
  struct Case {
    const char* label;
    const char* zone;
    const char* text;
    std::optional<TimePoint> expected;
  };
  // An expected instant is the written time minus its offset: 13:04:09 at +03:30 is 09:34:09 UTC,
  // and at -0500 it is 18:04:09. An offset in the text overrides the process zone, as the Z row
  // under Tehran shows. Fraction digits after the ninth are dropped. Signed 64-bit nanoseconds run
  // from 1677-09-21T00:12:43.145224192Z to 2262-04-11T23:47:16.854775807Z, and the table expects
  // refusal from the start of that last, partial second.
  const Case cases[] = {
      // The stored form and its single-digit variants, local time.
      {"stored form, Tehran", "Asia/Tehran", "05/07/2024 13:04:09", Utc(2024, 5, 7, 9, 34, 9)},
      {"stored form, UTC", "UTC", "05/07/2024 13:04:09", Utc(2024, 5, 7, 13, 4, 9)},
      {"single digits", "UTC", "5/7/2024 3:04:09", Utc(2024, 5, 7, 3, 4, 9)},
      {"no seconds", "UTC", "5/7/2024 13:04", Utc(2024, 5, 7, 13, 4, 0)},
      {"date only", "Asia/Tehran", "12/31/2023", Utc(2023, 12, 30, 20, 30, 0)},
      {"PM", "UTC", "5/7/2024 1:04:09 PM", Utc(2024, 5, 7, 13, 4, 9)},
      {"12 AM", "UTC", "5/7/2024 12:00:00 AM", Utc(2024, 5, 7, 0, 0, 0)},
      {"blanks around", "UTC", "  05/07/2024 13:04:09 ", Utc(2024, 5, 7, 13, 4, 9)},
      {"leap day", "UTC", "02/29/2024 00:00:00", Utc(2024, 2, 29, 0, 0, 0)},
      {"New York summer", "America/New_York", "07/01/2024 12:00:00", Utc(2024, 7, 1, 16, 0, 0)},
      {"New York winter", "America/New_York", "01/01/2024 12:00:00", Utc(2024, 1, 1, 17, 0, 0)},
      // ISO 8601.
      {"ISO local, Tehran", "Asia/Tehran", "2024-05-07T13:04:09", Utc(2024, 5, 7, 9, 34, 9)},
      {"ISO Z", "Asia/Tehran", "2024-05-07T13:04:09Z", Utc(2024, 5, 7, 13, 4, 9)},
      {"ISO fraction Z", "UTC", "2024-05-07T13:04:09.123456Z", Utc(2024, 5, 7, 13, 4, 9, microseconds(123456))},
      {"ISO long fraction", "UTC", "2024-05-07T13:04:09.1234567891Z",
       Utc(2024, 5, 7, 13, 4, 9, nanoseconds(123456789))},
      {"ISO +03:30", "UTC", "2024-05-07T13:04:09+03:30", Utc(2024, 5, 7, 9, 34, 9)},
      {"ISO -0500", "Asia/Tehran", "2024-05-07T13:04:09-0500", Utc(2024, 5, 7, 18, 4, 9)},
      {"ISO +02", "UTC", "2024-05-07T13:04:09+02", Utc(2024, 5, 7, 11, 4, 9)},
      {"ISO zone crosses the day", "UTC", "2024-01-01T01:00:00+03:30", Utc(2023, 12, 31, 21, 30, 0)},
      {"ISO blank separator", "UTC", "2024-05-07 13:04:09", Utc(2024, 5, 7, 13, 4, 9)},
      {"ISO no seconds", "UTC", "2024-05-07T13:04Z", Utc(2024, 5, 7, 13, 4, 0)},
      {"ISO date only", "UTC", "2024-05-07", Utc(2024, 5, 7, 0, 0, 0)},
      // Texts that are no date.
      {"empty", "UTC", "", std::nullopt},
      {"word", "UTC", "yesterday", std::nullopt},
      {"month 13", "UTC", "13/01/2024 00:00:00", std::nullopt},
      {"Feb 30", "UTC", "02/30/2024 10:00:00", std::nullopt},
      {"Feb 29 of a common year", "UTC", "02/29/2023 10:00:00", std::nullopt},
      {"day 0", "UTC", "01/00/2024", std::nullopt},
      {"hour 24", "UTC", "01/01/2024 24:00:00", std::nullopt},
      {"minute 60", "UTC", "01/01/2024 10:60:00", std::nullopt},
      {"second 60", "UTC", "01/01/2024 10:00:60", std::nullopt},
      {"two-digit year", "UTC", "5/7/24 13:04:09", std::nullopt},
      {"day-first text", "UTC", "31/12/2024", std::nullopt},
      {"trailing garbage", "UTC", "05/07/2024 13:04:09 x", std::nullopt},
      {"13 PM", "UTC", "5/7/2024 13:04:09 PM", std::nullopt},
      {"ISO month 13", "UTC", "2024-13-01T00:00:00Z", std::nullopt},
      {"ISO Feb 30", "UTC", "2024-02-30T00:00:00", std::nullopt},
      {"ISO bad zone", "UTC", "2024-05-07T13:04:09+3", std::nullopt},
      {"ISO zone too far", "UTC", "2024-05-07T13:04:09+15:00", std::nullopt},
      {"ISO dot without digits", "UTC", "2024-05-07T13:04:09.Z", std::nullopt},
      {"ISO time without date", "UTC", "13:04:09", std::nullopt},
      // The ends of what the nanosecond clock holds; dates beyond them are refused.
      {"first year", "UTC", "01/01/0001 00:00:00", std::nullopt},
      {"first year, Tehran", "Asia/Tehran", "01/01/0001 00:00:00", std::nullopt},
      {"before the first day", "UTC", "1677-09-21T00:00:00Z", std::nullopt},
      {"first whole day", "UTC", "1677-09-22T00:00:00Z", Utc(1677, 9, 22, 0, 0, 0)},
      {"first whole day, local", "UTC", "09/22/1677 00:00:00", Utc(1677, 9, 22, 0, 0, 0)},
      {"last day", "UTC", "2262-04-11T23:47:15.9Z", Utc(2262, 4, 11, 23, 47, 15, milliseconds(900))},
      {"after the last second", "UTC", "2262-04-11T23:47:16Z", std::nullopt},
      {"a zone pushes it past the end", "UTC", "2262-04-11T23:00:00-01:00", std::nullopt},
      {"far future", "UTC", "2826-01-01T00:00:00Z", std::nullopt},
      {"far future, local", "Asia/Tehran", "12/31/9999 23:59:59", std::nullopt},
  };
  // The zone is set afresh for each row, since the rows switch between zones and would otherwise
  // inherit the one before.
  for (const Case& c : cases) {
    Zone(c.zone);
    EXPECT_EQ(ParseInvariant(c.text), c.expected) << c.label << ": " << c.text;
  }
}

// ParseInvariant takes both forms, but ParseIso8601 must take only the ISO one, so a slash date
// yields no value here.
TEST_F(InvariantDateTest, ParseIso8601RefusesTheStoredForm) {
  Zone("UTC");
  EXPECT_FALSE(ParseIso8601("05/07/2024 13:04:09").has_value());
  EXPECT_EQ(ParseIso8601("2024-05-07T13:04:09Z"), Utc(2024, 5, 7, 13, 4, 9));
}

TEST_F(InvariantDateTest, FormatInLocalTime) {
  struct Case {
    const char* label;
    const char* zone;
    TimePoint time;
    const char* expected;
  };
  // Tehran's 22:00 plus 3:30 lands at 01:30 on the next day, here also the next year. The 999 ms
  // row shows truncation: rounding would print 01/01/2025 00:00:00.
  const Case cases[] = {
      {"UTC", "UTC", Utc(2024, 5, 7, 13, 4, 9), "05/07/2024 13:04:09"},
      {"Tehran", "Asia/Tehran", Utc(2024, 5, 7, 9, 34, 9), "05/07/2024 13:04:09"},
      {"Tehran crosses the year", "Asia/Tehran", Utc(2023, 12, 31, 22, 0, 0), "01/01/2024 01:30:00"},
      {"fraction dropped", "UTC", Utc(2024, 12, 31, 23, 59, 59, milliseconds(999)), "12/31/2024 23:59:59"},
      {"midnight", "UTC", Utc(2024, 1, 1, 0, 0, 0), "01/01/2024 00:00:00"},
  };
  for (const Case& c : cases) {
    Zone(c.zone);
    EXPECT_EQ(FormatInvariant(c.time), c.expected) << c.label;
  }
}

TEST_F(InvariantDateTest, StoredFormRoundTrips) {
  for (const char* zone : {"UTC", "Asia/Tehran", "America/New_York"}) {
    Zone(zone);
    // The text holds whole seconds, so a fraction left in now would make the comparison below
    // fail.
    const TimePoint now = floor<seconds>(system_clock::now());
    const std::string text = FormatInvariant(now);
    EXPECT_EQ(ParseInvariant(text), now) << zone << ": " << text;
    // None of these times falls in an hour New York skips or repeats, so each names one instant
    // there and must come back as the same text.
    for (const char* stored : {"01/01/2024 00:00:00", "07/15/2025 18:30:05", "02/29/2028 23:59:59"}) {
      const auto parsed = ParseInvariant(stored);
      ASSERT_TRUE(parsed.has_value()) << zone << ": " << stored;
      EXPECT_EQ(FormatInvariant(*parsed), stored) << zone;
    }
  }
}

// The result is the second instant minus the first, so it is negative when the second is earlier.
TEST(SecondsBetween, HoldsAnyTwoInstants) {
  const TimePoint epoch{};
  const TimePoint first = TimePoint::min();
  const TimePoint last = TimePoint::max();
  EXPECT_EQ(SecondsBetween(epoch, epoch + hours(3)), 10800.0);
  EXPECT_EQ(SecondsBetween(epoch + hours(3), epoch), -10800.0);
  EXPECT_NEAR(SecondsBetween(epoch - nanoseconds(1), epoch + nanoseconds(1)), 2e-9, 1e-15);  // across a second
  EXPECT_DOUBLE_EQ(SecondsBetween(epoch + hours(1) + milliseconds(250), epoch), -3600.25);
  // Beyond the 292 years a nanosecond difference holds.
  EXPECT_DOUBLE_EQ(SecondsBetween(first, last), 18446744073.709551615);
  // The whole range spans 2^64 - 1 nanoseconds, twice what a signed 64-bit count holds, so
  // subtracting the two time points directly would overflow.
  EXPECT_DOUBLE_EQ(SecondsBetween(last, first), -18446744073.709551615);
}

// Results outside the clock's range stop at its nearer end instead of wrapping: 180 s added 10 s
// before the maximum gives the maximum.
TEST(AddSeconds, MovesAnInstantAndHoldsItAtTheEndsOfTheRange) {
  const TimePoint epoch{};
  EXPECT_EQ(AddSeconds(epoch, 1.5), epoch + milliseconds(1500));
  EXPECT_EQ(AddSeconds(epoch, -180), epoch - seconds(180));
  EXPECT_EQ(AddSeconds(TimePoint::max() - seconds(10), 180), TimePoint::max());
  EXPECT_EQ(AddSeconds(TimePoint::min() + seconds(10), -180), TimePoint::min());
  // 1e10 s is 1e19 ns, above the signed 64-bit limit of about 9.22e18, so the limit has to be
  // applied before converting to an integer count.
  EXPECT_EQ(AddSeconds(epoch, 1e10), TimePoint::max());  // past the range as a duration alone
  EXPECT_EQ(AddSeconds(epoch, -1e10), TimePoint::min());
  EXPECT_EQ(AddSeconds(epoch, std::numeric_limits<double>::infinity()), TimePoint::max());
  // NaN compares false with both ends, so range checks alone would not catch it; the instant must
  // come back unchanged.
  EXPECT_EQ(AddSeconds(epoch, std::numeric_limits<double>::quiet_NaN()), epoch);
}

}  // namespace
