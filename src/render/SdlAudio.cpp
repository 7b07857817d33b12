#include "render/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Log.h"
#include "render/Painter.h"

namespace wr::render {

namespace {

// While the sound device is probed, standard error goes to /dev/null: the sound
// libraries (ALSA, PulseAudio, PipeWire) print their own complaints there when no device
// answers, and the log says it once in its own words. Only the main thread runs then.
class QuietStandardError {
public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
  int saved_ = -1;
};

// The one SdlAudio with a device, for SDL_mixer's channel callback.
SdlAudio* gAudio = nullptr;

// SDL_mixer keeps the device it opened to itself: the only one open and not stopped.
SDL_AudioDeviceID OpenDevice() {
  constexpr SDL_AudioDeviceID kIdsToTry = 32;
  for (SDL_AudioDeviceID id = 1; id <= kIdsToTry; ++id)
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  return 0;
}

}  // namespace

SdlAudio::SdlAudio(std::string soundsDir) : soundsDir_(std::move(soundsDir)) {
  std::string failure;
  {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      failure = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!failure.empty()) {
    platform::Log::Warn("no sound device: playing silent");
    platform::Log::Debug("sound: " + failure);
    return;
  }
  device_ = LibrarySession([] {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  Mix_AllocateChannels(8);
  deviceId_ = OpenDevice();
  if (deviceId_ != 0) {
    gAudio = this;
    Mix_ChannelFinished(&SdlAudio::ChannelDone);
    SDL_PauseAudioDevice(deviceId_, 1);  // silent until the first clip
  }
}

// Nothing plays while the clips are freed.
SdlAudio::~SdlAudio() {
  if (!device_) return;
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  if (gAudio == this) gAudio = nullptr;
}

void SdlAudio::ChannelDone(int) {
  SdlAudio* audio = gAudio;
  if (!audio || audio->sounding_ == 0) return;
  if (--audio->sounding_ == 0) SDL_PauseAudioDevice(audio->deviceId_, 1);
}

bool SdlAudio::devicePlaying() const {
  return deviceId_ != 0 && SDL_GetAudioDeviceStatus(deviceId_) == SDL_AUDIO_PLAYING;
}

int SdlAudio::ChannelOf(const std::string& player) const {
  auto it = channels_.find(player);
  return it == channels_.end() ? -1 : it->second;
}

Mix_Chunk* SdlAudio::Clip(const std::string& clip) {
  auto it = clips_.find(clip);
  if (it != clips_.end()) return it->second.get();
  ChunkPtr chunk;
  if (IsSafePictureId(clip)) {  // the same rule keeps a clip name inside the sounds folder
    const std::string path = soundsDir_ + "/" + clip + ".wav";
    chunk.reset(Mix_LoadWAV(path.c_str()));
    if (!chunk) platform::Log::Warn("cannot load the clip " + path + ": " + Mix_GetError());
  }
  return (clips_[clip] = std::move(chunk)).get();
}

void SdlAudio::Play(const std::string& player, const std::string& clip) {
  if (paused_) return;
  auto it = channels_.find(player);
  if (it == channels_.end()) {
    const int channel = static_cast<int>(channels_.size());
    it = channels_.emplace(player, channel).first;
    if (device_ && channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 8);
  }
  if (!device_) return;
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  Mix_HaltChannel(it->second);  // the channel's clip ends: its callback counts it out
  if (deviceId_ == 0) {
    Mix_PlayChannel(it->second, chunk, 0);
    return;
  }
  // Counted and started with the device locked, so that a clip ending on the sound thread
  // cannot pause the device between the two.
  SDL_LockAudioDevice(deviceId_);
  if (Mix_PlayChannel(it->second, chunk, 0) >= 0 && sounding_++ == 0 && !paused_) SDL_PauseAudioDevice(deviceId_, 0);
  SDL_UnlockAudioDevice(deviceId_);
}

void SdlAudio::PauseAll() {
  paused_ = true;
  if (!device_) return;
  Mix_Pause(-1);
  if (deviceId_ != 0) SDL_PauseAudioDevice(deviceId_, 1);
}

void SdlAudio::ResumeAll() {
  paused_ = false;
  if (!device_) return;
  Mix_Resume(-1);
  if (deviceId_ == 0) return;
  SDL_LockAudioDevice(deviceId_);
  if (sounding_ > 0) SDL_PauseAudioDevice(deviceId_, 0);
  SDL_UnlockAudioDevice(deviceId_);
}

}  // namespace wr::render
