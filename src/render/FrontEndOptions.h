#pragma once
// How the desktop front end is set up: what the program chooses, without SDL.

#include <chrono>
#include <string>

namespace wr::render {

struct FrontEndOptions {
  std::string assetsDir;  // fonts/, sounds/, avatars/, art/
  int windowWidth = 450, windowHeight = 800;
  bool hidden = false;  // no visible window (tests, screenshots)
  bool softwareRenderer = false;
  std::chrono::duration<double> animTime{0.25};  // how long a panel takes to ease in or out
  std::string screenshotKeyPath;                 // F12 writes the frame here when set
  std::string title = "wordrace";
};

}  // namespace wr::render
