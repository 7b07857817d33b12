#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <string>
#include <string_view>

#include "platform/Sequence.h"

namespace wr::platform {

class Engine;
class GameObject;

// Behaviour attached to a scene object. Override the hooks you need; the engine calls
// them in a fixed order (see Engine::Tick).
class Component {
public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  bool Alive() const { return !destroyed_; }
  // A disabled component keeps its state but gets no show, first-show or frame hooks.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Runs `operation` after `seconds` of game time. Each call is independent: a later one
  // neither cancels nor postpones an earlier one. Calls die with the component.
  void Invoke(std::string name, double seconds, std::function<void()> operation);
  bool IsInvoking(std::string_view name) const;
  // Starts a timed sequence at once (up to its first wait). It ends when the object is
  // hidden or destroyed.
  void StartSequence(Sequence sequence);
  void StopAllSequences();
  std::size_t RunningSequences() const { return sequences_.size(); }

  // Order among after-frame hooks: lower runs first (HTTP answers, then the match
  // dispatcher, then the watchdog).
  virtual int AfterFrameOrder() const { return 0; }

protected:
  Component() = default;

  virtual void OnCreate() {}     // the object became active for the first time
  virtual void OnFirstShow() {}  // before the first every-frame hook
  virtual void OnShow() {}       // the object became active in the hierarchy
  virtual void OnHide() {}       // the object stopped being active in the hierarchy
  // Every frame while active. Overriding it keeps the frame loop running at least every
  // Engine::kFrameHookInterval while the component is shown, unless the component says
  // when its hook has work (SecondsUntilFrameWork).
  virtual void OnFrame() { hasFrameHook_ = false; }
  // Real seconds until this component's frame hooks have work of their own: 0 (the default)
  // while it changes something as time passes; a time for one that changes things at
  // known moments (a clock); kNoFrameWork when only input (which wakes the frame loop by
  // itself) or the work of another hook gives it any. The loop sleeps until the earliest.
  static constexpr double kNoFrameWork = std::numeric_limits<double>::infinity();
  virtual double SecondsUntilFrameWork() const { return 0; }
  // Every frame while active, after all other work. Like a frame hook it keeps the loop
  // running while it has work (SecondsUntilFrameWork).
  virtual void OnAfterFrame() { hasAfterFrameHook_ = false; }
  virtual void OnDestroy() {}  // the object is being destroyed
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

private:
  friend class Engine;
  friend class GameObject;

  struct DelayedCall {
    std::string name;
    double due;
    std::uint64_t order;
    std::function<void()> operation;
  };
  struct RunningSequence {
    Sequence sequence;
    WaitRequest wait;
    double deadline = 0;
    std::uint64_t frame = 0;
    bool running = false;  // being resumed right now
    bool retired = false;  // stopped; released once it is no longer running
  };

  void Arm(RunningSequence& running);
  bool Ready(const RunningSequence& running) const;
  void Step(RunningSequence& running);
  void PurgeFinishedSequences();

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool shown_ = false;
  bool destroyed_ = false;
  bool hasFrameHook_ = true;       // until the base OnFrame runs: this class did not override it
  bool hasAfterFrameHook_ = true;  // the same for OnAfterFrame
  std::list<DelayedCall> calls_;
  std::list<RunningSequence> sequences_;
};

}  // namespace wr::platform
