#pragma once
#include <string>

namespace wr::menu {

// Wins out of finished matches in percent, single precision, as "0.##"; a player with no
// finished match has a rate of 0.
std::string WinRate(int win, int loss);

}  // namespace wr::menu
