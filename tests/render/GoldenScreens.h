#pragma once
// The game's screens as docs/screens shows them: each is reached from a fresh scripted
// world and photographed in every palette, as PALETTE-NAME.png. This list is the one list
// of screens: the golden-screen test compares each with its committed reference and
// scripts/screenshots writes the references from it.

#include <functional>
#include <string>
#include <vector>

#include "GoldenWorld.h"

namespace wr::render::testing {

struct GoldenScreen {
  std::string name;                         // PALETTE-<name>.png in docs/screens
  std::function<void(GoldenWorld&)> reach;  // from a fresh world to the screen, settled
};

const std::vector<GoldenScreen>& GoldenScreens();

}  // namespace wr::render::testing
