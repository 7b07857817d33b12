#pragma once
// The program: settings to services, the embedded server when no server is configured,
// the scenes, the automation driver, and the frame loop (window or headless).

#include <iosfwd>
#include <memory>
#include <set>
#include <string>

#include "app/Settings.h"

namespace wr::platform {
class Engine;
class GameObject;
}  // namespace wr::platform

namespace wr::app {

// Prints scene changes and panels opening and closing, for a headless run that people
// can follow ("scene: MainMenu", "panel: UI_Matchmaking", "panel closed: UI_Matchmaking").
class Trace {
public:
  explicit Trace(std::ostream& out) : out_(out) {}
  void Observe(const platform::Engine& engine);

private:
  void Collect(const platform::GameObject& o, int depth, std::set<std::string>& open) const;
  std::ostream& out_;
  std::string scene_;
  std::set<std::string> open_;
};

// The frame rate of a headless run: the scene's target, at most this.
inline constexpr int kHeadlessMaxFrameRate = 300;

class App {
public:
  App(Settings settings, std::ostream& out, std::ostream& err);
  ~App();
  // Runs until the game quits, the window closes or the script ends; the exit status.
  int Run();

private:
  Settings settings_;
  std::ostream& out_;
  std::ostream& err_;
};

// Where the fonts, sounds and pictures are: WORDRACE_ASSETS, beside the program, or the
// source tree's assets folder that the build knows.
std::string AssetsDir();

}  // namespace wr::app
