#include "ads/VideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace wr::ads {

namespace {

void SetText(platform::GameObject* o, const std::string& text) {
  if (o && o->text) o->text->text = text;
}

}  // namespace

bool VideoOverlay::Play(Playback playback) {
  if (playing_) return false;
  playback_ = std::move(playback);
  playback_.length = std::max(playback_.length, kShortest);
  playing_ = true;
  rewarded_ = false;
  elapsed_ = 0;
  platform::Engine& e = engine();
  savedTimeScale_ = e.time().timeScale;
  e.SetTimeScale(0);
  SetText(Network, playback_.network);
  Refresh();
  gameObject().SetActive(true);
  platform::Log::Chatter(playback_.network + " video opened");
  if (playback_.onOpened) playback_.onOpened();
  return true;
}

double VideoOverlay::SecondsLeft() const { return std::max(0.0, LengthSeconds() - elapsed_); }

void VideoOverlay::Close() {
  if (playing_) Finish();
}

void VideoOverlay::OnFrame() {
  if (!playing_) return;
  elapsed_ += engine().time().unscaledDeltaTime;
  const double length = LengthSeconds();
  if (!rewarded_ && playback_.outcome == AdOutcome::ClosedEarly && elapsed_ >= length * kEarlyCloseFraction) {
    Finish();
    return;
  }
  if (!rewarded_ && elapsed_ >= length) {
    rewarded_ = true;
    Refresh();
    platform::Log::Chatter(playback_.network + " video watched to the reward");
    if (playback_.onRewarded) playback_.onRewarded();
    if (!playing_) return;  // the reward's handler closed it
  }
  if (rewarded_ && playback_.outcome == AdOutcome::Rewarded && elapsed_ >= length + kCloseAfterReward) {
    Finish();
    return;
  }
  Refresh();
}

// Work while a video plays.
double VideoOverlay::SecondsUntilFrameWork() const { return playing_ ? 0 : kNoFrameWork; }

void VideoOverlay::Refresh() {
  SetText(Countdown, std::to_string(static_cast<int>(std::ceil(SecondsLeft()))));
  SetText(RtlText_Status, rewarded_ ? "جایزه‌ات رسید" : "تا پایان ویدیو صبر کن تا جایزه بگیری");
  if (Progress && Progress->image)
    Progress->image->fillAmount = static_cast<float>(std::clamp(elapsed_ / LengthSeconds(), 0.0, 1.0));
}

void VideoOverlay::Finish() {
  playing_ = false;
  gameObject().SetActive(false);
  engine().SetTimeScale(savedTimeScale_);
  platform::Log::Chatter(playback_.network + (rewarded_ ? " video closed after the reward" : " video closed early"));
  auto onClosed = std::move(playback_.onClosed);
  playback_ = {};
  if (onClosed) onClosed(rewarded_);
}

}  // namespace wr::ads
