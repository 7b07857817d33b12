#pragma once
// Runs automation commands against a running engine, one command a line:
//
//   wait-scene NAME [SECONDS]     until NAME is the active scene (default 10 s)
//   wait-active PATH [SECONDS]    until the object at PATH is active in its hierarchy
//   wait-inactive PATH [SECONDS]  until it is not (or is gone)
//   wait-tappable PATH [SECONDS]  until a tap on the button at PATH would reach it
//   tap PATH                      clicks the button at PATH as a pointer at its centre would:
//                                 an error when the button is inactive, not interactable,
//                                 faded out, out of view, or covered by another object
//   back                          the device back key
//   key [shift+|ctrl+]NAME        a physical key down at a position: A..Z, [ ] ; ' , Backspace,
//                                 Return, Escape, Space or a scancode number
//   keytext TEXT                  text typed by the system's keyboard layout
//                                 (each key and text is read by the next frame before the
//                                 following command runs)
//   clipboard                     prints what was copied last
//   type PATH TEXT                sets the text of the input field at PATH
//   network on|off                forces the device's network reachability
//   deeplink URL                  delivers a deep link
//   text PATH                     prints the text of the object at PATH
//   picture PATH                  prints the picture id of the image at PATH
//   scroll PATH X Y               moves the scroll view at PATH to the normalized position
//   value PATH                    prints a slider's value or an image's fill amount
//   rect PATH                     prints where the object is laid out on the 720 x 1280
//                                 canvas: x y width height, y down from the top
//   dump                          prints the active scene's tree
//   pref KEY                      prints a preference, or "(absent)"
//   set-pref KEY int|float|text VALUE
//   sleep SECONDS
//   screenshot FILE               (with the front end)
//   frames                        prints the frames run and drawn so far, and the main
//                                 thread's CPU time so far (main-cpu-us)
//   quit
//
// PATH is object names joined with "/" from a root (a surviving object or a scene root).
// Blank lines and lines starting with "#" are skipped. Each command prints one result
// line ("ok ..." or "error ..."); dump prints the tree before its line. The first failing
// command ends the script with a failure.

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wr::platform {
class Engine;
class GameObject;
class LatchedInput;
}  // namespace wr::platform

namespace wr::app {

// Lines of a script: all of a file at once, or standard input as it is typed.
class ScriptSource {
public:
  virtual ~ScriptSource() = default;
  // The next line when one is available; nullopt with ended() false means "not yet".
  // With `wait`, blocks until a line is there or the source has ended.
  virtual std::optional<std::string> Next(bool wait = false) = 0;
  virtual bool ended() const = 0;

  static std::unique_ptr<ScriptSource> FromText(const std::string& text);
  // nullptr when the file cannot be read.
  static std::unique_ptr<ScriptSource> FromFile(const std::string& path);
  // Reads the stream on a thread of its own (standard input blocks).
  static std::unique_ptr<ScriptSource> FromStream(std::istream& in);
};

class AutomationDriver {
public:
  struct Hooks {
    std::function<void(bool reachable)> network;              // network on|off
    std::function<bool(const std::string& file)> screenshot;  // empty: not available
    std::function<std::uint64_t()> framesDrawn;               // empty: no window
    double panelEaseSeconds = 0;  // how long panels ease in and out, as the window draws them
  };

  AutomationDriver(platform::Engine& engine, platform::LatchedInput& input, std::unique_ptr<ScriptSource> source,
                   Hooks hooks, std::ostream& out);
  ~AutomationDriver();

  // Runs commands until one has to wait for a later frame. Call before each frame. With
  // `waitForInput`, a source that has no line yet is waited for (a script piped into
  // standard input must prepare preferences before the first frame, as a file does).
  void Step(bool waitForInput = false);

  // Real seconds until the current wait times out or its sleep ends, 0 once the frame just
  // run ended it (the next Step reports it without waiting for other work); infinity when no
  // wait runs.
  double SecondsUntilDue() const;

  bool finished() const { return finished_; }  // the script ended, quit, or a command failed
  bool failed() const { return failed_; }
  bool quitRequested() const { return quit_; }

  // One line of the tree of `object` and its children, with active flags and texts.
  static void Dump(const platform::GameObject& object, int depth, std::ostream& out);

private:
  struct Waiting {
    enum class Kind { Scene, Active, Inactive, Tappable, Sleep, Frame } kind;
    std::string target;
    double deadline;
    double started;
    std::uint64_t frame = 0;  // Frame: the frame count when the wait began
  };

  void Run(const std::string& line);
  bool Poll();  // true when the current wait is over
  // Whether what the current wait (not a sleep) waits for has come.
  bool Came(const Waiting& w) const;
  void AwaitFrame();
  void Ok(const std::string& text);
  void Fail(const std::string& text);
  platform::GameObject* Resolve(const std::string& path) const;
  // Why a tap on `o` would not reach it, or nullopt when it would.
  std::optional<std::string> WhyNotTappable(platform::GameObject* o) const;
  void Tap(const std::string& path);
  double Now() const;

  platform::Engine& engine_;
  platform::LatchedInput& input_;
  std::unique_ptr<ScriptSource> source_;
  Hooks hooks_;
  std::ostream& out_;
  std::optional<Waiting> waiting_;
  bool finished_ = false;
  bool failed_ = false;
  bool quit_ = false;
};

// Splits a command line into words; the last word of `type` keeps its blanks.
std::vector<std::string> SplitCommand(const std::string& line, std::size_t maxWords);

}  // namespace wr::app
