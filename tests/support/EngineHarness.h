#pragma once
// An engine on a virtual clock with every service's test double, stepped exactly.

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/MemoryPreferenceStore.h"

namespace wr::testing {

class EngineHarness {
public:
  EngineHarness();

  platform::Engine& engine() { return *engine_; }
  platform::VirtualClock& clock() { return *clock_; }
  platform::MemoryPreferenceStore& prefs() { return *prefs_; }
  platform::RecordingAudio& audio() { return *audio_; }
  platform::LatchedInput& input() { return *input_; }
  platform::FakeDeviceBridge& device() { return *device_; }
  platform::ScriptedRandom& random() { return *random_; }

  // Advances the clock by dt and runs one frame.
  void Frame(double dt = 1.0 / 60);
  // Runs frames of dt until `seconds` have passed.
  void RunFor(double seconds, double dt = 1.0 / 60);
  // Loads a registered scene, running frames until it is active (at most ten).
  void LoadScene(const std::string& name);
  // Registers a scene with no objects under `name` and loads it.
  void LoadEmptyScene(const std::string& name);

private:
  platform::VirtualClock* clock_;
  platform::MemoryPreferenceStore* prefs_;
  platform::RecordingAudio* audio_;
  platform::LatchedInput* input_;
  platform::FakeDeviceBridge* device_;
  platform::ScriptedRandom* random_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace wr::testing
