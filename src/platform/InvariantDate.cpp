/*
 * Converts between time points and date texts. Both parsers move a Cursor over the trimmed text,
 * collect Fields and finish in ToTimePoint, which checks the calendar values and resolves them by
 * the text's own zone or, without one, through mktime as local time. FromSeconds does the last
 * range check. A text must match to its end; leftover characters give nullopt.
 */
#include "platform/InvariantDate.h"

#include <cstdio>
#include <ctime>

namespace wr::platform {
namespace {

using namespace std::chrono;

// Parts as read, not yet checked. What the text leaves out stays zero, so a date alone means
// 00:00:00.
struct Fields {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  nanoseconds fraction{0};
  bool hasZone = false;
  minutes zoneOffset{0};  // local time of the text minus UTC
};

// A forward-only reader over the text.
class Cursor {
public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  // Gives NUL at the end, so the digit and character tests fail there without a bounds check of
  // their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Between minDigits and maxDigits decimal digits.
  std::optional<int> Digits(int minDigits, int maxDigits) {
    int value = 0;
    int count = 0;
    // Stops at maxDigits even when more digits follow; the caller's next check then fails, as for
    // "123/", where Take('/') meets the 3.
    while (count < maxDigits && IsDigit(Peek())) {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    if (count < minDigits) return std::nullopt;
    return value;
  }
  // Every digit that follows, as a fraction of a second kept to nanoseconds.
  std::optional<nanoseconds> Fraction() {
    long long nanos = 0;
    int count = 0;
    while (IsDigit(Peek())) {
      // Digits past the ninth are consumed but dropped, so the value is cut, not rounded, and
      // cannot overflow.
      if (count < 9) nanos = nanos * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    if (count == 0) return std::nullopt;
    // Scales a short fraction up: ".25" gives 25 after two digits, and seven more factors of ten
    // make 250000000 ns.
    for (int i = count; i < 9; ++i) nanos *= 10;
    return nanoseconds(nanos);
  }
  void SkipBlanks() {
    while (Peek() == ' ') ++pos_;
  }
  // The word must be given in upper case, since only the text is folded. A mismatch consumes
  // nothing, so another word can be tried at the same place.
  bool TakeWordIgnoreCase(std::string_view word) {
    if (text_.size() - pos_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = text_[pos_ + i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != word[i]) return false;
    }
    pos_ += word.size();
    return true;
  }

private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool Valid(const Fields& f) {
  // ok() knows month lengths and leap years, so 2023-02-29 is refused.
  const year_month_day date{year{f.year}, month{static_cast<unsigned>(f.month)}, day{static_cast<unsigned>(f.day)}};
  return f.year >= 1 && date.ok() && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 &&
         f.second <= 59;
}

// The whole seconds a TimePoint can hold with any fraction added: its nanosecond count
// spans only the years 1677 to 2262, so every date is built in seconds first and checked
// against these ends before it is converted.
constexpr sys_seconds kFirstSecond = ceil<seconds>(TimePoint::min());
// The maximum is 9223372036.854775807 s, so its last second would overflow with a fraction of .9;
// the second before it takes any fraction.
constexpr sys_seconds kLastSecond = floor<seconds>(TimePoint::max()) - seconds(1);

std::optional<TimePoint> FromSeconds(sys_seconds at, nanoseconds fraction) {
  if (at < kFirstSecond || at > kLastSecond) return std::nullopt;
  return time_point_cast<system_clock::duration>(at) + fraction;
}

std::optional<TimePoint> ToTimePoint(const Fields& f) {
  if (!Valid(f)) return std::nullopt;
  if (f.hasZone) {
    const sys_days date{year{f.year} / month{static_cast<unsigned>(f.month)} / day{static_cast<unsigned>(f.day)}};
    // The offset is local time minus UTC, so it is subtracted: 12:00+03:30 gives 08:30 UTC. The
    // sum is in whole seconds, so it carries over midnight and month ends.
    return FromSeconds(date + hours(f.hour) + minutes(f.minute) + seconds(f.second) - f.zoneOffset, f.fraction);
  }
  std::tm tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  tm.tm_isdst = -1;  // let the zone rules decide
  tm.tm_wday = -1;   // mktime sets it on success; -1 is also a valid time_t
  const std::time_t t = std::mktime(&tm);
  if (tm.tm_wday < 0) return std::nullopt;
  return FromSeconds(sys_seconds{seconds{t}}, f.fraction);
}

// "H:mm", "H:mm:ss" or "H:mm:ss.f..." with hour digits between minHour and 2.
bool ReadTime(Cursor& in, Fields& f, int minHourDigits) {
  const auto hour = in.Digits(minHourDigits, 2);
  if (!hour || !in.Take(':')) return false;
  const auto minute = in.Digits(2, 2);
  if (!minute) return false;
  // Ranges are left to Valid: 25:61 is stored here and refused in ToTimePoint.
  f.hour = *hour;
  f.minute = *minute;
  if (in.Take(':')) {
    const auto second = in.Digits(2, 2);
    if (!second) return false;
    f.second = *second;
    if (in.Take('.') || in.Take(',')) {
      const auto fraction = in.Fraction();
      if (!fraction) return false;
      f.fraction = *fraction;
    }
  }
  return true;
}

std::optional<TimePoint> ParseInvariantForm(std::string_view text) {
  Cursor in(text);
  Fields f;
  const auto month = in.Digits(1, 2);
  if (!month || !in.Take('/')) return std::nullopt;
  const auto day = in.Digits(1, 2);
  if (!day || !in.Take('/')) return std::nullopt;
  const auto year = in.Digits(4, 4);
  if (!year) return std::nullopt;
  f.month = *month;
  f.day = *day;
  f.year = *year;
  if (!in.AtEnd()) {
    if (!in.Take(' ')) return std::nullopt;
    in.SkipBlanks();
    if (!ReadTime(in, f, 1)) return std::nullopt;
    in.SkipBlanks();
    const bool pm = in.TakeWordIgnoreCase("PM");
    const bool am = !pm && in.TakeWordIgnoreCase("AM");
    if (am || pm) {
      // Tested before the conversion, which would turn 13 PM into a plausible 13:00.
      if (f.hour < 1 || f.hour > 12) return std::nullopt;
      // 12 wraps to 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 1 PM gives
      // 13.
      f.hour = f.hour % 12 + (pm ? 12 : 0);
    }
    if (!in.AtEnd()) return std::nullopt;
  }
  return ToTimePoint(f);
}

}  // namespace

std::string FormatInvariant(TimePoint time) {
  // floor goes to the earlier second also before 1970, where a cast would round towards zero: -0.5
  // s gives -1, not 0.
  const std::time_t t = system_clock::to_time_t(floor<seconds>(time));
  std::tm tm{};
  localtime_r(&t, &tm);
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buffer;
}

std::optional<TimePoint> ParseIso8601(std::string_view text) {
  Cursor in(Trim(text));
  Fields f;
  const auto year = in.Digits(4, 4);
  if (!year || !in.Take('-')) return std::nullopt;
  const auto month = in.Digits(2, 2);
  if (!month || !in.Take('-')) return std::nullopt;
  const auto day = in.Digits(2, 2);
  if (!day) return std::nullopt;
  f.year = *year;
  f.month = *month;
  f.day = *day;
  // A zone is read only after a time, so "2024-05-07Z" fails at the end check.
  if (in.Take('T') || in.Take('t') || in.Take(' ')) {
    if (!ReadTime(in, f, 2)) return std::nullopt;
    if (in.Take('Z') || in.Take('z')) {
      f.hasZone = true;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
      const int sign = in.Peek() == '-' ? -1 : 1;
      in.Take(in.Peek());
      const auto zoneHours = in.Digits(2, 2);
      if (!zoneHours) return std::nullopt;
      int zoneMinutes = 0;
      if (!in.AtEnd()) {
        // The colon is optional, but the minutes are not once anything follows the hours: "+03:"
        // is refused.
        in.Take(':');
        const auto m = in.Digits(2, 2);
        if (!m) return std::nullopt;
        zoneMinutes = *m;
      }
      if (*zoneHours > 14 || zoneMinutes > 59) return std::nullopt;
      f.hasZone = true;
      // The sign covers hours and minutes together: -03:30 is -(3 * 60 + 30) = -210 minutes.
      f.zoneOffset = minutes(sign * (*zoneHours * 60 + zoneMinutes));
    }
  }
  if (!in.AtEnd()) return std::nullopt;
  return ToTimePoint(f);
}

std::optional<TimePoint> ParseInvariant(std::string_view text) {
  text = Trim(text);
  // No ISO form holds a slash, so one slash settles the form and the other parser is not tried.
  if (text.find('/') != std::string_view::npos) return ParseInvariantForm(text);
  return ParseIso8601(text);
}

}  // namespace wr::platform
