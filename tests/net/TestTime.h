/*
 * Formats instants as UTC text and drops their fractions, so a time can be compared with one that
 * went through the text.
 */
#pragma once
#include <chrono>
#include <ctime>
#include <string>

namespace wr::nettest {

// "yyyy-MM-ddTHH:mm:ssZ" for a wall-clock instant (whole seconds).
inline std::string IsoUtc(std::chrono::system_clock::time_point t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&s, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Rounds toward the past: 12.9 s gives 12 s, -0.5 s gives -1 s.
inline std::chrono::system_clock::time_point WholeSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::floor<std::chrono::seconds>(t);
}

}  // namespace wr::nettest
