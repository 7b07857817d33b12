/*
 * Wires test doubles into an engine and steps it frame by frame. The engine takes ownership of the
 * doubles, while the harness keeps raw pointers through which tests steer them. RunFor and
 * LoadScene both go through Frame.
 */
#include "support/EngineHarness.h"

#include <vector>

namespace wr::testing {

EngineHarness::EngineHarness() {
  platform::Services s;
  auto clock = std::make_unique<platform::VirtualClock>();
  auto prefs = std::make_unique<platform::MemoryPreferenceStore>();
  auto audio = std::make_unique<platform::RecordingAudio>();
  auto input = std::make_unique<platform::LatchedInput>();
  auto device = std::make_unique<platform::FakeDeviceBridge>();
  auto random = std::make_unique<platform::ScriptedRandom>();
  // Taken before the moves below, which leave the local owners null.
  clock_ = clock.get();
  prefs_ = prefs.get();
  audio_ = audio.get();
  input_ = input.get();
  device_ = device.get();
  random_ = random.get();
  s.clock = std::move(clock);
  s.preferences = std::move(prefs);
  s.audio = std::move(audio);
  s.input = std::move(input);
  s.device = std::move(device);
  s.random = std::move(random);
  engine_ = std::make_unique<platform::Engine>(std::move(s));
}

void EngineHarness::Frame(double dt) {
  // The clock moves first, so the tick already sees the new time.
  clock_->Advance(dt);
  engine_->Tick();
}

void EngineHarness::RunFor(double seconds, double dt) {
  // Whole frames, with a tolerance so that 1.0 / (1/60) runs exactly 60 frames.
  const long frames = static_cast<long>(seconds / dt + 1e-6);
  // A remainder shorter than dt is dropped: 0.25 s at dt 0.1 runs two frames.
  for (long i = 0; i < frames; ++i) Frame(dt);
}

void EngineHarness::LoadScene(const std::string& name) {
  auto load = engine_->LoadSceneAsync(name);
  // Gives up silently after ten frames, so the scene may still be loading on return.
  for (int i = 0; i < 10 && !load->isDone; ++i) Frame();
}

void EngineHarness::LoadEmptyScene(const std::string& name) {
  engine_->RegisterScene(name, [](platform::Engine&, std::vector<std::unique_ptr<platform::GameObject>>&) {});
  LoadScene(name);
}

}  // namespace wr::testing
