#pragma once
#include <string>
#include <vector>

namespace wr::platform {

// Sound output: each player (a named source) plays one clip at a time, a new clip
// replacing the one playing; all output can be paused and resumed (the sound switch).
class Audio {
public:
  virtual ~Audio() = default;
  virtual void Play(const std::string& player, const std::string& clip) = 0;
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;
  virtual bool Paused() const = 0;
};

// Headless output: keeps the switch state, plays nothing.
class SilentAudio : public Audio {
public:
  void Play(const std::string&, const std::string&) override {}
  void PauseAll() override { paused_ = true; }
  void ResumeAll() override { paused_ = false; }
  bool Paused() const override { return paused_; }

private:
  bool paused_ = false;
};

// Test double: records every clip asked for while not paused.
class RecordingAudio final : public SilentAudio {
public:
  struct Played {
    std::string player, clip;
  };
  void Play(const std::string& player, const std::string& clip) override {
    if (!Paused()) played.push_back({player, clip});
  }
  std::vector<Played> played;
};

}  // namespace wr::platform
