#pragma once
// The experience under an experience bar: what the level holds so far and what it needs,
// read right to left ("تجربه: 30 از 150"). Empty without a requirement to count against.

#include <cstdint>
#include <string>

namespace wr::menu {

inline std::string ExperienceText(std::int64_t xp, std::int64_t requirement) {
  if (requirement <= 0) return {};
  return "تجربه: " + std::to_string(xp) + " از " + std::to_string(requirement);
}

}  // namespace wr::menu
