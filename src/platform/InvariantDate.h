#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace wr::platform {

using TimePoint = std::chrono::system_clock::time_point;

// Date-time texts in the invariant culture. Local time is the process time zone (TZ).

// The stored form in local time: "MM/dd/yyyy HH:mm:ss", 24-hour clock, e.g.
// "05/07/2024 13:04:09". Fractions of a second are dropped.
std::string FormatInvariant(TimePoint time);

// Parses what the invariant date parser accepts of the forms the game meets:
//   "M/d/yyyy", optionally followed by " H:mm", " H:mm:ss" or " H:mm:ss.fff" and an
//   optional " AM"/" PM" (one- or two-digit month, day and hour), read as local time;
//   and every form ParseIso8601 accepts.
// Blanks around the text are allowed. Impossible dates (month 13, Feb 30) and instants a
// TimePoint cannot hold (outside about 1677-09-21 to 2262-04-11, UTC) give nullopt.
std::optional<TimePoint> ParseInvariant(std::string_view text);

// ISO 8601: "yyyy-MM-dd", optionally "T" (or a blank) and "HH:mm", "HH:mm:ss" or
// "HH:mm:ss.f..." (any number of fraction digits, kept to nanoseconds), optionally a zone:
// "Z", "+HH:mm", "+HHmm" or "+HH" (or "-"). With a zone the instant is converted from it;
// without one the text is local time. The same dates as ParseInvariant give nullopt.
std::optional<TimePoint> ParseIso8601(std::string_view text);

}  // namespace wr::platform
