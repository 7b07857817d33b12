#pragma once
// The names of the kinds of match, by MatchType: the three leagues and single-player.

#include <array>

namespace wr::scenes {

inline constexpr std::array<const char*, 4> kMatchNames = {"لیگ برنز", "لیگ نقره", "لیگ طلا", "بازی تک نفره"};

// The game's name as a player reads it.
inline constexpr const char* kGameTitle = "مسابقه کلمات";

}  // namespace wr::scenes
