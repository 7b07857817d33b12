#pragma once
// Sound through SDL2_mixer: one mixer channel per audio player, so a new clip on a
// player replaces the one it is playing; clips are assets sounds/<clip>.wav, loaded once.
// The device is paused while no clip plays (the mixer is not asked for silence), and goes
// on with the next clip. Without a sound device it says so once in the log, keeps the
// switch state and plays nothing.

#include <SDL.h>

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
  // True while the device plays (false: paused, or none).
  bool devicePlaying() const;
  // The channel a player plays on (tests); -1 before its first clip.
  int ChannelOf(const std::string& player) const;

private:
  Mix_Chunk* Clip(const std::string& clip);
  // Called by SDL_mixer when a channel ends, on the sound thread or in a halt, with the
  // device locked.
  static void ChannelDone(int channel);

  std::string soundsDir_;
  LibrarySession device_;  // the audio subsystem and the mixer, closed after the clips
  SDL_AudioDeviceID deviceId_ = 0;
  int sounding_ = 0;  // channels playing a clip; changed with the device locked
  bool paused_ = false;
  std::map<std::string, int> channels_;
  std::map<std::string, ChunkPtr> clips_;  // null when it cannot be loaded
};

}  // namespace wr::render
