#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RenderScene.h"
#include "platform/Log.h"
#include "render/SdlAudio.h"
#include "support/TempDir.h"

namespace wr::render::testing {
namespace {

TEST(SdlAudio, OneChannelPerPlayerAndTheSoundSwitch) {
  SdlAudio audio(AssetsDir() + "/sounds");
  if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy driver";
  audio.Play("Button", "tap");
  audio.Play("Board", "win");
  audio.Play("Button", "submit");
  const int button = audio.ChannelOf("Button"), board = audio.ChannelOf("Board");
  EXPECT_NE(button, board);
  EXPECT_GE(button, 0);
  EXPECT_EQ(Mix_Playing(board), 1);  // 0.6 s long, just started

  // SDL_mixer marks a paused channel with the tick count of the pause, so a pause within
  // the first millisecond after the sound started up would leave no mark.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  audio.PauseAll();
  EXPECT_TRUE(audio.Paused());
  EXPECT_EQ(Mix_Paused(board), 1);
  Mix_HaltChannel(button);
  audio.Play("Button", "win");  // the switch is off: nothing starts
  EXPECT_EQ(Mix_Playing(button), 0);
  audio.ResumeAll();
  EXPECT_EQ(Mix_Paused(board), 0);
  audio.Play("Button", "win");
  EXPECT_EQ(Mix_Playing(button), 1);
  // A name that could leave the sounds folder is not loaded.
  audio.Play("Evil", "../../etc/passwd");
  EXPECT_EQ(Mix_Playing(audio.ChannelOf("Evil")), 0);
}

// The device plays only while a clip does: paused before the first, after the last ends,
// and while the game is paused; a clip that replaces another keeps it going.
TEST(SdlAudio, TheDevicePlaysOnlyWhileAClipDoes) {
  SdlAudio audio(AssetsDir() + "/sounds");
  if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy driver";
  EXPECT_FALSE(audio.devicePlaying()) << "silent before the first clip";
  auto silentWithin = [&](Uint32 ms) {
    for (const Uint32 end = SDL_GetTicks() + ms; audio.devicePlaying() && SDL_GetTicks() < end;) SDL_Delay(5);
    return !audio.devicePlaying();
  };
  audio.Play("Button", "click");
  EXPECT_TRUE(audio.devicePlaying());
  EXPECT_TRUE(silentWithin(2000)) << "30 ms of clip, then paused";

  audio.Play("Board", "lose");
  audio.Play("Board", "win");  // replaces the loss, still sounding
  audio.Play("Button", "click");
  EXPECT_TRUE(audio.devicePlaying());
  audio.PauseAll();
  EXPECT_FALSE(audio.devicePlaying()) << "the game paused";
  audio.ResumeAll();
  EXPECT_TRUE(audio.devicePlaying()) << "the win is still to be heard";
  EXPECT_TRUE(silentWithin(3000));
}

// Without a sound device the terminal gets one line of ours and nothing of the sound
// libraries' (ALSA lists a dozen lines of its configuration when no card is present).
TEST(SdlAudio, NoDeviceSaysOneLineAndNothingElse) {
  wr::testing::TempDir dir("wr-audio");
  const std::string errors = (dir.path() / "stderr.txt").string();
  const std::string driverBefore = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  for (const char* driver : {"alsa", "no-such-driver"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    platform::Log::Capture log;
    // The test's standard error goes to a file while the sound starts.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);
    bool opened = false;
    {
      SdlAudio audio(AssetsDir() + "/sounds");
      opened = audio.deviceOpen();
      audio.Play("Button", "tap");
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    if (opened) continue;  // this machine has a device for that driver
    std::stringstream spilled;
    spilled << std::ifstream(errors).rdbuf();
    std::string text = spilled.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("no sound device: playing silent"), std::string::npos) << text;
    int warnings = 0;
    for (const auto& e : log.Entries()) warnings += e.level != platform::Log::Level::Debug;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.Contains("no sound device: playing silent"));
  }
  setenv("SDL_AUDIODRIVER", driverBefore.c_str(), 1);
}

}  // namespace
}  // namespace wr::render::testing
