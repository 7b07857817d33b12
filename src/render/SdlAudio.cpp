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
}

// Nothing plays while the clips are freed.
SdlAudio::~SdlAudio() {
  if (device_) Mix_HaltChannel(-1);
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
  Mix_HaltChannel(it->second);
  Mix_PlayChannel(it->second, chunk, 0);
}

void SdlAudio::PauseAll() {
  paused_ = true;
  if (device_) Mix_Pause(-1);
}

void SdlAudio::ResumeAll() {
  paused_ = false;
  if (device_) Mix_Resume(-1);
}

}  // namespace wr::render
