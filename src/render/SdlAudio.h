#pragma once
// Sound through SDL2_mixer: one mixer channel per audio player, so a new clip on a
// player replaces the one it is playing; clips are assets sounds/<clip>.wav, loaded once.
// Without a sound device it says so once in the log, keeps the switch state and plays
// nothing.

#include <map>
#include <string>

#include "platform/Audio.h"
#include "render/SdlHandles.h"

namespace wr::render {

class SdlAudio final : public platform::Audio {
public:
  explicit SdlAudio(std::string soundsDir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Play(const std::string& player, const std::string& clip) override;
  void PauseAll() override;
  void ResumeAll() override;
  bool Paused() const override { return paused_; }

  bool deviceOpen() const { return static_cast<bool>(device_); }
  // The channel a player plays on (tests); -1 before its first clip.
  int ChannelOf(const std::string& player) const;

private:
  Mix_Chunk* Clip(const std::string& clip);

  std::string soundsDir_;
  LibrarySession device_;  // the audio subsystem and the mixer, closed after the clips
  bool paused_ = false;
  std::map<std::string, int> channels_;
  std::map<std::string, ChunkPtr> clips_;  // null when it cannot be loaded
};

}  // namespace wr::render
