#pragma once
// Finds and loads the window module beside the program, once; it stays loaded for the
// life of the process.

#include <string>

#include "render/GameWindow.h"

namespace wr::app {

// The module's entry, or nullptr with the reason in `error`.
const render::WindowModule* LoadWindowModule(std::string& error);

}  // namespace wr::app
