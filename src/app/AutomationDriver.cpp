#include "app/AutomationDriver.h"

#include <ctime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "names/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/FrameWake.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Layout.h"
#include "platform/PersianKeyboard.h"
#include "platform/PreferenceStore.h"
#include "platform/ScreenWalk.h"

namespace wr::app {

using platform::GameObject;

namespace {

// Seconds a wait command may take when the script gives no limit of its own.
constexpr double kDefaultWait = 10.0;

class TextSource final : public ScriptSource {
public:
  // Splits at line feeds; a final one adds no empty line, so "a\nb\n" gives two lines. A carriage
  // return stays on its line until Run trims it.
  explicit TextSource(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }
  // The wait flag has no use here, since every line is already in memory.
  std::optional<std::string> Next(bool) override {
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
  }
  bool ended() const override { return lines_.empty(); }

private:
  std::deque<std::string> lines_;
};

// Standard input blocks, so a thread reads it and hands lines over under a lock. The
// thread is detached at exit: a blocked read of a terminal cannot be interrupted, and
// the process ends right after.
class StreamSource final : public ScriptSource {
public:
  // The thread holds its own share of the state, so the queue outlives this object if the source
  // is destroyed while a read is blocked. The stream is held by reference and must live as long as
  // the thread reads from it.
  explicit StreamSource(std::istream& in) : state_(std::make_shared<State>()) {
    std::thread([state = state_, &in] {
      for (std::string line; std::getline(in, line);) {
        {
          std::lock_guard lock(state->mutex);
          state->lines.push_back(line);
          state->ready.notify_all();
        }
        platform::FrameWake::Wake();  // a window waiting for events runs the command now
      }
      std::lock_guard lock(state->mutex);
      // Set under the lock and announced, or a Next that waits for a line would sleep forever
      // after the last one.
      state->eof = true;
      state->ready.notify_all();
    }).detach();
  }
  std::optional<std::string> Next(bool wait) override {
    std::unique_lock lock(state_->mutex);
    if (wait) state_->ready.wait(lock, [this] { return state_->eof || !state_->lines.empty(); });
    if (state_->lines.empty()) return std::nullopt;
    std::string line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
  }
  bool ended() const override {
    std::lock_guard lock(state_->mutex);
    // Both parts are needed: an empty queue may just mean that nothing has been typed yet, and
    // after the end of input there may still be lines to run.
    return state_->eof && state_->lines.empty();
  }

private:
  struct State {
    mutable std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::string> lines;
    bool eof = false;
  };
  std::shared_ptr<State> state_;
};

// A finite number of zero or more.
std::optional<double> ParseSeconds(const std::string& text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up: "1.5" passes, while "1.5s", "-1" and "inf" are refused.
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// Writes line breaks as visible escapes, so a text of several lines still makes a single line of
// output. Backslashes already in the text are left as they are.
std::string OneLine(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// The names from the object's root down to it, joined by "/".
std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

std::string Fixed(double v) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(2);
  s << v;
  return s.str();
}

}  // namespace

std::unique_ptr<ScriptSource> ScriptSource::FromText(const std::string& text) {
  return std::make_unique<TextSource>(text);
}

// Reads the whole file at once, so later edits to it don't affect the run. Null means it could not
// be opened.
std::unique_ptr<ScriptSource> ScriptSource::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::stringstream all;
  all << in.rdbuf();
  return FromText(all.str());
}

std::unique_ptr<ScriptSource> ScriptSource::FromStream(std::istream& in) { return std::make_unique<StreamSource>(in); }

// Splits at blanks into at most maxWords words, the last of which takes the rest of the line with
// its inner blanks. With a limit of 3, "type A/B hello  world" gives "type", "A/B" and "hello
// world". Commands with a fixed number of words pass one more than they accept, so that a surplus
// word shows up in the count.
std::vector<std::string> SplitCommand(const std::string& line, std::size_t maxWords) {
  std::vector<std::string> words;
  std::size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    if (words.size() + 1 == maxWords) {
      std::size_t end = line.size();
      while (end > i && blank(line[end - 1])) --end;
      words.push_back(line.substr(i, end - i));
      break;
    }
    std::size_t j = i;
    while (j < line.size() && !blank(line[j])) ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

AutomationDriver::AutomationDriver(platform::Engine& engine, platform::LatchedInput& input,
                                   std::unique_ptr<ScriptSource> source, Hooks hooks, std::ostream& out)
    : engine_(engine), input_(input), source_(std::move(source)), hooks_(std::move(hooks)), out_(out) {}

AutomationDriver::~AutomationDriver() = default;

double AutomationDriver::Now() const { return engine_.clock().RealSeconds(); }

void AutomationDriver::Ok(const std::string& text) { out_ << "ok " << text << std::endl; }

// Ends the run, not just the command: finished_ stops the loop in Step, and the pending wait is
// dropped so that SecondsUntilDue no longer reports its deadline.
void AutomationDriver::Fail(const std::string& text) {
  out_ << "error " << text << std::endl;
  failed_ = true;
  finished_ = true;
  waiting_.reset();
}

// Paths are looked up afresh for each command and each poll, and waits store the path rather than
// a pointer, because the object may be destroyed between frames.
GameObject* AutomationDriver::Resolve(const std::string& path) const {
  GameObject* o = engine_.FindPath(path);
  return o && !o->Destroyed() ? o : nullptr;
}

std::optional<std::string> AutomationDriver::WhyNotTappable(GameObject* o) const {
  if (!o) return "no such object";
  if (!o->ActiveInHierarchy()) return "not active";
  if (!o->button) return "not a button";
  if (!o->button->interactable) return "not interactable";
  // The front end's own hit test, at the button's centre: what a player's finger reaches.
  const platform::ScreenWalk walk(engine_, hooks_.panelEaseSeconds);
  const std::optional<platform::ScreenNode> node = walk.Locate(o);
  if (!node) return "not shown (it or a panel around it has faded out or not yet in)";
  const platform::RectF r = node->OnCanvas();
  const platform::PointerHit hit = walk.HitAt(r.x + r.w / 2, r.y + r.h / 2);
  if (hit.button == o) return std::nullopt;
  if (!hit.target) return "its centre is out of view";
  return "covered by " + PathOf(*hit.target);
}

void AutomationDriver::Tap(const std::string& path) {
  GameObject* o = Resolve(path);
  if (auto why = WhyNotTappable(o)) return Fail("tap " + path + ": " + *why);
  // Copied: the click may destroy the button.
  auto onClick = o->button->onClick;
  Ok("tap " + path);
  if (onClick) onClick();
}

// Runs as many lines as it can in one call, so commands that set no wait all happen within the
// same frame. With waitForInput it blocks for each line until one arrives or the stream ends, and
// stops at the first wait that is not yet met.
void AutomationDriver::Step(bool waitForInput) {
  while (!finished_) {
    if (waiting_ && !Poll()) return;
    if (finished_) return;
    std::optional<std::string> line = source_ ? source_->Next(waitForInput) : std::nullopt;
    if (!line) {
      // No line now is not yet the end: a stream may deliver more later, so the run finishes only
      // when the source says it has ended.
      if (!source_ || source_->ended()) finished_ = true;
      return;
    }
    Run(*line);
  }
}

double AutomationDriver::SecondsUntilDue() const {
  if (finished_ || !waiting_) return std::numeric_limits<double>::infinity();
  if (waiting_->kind != Waiting::Kind::Sleep && Came(*waiting_)) return 0;
  return std::max(0.0, waiting_->deadline - Now());
}

bool AutomationDriver::Came(const Waiting& w) const {
  switch (w.kind) {
    case Waiting::Kind::Scene: return engine_.ActiveSceneName() == w.target;
    case Waiting::Kind::Active: {
      GameObject* o = Resolve(w.target);
      return o && o->ActiveInHierarchy();
    }
    case Waiting::Kind::Inactive: {
      GameObject* o = Resolve(w.target);
      return !o || !o->ActiveInHierarchy();
    }
    case Waiting::Kind::Tappable: return !WhyNotTappable(Resolve(w.target));
    case Waiting::Kind::Frame: return engine_.time().frameCount > w.frame;
    case Waiting::Kind::Sleep: break;
  }
  return false;
}

bool AutomationDriver::Poll() {
  const Waiting& w = *waiting_;
  const double now = Now();
  if (w.kind == Waiting::Kind::Frame) {
    if (!Came(w)) return false;
    waiting_.reset();  // silent: the key's own line was printed
    return true;
  }
  const bool done = w.kind == Waiting::Kind::Sleep ? now >= w.deadline : Came(w);
  const char* what = w.kind == Waiting::Kind::Scene      ? "wait-scene"
                     : w.kind == Waiting::Kind::Active   ? "wait-active"
                     : w.kind == Waiting::Kind::Inactive ? "wait-inactive"
                     : w.kind == Waiting::Kind::Tappable ? "wait-tappable"
                                                         : "sleep";
  if (done) {
    Ok(std::string(what) + (w.target.empty() ? "" : " " + w.target) + " " + Fixed(now - w.started) + "s");
    waiting_.reset();
    return true;
  }
  if (now >= w.deadline) {
    std::string state = w.kind == Waiting::Kind::Scene ? " (active scene: " + engine_.ActiveSceneName() + ")" : "";
    if (w.kind == Waiting::Kind::Tappable) state = " (" + WhyNotTappable(Resolve(w.target)).value_or("") + ")";
    Fail(std::string(what) + " " + w.target + " timed out after " + Fixed(now - w.started) + "s" + state);
    return false;
  }
  return false;
}

// Holds the script after a key or typed text, so several key commands in a row take at least one
// frame each.
void AutomationDriver::AwaitFrame() {
  // A frame reads what the key did before the next command looks at the screen.
  waiting_ = Waiting{Waiting::Kind::Frame, "", Now() + kDefaultWait, Now(), engine_.time().frameCount};
}

void AutomationDriver::Run(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return;
  const std::vector<std::string> head = SplitCommand(line, 2);
  const std::string& cmd = head[0];
  const double now = Now();

  if (cmd == "wait-scene" || cmd == "wait-active" || cmd == "wait-inactive" || cmd == "wait-tappable") {
    auto w = SplitCommand(line, 4);
    if (w.size() < 2 || w.size() > 3) return Fail(cmd + ": expected " + cmd + " NAME [SECONDS]");
    double seconds = kDefaultWait;
    if (w.size() == 3) {
      auto s = ParseSeconds(w[2]);
      if (!s) return Fail(cmd + ": not a number of seconds: " + w[2]);
      seconds = *s;
    }
    const auto kind = cmd == "wait-scene"      ? Waiting::Kind::Scene
                      : cmd == "wait-active"   ? Waiting::Kind::Active
                      : cmd == "wait-inactive" ? Waiting::Kind::Inactive
                                               : Waiting::Kind::Tappable;
    waiting_ = Waiting{kind, w[1], now + seconds, now};
    Poll();
    return;
  }
  if (cmd == "sleep") {
    auto w = SplitCommand(line, 3);
    auto s = w.size() == 2 ? ParseSeconds(w[1]) : std::nullopt;
    if (!s) return Fail("sleep: expected sleep SECONDS");
    waiting_ = Waiting{Waiting::Kind::Sleep, "", now + *s, now};
    return;
  }
  if (cmd == "tap") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("tap: expected tap PATH");
    return Tap(w[1]);
  }
  if (cmd == "key") {
    auto w = SplitCommand(line, 3);
    if (w.size() != 2) return Fail("key: expected key [shift+|ctrl+]NAME");
    platform::KeyModifiers modifiers;
    std::string name = w[1];
    for (std::size_t plus; (plus = name.find('+')) != std::string::npos && plus + 1 < name.size();) {
      const std::string modifier = name.substr(0, plus);
      if (modifier == "shift")
        modifiers.shift = true;
      else if (modifier == "ctrl" || modifier == "alt")
        modifiers.command = true;
      else
        return Fail("key: unknown modifier " + modifier);
      name = name.substr(plus + 1);
    }
    const std::optional<int> code = platform::ScancodeNamed(name);
    if (!code) return Fail("key: no key named " + name);
    input_.PressKey(*code, modifiers);
    Ok("key " + w[1]);
    return AwaitFrame();
  }
  if (cmd == "keytext") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("keytext: expected keytext TEXT");
    input_.TypeText(w[1]);
    Ok("keytext " + w[1]);
    return AwaitFrame();
  }
  if (cmd == "clipboard") { return Ok("clipboard = " + OneLine(engine_.device().ClipboardText())); }
  if (cmd == "back") {
    input_.PressBack();
    return Ok("back");
  }
  if (cmd == "type") {
    auto w = SplitCommand(line, 3);
    if (w.size() < 2) return Fail("type: expected type PATH TEXT");
    GameObject* o = Resolve(w[1]);
    if (!o) return Fail("type " + w[1] + ": no such object");
    if (!o->input) return Fail("type " + w[1] + ": not a text field");
    o->input->text = w.size() == 3 ? w[2] : std::string{};
    return Ok("type " + w[1]);
  }
  if (cmd == "network") {
    auto w = SplitCommand(line, 3);
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Fail("network: expected network on|off");
    if (!hooks_.network) return Fail("network: not available");
    hooks_.network(w[1] == "on");
    return Ok("network " + w[1]);
  }
  if (cmd == "deeplink") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("deeplink: expected deeplink URL");
    engine_.device().DeliverDeepLink(w[1]);
    return Ok("deeplink");
  }
  if (cmd == "text") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("text: expected text PATH");
    GameObject* o = Resolve(w[1]);
    if (!o) return Fail("text " + w[1] + ": no such object");
    // A text field's own text widget only styles what is typed.
    if (o->input) return Ok("text " + w[1] + " = " + OneLine(o->input->text));
    if (o->text) return Ok("text " + w[1] + " = " + OneLine(o->text->text));
    return Fail("text " + w[1] + ": no text");
  }
  if (cmd == "picture") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("picture: expected picture PATH");
    GameObject* o = Resolve(w[1]);
    if (!o) return Fail("picture " + w[1] + ": no such object");
    if (!o->image) return Fail("picture " + w[1] + ": no image");
    return Ok("picture " + w[1] + " = " + o->image->picture);
  }
  if (cmd == "scroll") {
    auto w = SplitCommand(line, 5);
    if (w.size() != 4) return Fail("scroll: expected scroll PATH X Y");
    GameObject* o = Resolve(w[1]);
    if (!o) return Fail("scroll " + w[1] + ": no such object");
    if (!o->scroll) return Fail("scroll " + w[1] + ": not a scroll view");
    auto x = ParseSeconds(w[2]), y = ParseSeconds(w[3]);
    if (!x || !y || *x > 1 || *y > 1) return Fail("scroll: X and Y must be numbers from 0 to 1");
    o->scroll->normalizedPosition = {static_cast<float>(*x), static_cast<float>(*y)};
    return Ok("scroll " + w[1]);
  }
  if (cmd == "value") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("value: expected value PATH");
    GameObject* o = Resolve(w[1]);
    if (!o) return Fail("value " + w[1] + ": no such object");
    if (o->slider) return Ok("value " + w[1] + " = " + Fixed(o->slider->value));
    if (o->image) return Ok("value " + w[1] + " = " + Fixed(o->image->fillAmount));
    return Fail("value " + w[1] + ": no slider or fill");
  }
  if (cmd == "rect") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("rect: expected rect PATH");
    GameObject* o = Resolve(w[1]);
    if (!o) return Fail("rect " + w[1] + ": no such object");
    const platform::RectF r = platform::LaidOutRect(*o);
    return Ok("rect " + w[1] + " = " + Fixed(r.x) + " " + Fixed(r.y) + " " + Fixed(r.w) + " " + Fixed(r.h));
  }
  if (cmd == "dump") {
    out_ << "scene " << engine_.ActiveSceneName() << "\n";
    std::size_t n = 0;
    for (auto& root : engine_.SurvivingRoots())
      if (!root->Destroyed()) Dump(*root, 1, out_), ++n;
    for (auto& root : engine_.SceneRoots())
      if (!root->Destroyed()) Dump(*root, 1, out_), ++n;
    return Ok("dump " + std::to_string(n) + " roots");
  }
  if (cmd == "pref") {
    auto w = SplitCommand(line, 3);
    if (w.size() != 2) return Fail("pref: expected pref KEY");
    const platform::PreferenceStore& prefs = engine_.preferences();
    const std::string& key = w[1];
    if (!prefs.HasKey(key)) return Ok("pref " + key + " = (absent)");
    // The token is a credential: its presence is told, never its value.
    if (key == names::pref::Token) return Ok("pref " + key + " = (hidden)");
    if (std::string s = prefs.GetString(key); !s.empty()) return Ok("pref " + key + " = " + OneLine(s));
    if (int i = prefs.GetInt(key); i != 0) return Ok("pref " + key + " = " + std::to_string(i));
    if (float f = prefs.GetFloat(key); f != 0) {
      std::ostringstream s;
      s << f;
      return Ok("pref " + key + " = " + s.str());
    }
    return Ok("pref " + key + " = 0");
  }
  if (cmd == "set-pref") {
    auto w = SplitCommand(line, 4);
    if (w.size() != 4) return Fail("set-pref: expected set-pref KEY int|float|text VALUE");
    platform::PreferenceStore& prefs = engine_.preferences();
    if (w[2] == "int") {
      int v = 0;
      auto [end, ec] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), v);
      if (ec != std::errc{} || end != w[3].data() + w[3].size()) return Fail("set-pref: not an integer: " + w[3]);
      prefs.SetInt(w[1], v);
    } else if (w[2] == "float") {
      float v = 0;
      auto [end, ec] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), v);
      if (ec != std::errc{} || end != w[3].data() + w[3].size() || !std::isfinite(v))
        return Fail("set-pref: not a number: " + w[3]);
      prefs.SetFloat(w[1], v);
    } else if (w[2] == "text") {
      prefs.SetString(w[1], w[3]);
    } else {
      return Fail("set-pref: type must be int, float or text");
    }
    return Ok("set-pref " + w[1]);
  }
  if (cmd == "screenshot") {
    auto w = SplitCommand(line, 2);
    if (w.size() != 2) return Fail("screenshot: expected screenshot FILE");
    if (!hooks_.screenshot) return Fail("screenshot: needs the window");
    if (!hooks_.screenshot(w[1])) return Fail("screenshot " + w[1] + ": not written");
    return Ok("screenshot " + w[1]);
  }
  if (cmd == "frames") {
    // Frames run and frames drawn so far (a window draws only frames that changed), and the
    // main thread's CPU time so far, which the frames spend.
    const std::string drawn = hooks_.framesDrawn ? std::to_string(hooks_.framesDrawn()) : "none";
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    const long long cpuUs = static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
    return Ok("frames run " + std::to_string(engine_.time().frameCount) + " drawn " + drawn + " main-cpu-us " +
              std::to_string(cpuUs));
  }
  if (cmd == "quit") {
    Ok("quit");
    quit_ = true;
    finished_ = true;
    return;
  }
  Fail("unknown command: " + cmd);
}

// Prints the object and then its children, two spaces deeper per level, with roots at depth 1. The
// inactive mark shows the object's own flag, so a child of an inactive parent can appear without
// it.
void AutomationDriver::Dump(const GameObject& o, int depth, std::ostream& out) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name() << (o.activeSelf() ? "" : " [inactive]");
  if (o.text) out << " text=\"" << OneLine(o.text->text) << "\"";
  if (o.input) out << " input=\"" << OneLine(o.input->text) << "\"";
  if (o.button) out << " [button]";
  if (o.image && !o.image->picture.empty()) out << " image=" << o.image->picture;
  out << "\n";
  for (auto& child : o.children())
    if (!child->Destroyed()) Dump(*child, depth + 1, out);
}

}  // namespace wr::app
