/*
 * Carries a component's show state, delayed calls and timed sequences. StartSequence stores a
 * sequence and runs it to its first wait; Step resumes it, logs a failure and has Arm record the
 * next wait, which Ready later tests against the frame time. The running and retired flags let a
 * sequence stop itself, or start others, while it is still executing.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace wr::platform {

// Needs an attached object with an engine; Invoke and StartSequence check both before they rely on
// it.
Engine& Component::engine() const { return *object_->engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (!object_ || !object_->engine() || !object_->ActiveInHierarchy()) return;
  if (enabled && !shown_) {
    // The flag changes before the hook runs, so a SetEnabled call made inside the hook sees the
    // new state.
    shown_ = true;
    OnShow();
  } else if (!enabled && shown_) {
    shown_ = false;
    OnHide();
  }
}

void Component::Invoke(std::string name, double seconds, std::function<void()> operation) {
  if (destroyed_ || !object_ || !object_->engine()) return;
  Engine& e = engine();
  calls_.push_back({std::move(name), e.time().time + seconds, e.NextOrder(), std::move(operation)});
}

bool Component::IsInvoking(std::string_view name) const {
  for (auto& c : calls_)
    if (c.name == name) return true;
  return false;
}

void Component::StartSequence(Sequence sequence) {
  if (destroyed_ || !sequence.Valid() || !object_ || !object_->engine()) return;
  if (!object_->ActiveInHierarchy()) {
    Log::Warn("sequence not started: object " + object_->name() + " is not active");
    return;
  }
  sequences_.push_back({std::move(sequence), {}, 0, 0});
  // The reference stays valid if the sequence starts another one while it runs, since list
  // elements do not move; a vector could reallocate under it.
  Step(sequences_.back());
  PurgeFinishedSequences();
}

void Component::StopAllSequences() {
  // A sequence that is running right now (it hid or destroyed its own object) keeps its
  // frame until it suspends; the others end at once.
  for (auto it = sequences_.begin(); it != sequences_.end();) {
    if (it->running) {
      it->retired = true;
      ++it;
    } else {
      it = sequences_.erase(it);
    }
  }
}

void Component::Arm(RunningSequence& running) {
  Engine& e = engine();
  running.wait = running.sequence.handle().promise().request;
  // The request is cleared once taken, so an old wait cannot be mistaken for a new one at the next
  // suspension.
  running.sequence.handle().promise().request = {};
  running.frame = e.time().frameCount;
  switch (running.wait.kind) {
    // At game time 10.0, a wait of 0.5 seconds is due at 10.5.
    case WaitKind::GameSeconds: running.deadline = e.time().time + running.wait.seconds; break;
    case WaitKind::RealSeconds: running.deadline = e.time().realTime + running.wait.seconds; break;
    default: running.deadline = 0; break;
  }
}

bool Component::Ready(const RunningSequence& running) const {
  const FrameTime& t = object_->engine()->time();
  if (running.retired || running.running) return false;
  if (t.frameCount <= running.frame) return false;  // never twice in the frame it waited in
  switch (running.wait.kind) {
    case WaitKind::GameSeconds: return t.time >= running.deadline;
    case WaitKind::RealSeconds: return t.realTime >= running.deadline;
    // A scene wait that carries no load counts as finished.
    case WaitKind::SceneLoaded: return !running.wait.load || running.wait.load->isDone;
    default: return true;
  }
}

void Component::Step(RunningSequence& running) {
  running.running = true;
  running.sequence.handle().resume();
  running.running = false;
  auto& promise = running.sequence.handle().promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) { Log::Error(std::string("sequence failed: ") + e.what()); } catch (...) {
      Log::Error("sequence failed");
    }
    // A failed sequence is retired, so it is never resumed and the next purge removes it.
    running.retired = true;
  }
  if (!running.retired && !running.sequence.Done() && object_->engine()) Arm(running);
}

void Component::PurgeFinishedSequences() {
  // A nested StartSequence purges while the outer sequence is still executing, so running entries
  // must be left alone.
  sequences_.remove_if([](const RunningSequence& r) { return !r.running && (r.retired || r.sequence.Done()); });
}

}  // namespace wr::platform
