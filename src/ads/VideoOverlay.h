#pragma once
// The desktop stand-in of a network's video player: a full-window overlay with the
// network's name, a countdown, a progress bar and a close button, drawn above every
// scene. While it plays, game time stands still, as the game is paused behind an ad on
// the phone; the countdown runs on real time. Watching to the end earns the reward;
// closing earlier forfeits it.
//
// The scene sets (all optional): Network (text), Countdown (text: seconds left),
// RtlText_Status (text), Progress (image with a fill).

#include <chrono>
#include <functional>
#include <string>

#include "ads/AdSettings.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::ads {

class VideoOverlay final : public platform::Component {
public:
  struct Playback {
    std::string network;
    std::chrono::milliseconds length{10000};
    // Fill: the viewer closes it. Rewarded: it closes itself just after the reward.
    // ClosedEarly: it closes itself before the reward.
    AdOutcome outcome = AdOutcome::Fill;
    std::function<void()> onOpened;
    std::function<void()> onRewarded;
    std::function<void(bool rewarded)> onClosed;
  };

  platform::GameObject* Network = nullptr;
  platform::GameObject* Countdown = nullptr;
  platform::GameObject* RtlText_Status = nullptr;
  platform::GameObject* Progress = nullptr;

  // Shows the overlay and starts the countdown; false when a video is already playing.
  bool Play(Playback playback);
  // The close button: ends the video now.
  void Close();
  bool Playing() const { return playing_; }
  bool Rewarded() const { return rewarded_; }
  double SecondsLeft() const;

  static constexpr double kEarlyCloseFraction = 0.3;  // of the video, for ClosedEarly
  static constexpr double kCloseAfterReward = 0.5;    // seconds, for Rewarded
  static constexpr std::chrono::milliseconds kShortest{100};

protected:
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  void Refresh();
  void Finish();
  double LengthSeconds() const { return std::chrono::duration<double>(playback_.length).count(); }

  Playback playback_;
  bool playing_ = false;
  bool rewarded_ = false;
  double elapsed_ = 0;
  double savedTimeScale_ = 1;
};

}  // namespace wr::ads
