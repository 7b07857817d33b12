#pragma once
// What the match header and the extended header share: both players' names and avatars,
// the match clock against the server's clock with the two edges it tells the board
// about, and one mini row per scored row for each player.
//
// The scene sets the text and avatar objects, TimeMask (the draining bar), Min and Sec
// (the parts of the time left), Time (the time shown: minutes, a colon and two digits of
// seconds), ClockBack (behind the time, coloured in the last seconds), OwnList and
// RivalList (containers of mini rows) and IndicatorElement (the fill of one mini row, an
// object with an IndicatorElement).

#include <chrono>
#include <string>
#include <vector>

#include "match/MatchSeams.h"
#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace wr::match {
class SocketHandler;
}
namespace wr::net {
class userInfo;
}

namespace wr::board {

class GameHandler;

class MatchHeaderBase : public platform::Component, public match::MatchHeaderView {
public:
  // Hints stop with this much time left, and submits with less than the second.
  static constexpr double kHintEdgeSeconds = 3.0;
  static constexpr double kSubmitEdgeSeconds = 0.5;
  // From this much time left the clock turns urgent: its colours change, and it pulses
  // and ticks each second.
  static constexpr double kUrgentSeconds = 10.0;
  static constexpr double kPulseSeconds = 0.3;

  platform::GameObject* OwnPlayerName = nullptr;
  platform::GameObject* OwnPlayerAvatar = nullptr;
  platform::GameObject* RivalPlayerName = nullptr;
  platform::GameObject* RivalPlayerAvatar = nullptr;
  match::SocketHandler* Socket = nullptr;
  net::userInfo* userInfo = nullptr;
  platform::ObjectTemplate IndicatorElement;
  platform::GameObject* OwnList = nullptr;
  platform::GameObject* RivalList = nullptr;
  platform::WallTime MatchStart{};
  bool flag = false;  // the clock runs
  platform::GameObject* TimeMask = nullptr;
  int matchDur = 0;
  std::chrono::duration<double> endtimespan{0};  // time left, recomputed every frame
  platform::GameObject* Min = nullptr;
  platform::GameObject* Sec = nullptr;
  platform::GameObject* Time = nullptr;
  platform::GameObject* ClockBack = nullptr;
  std::string TickClip = "tick";  // each urgent second; empty for a silent clock
  std::string AudioSource = "Header";

  // When the match clock runs out, in server time.
  platform::WallTime matchEnd() const override { return matchEnd_; }
  void SetMatchEnd(platform::WallTime end) { matchEnd_ = end; }

  // Mini rows.
  void SetOwnRow(const std::vector<int>& codes) override;
  void SetRivalRow(const std::vector<int>& codes) override;
  void SetOwnMatrixRows() override;
  void setRivalMatrixRows() override;

protected:
  // Whether this header shows mini rows in the active scene.
  virtual bool ShowsRows() const { return true; }
  // After a row was added or the rows rebuilt: `count` rows now in that player's list.
  virtual void RowsChanged(bool own, int count) {
    (void)own;
    (void)count;
  }
  // The fill of the header from the profile and the match state.
  virtual void Setup() = 0;
  // Every frame once the time left is below zero.
  virtual void Expired() {}

  void OnFrame() override;
  double SecondsUntilFrameWork() const override;
  // Takes the match link and the profile; true when both are there.
  bool TakeLinkAndProfile();
  // MatchStart from the match state, and matchEnd and matchDur from the league's duration.
  void StartClock(bool leaguesOnly);
  // Both players' names and neutral avatars (the rival's only when `rival`).
  void ShowPlayers(bool rival);
  // The server's present, with the offset read when the clock started.
  platform::WallTime ServerNow() const;
  // The match state holds this match's start (its record has come).
  bool StartKnown() const;

private:
  void ShowWaiting();
  void Tick();
  void ShowTime(long long wholeSeconds);
  void ShowUrgency(bool urgent);
  void AddRow(platform::GameObject* list, const std::vector<int>& codes);
  void Rebuild(platform::GameObject* list, bool own);

  GameHandler* board_ = nullptr;
  platform::WallTime matchEnd_{};
  platform::WallTime startSeen_{};  // the match state's start time the clock was set from
  float clockOffset_ = 0;           // the server's clock less the device's, in seconds
  bool urgent_ = false;
  long long shownSeconds_ = -1;
  // The clock's colours before it turned urgent.
  platform::Color calmBack_ = platform::Color::Clear, calmText_ = platform::Color::Text,
                  calmMask_ = platform::Color::Primary;
};

}  // namespace wr::board
