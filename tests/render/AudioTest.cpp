#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "RenderScene.h"
#include "render/SdlAudio.h"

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

}  // namespace
}  // namespace wr::render::testing
