#include "board/MatchHeaderBase.h"

#include <algorithm>
#include <cmath>

#include "names/Names.h"

#include "avatars/Avatar.h"
#include "board/GameHandler.h"
#include "board/IndicatorElement.h"
#include "board/Ui.h"
#include "match/ServerClock.h"
#include "match/SocketHandler.h"
#include "net/userInfo.h"
#include "platform/Layout.h"

namespace wr::board {

namespace {

constexpr float kMiniRowGap = 2;

// Children marked destroyed are not counted, so a list just cleared counts from zero and its next
// row lands at the top. A null list counts as empty.
int LiveChildren(const platform::GameObject* list) {
  int n = 0;
  if (list)
    for (auto& child : list->children())
      if (!child->Destroyed()) ++n;
  return n;
}

void ShowAvatar(platform::GameObject* o, int id) {
  if (auto* avatar = o ? o->GetComponent<avatars::Avatar>() : nullptr) avatar->SetAvatar(id);
}

}  // namespace

bool MatchHeaderBase::TakeLinkAndProfile() {
  Socket = engine().FindComponent<match::SocketHandler>(names::object::socket);
  userInfo = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  return Socket && userInfo;
}

platform::WallTime MatchHeaderBase::ServerNow() const { return platform::AddSeconds(engine().Now(), clockOffset_); }

void MatchHeaderBase::ShowPlayers(bool rival) {
  SetText(OwnPlayerName, userInfo->Displayname);
  ShowAvatar(OwnPlayerAvatar, userInfo->Avatar);
  if (!rival) return;
  // The rival is copied out of the match state, so the text and avatar are set after WithState has
  // returned.
  const match::OtherPlayerInfo other = Socket->WithState([](const match::MatchState& s) { return s.OtherPlayer; });
  SetText(RivalPlayerName, other.Displayname);
  ShowAvatar(RivalPlayerAvatar, other.Avatar);
}

void MatchHeaderBase::StartClock(bool leaguesOnly) {
  // Read once: the clock asks for the server's time several times a frame, and the offset
  // is measured only at start-up.
  clockOffset_ = engine().preferences().GetFloat(names::pref::ClockOffset);
  int league = 0;
  Socket->WithState([&](const match::MatchState& s) {
    MatchStart = s.StartTime;
    league = s.ActiveLeagueIndex;
  });
  startSeen_ = MatchStart;
  const bool timed = leaguesOnly ? league >= 0 && league <= 2 : true;
  if (timed && league >= 0 && league < static_cast<int>(userInfo->LeaguesTime.size())) {
    matchDur = userInfo->LeaguesTime[static_cast<std::size_t>(league)];
    matchEnd_ = platform::AddSeconds(MatchStart, matchDur);  // a start near 2262 stays in range
  }
  flag = true;
  if (!StartKnown()) {
    ShowWaiting();
    return;
  }
  // The edges follow this match's clock alone: a record that came late opens the board
  // that a clock counted from an earlier start had closed.
  if (!board_) board_ = engine().FindComponent<GameHandler>(names::object::GameHandler);
  if (board_) {
    const double left = platform::SecondsBetween(ServerNow(), matchEnd_);
    board_->HintTimeEnd = left <= kHintEdgeSeconds;
    board_->SubmitTimeEnd = left < kSubmitEdgeSeconds;
  }
}

bool MatchHeaderBase::StartKnown() const { return MatchStart != platform::WallTime{}; }

void MatchHeaderBase::ShowWaiting() {
  // The whole match ahead, the bar full, until the record brings the start.
  ShowUrgency(false);
  ShowTime(matchDur);
  if (TimeMask && TimeMask->image) TimeMask->image->fillAmount = 1.f;
}

void MatchHeaderBase::OnFrame() {
  // A match record that arrives after the header was filled (a slow "provideMatch")
  // fills it again, so the clock and the rival are this match's.
  if (flag && Socket && userInfo &&
      Socket->WithState([](const match::MatchState& s) { return s.StartTime; }) != startSeen_)
    Setup();
  // Setup may just have moved matchEnd_, so ticking after it shows the new match's time in the
  // same frame.
  if (flag) Tick();
}

// The clock has work when the seconds shown change, when the bar loses a pixel, and at the
// hint and submit edges; every frame once it ran out (the end waits on the match state).
double MatchHeaderBase::SecondsUntilFrameWork() const {
  if (!flag) return kNoFrameWork;
  if (Socket && userInfo && Socket->WithState([](const match::MatchState& s) { return s.StartTime; }) != startSeen_)
    return 0;
  if (!StartKnown()) return kNoFrameWork;
  const double left = platform::SecondsBetween(ServerNow(), matchEnd_);
  if (left < 0) return 0;
  constexpr double kPast = 1e-3;  // wakes just past an edge, so that the frame sees it crossed
  double next = left - std::floor(left) + kPast;
  for (double edge : {kSubmitEdgeSeconds, kHintEdgeSeconds, kUrgentSeconds})
    if (left > edge) next = std::min(next, left - edge + kPast);
  if (TimeMask && matchDur > 0) {
    const double perPixel = matchDur / std::max(1.f, platform::LaidOutRect(*TimeMask).w);
    next = std::min(next, left - std::floor(left / perPixel) * perPixel + kPast);
  }
  return next;
}

void MatchHeaderBase::Tick() {
  if (!StartKnown()) return;
  endtimespan = std::chrono::duration<double>(platform::SecondsBetween(ServerNow(), matchEnd_));
  // The board lives as long as this scene: looked up once.
  if (!board_) board_ = engine().FindComponent<GameHandler>(names::object::GameHandler);
  GameHandler* board = board_;
  const double left = endtimespan.count();
  if (left < 0) {
    // The texts and the bar keep their last values. A frame that stepped over both
    // edges at once still closes hints and submits.
    if (board) board->HintTimeEnd = board->SubmitTimeEnd = true;
    Expired();
    return;
  }
  ShowUrgency(left <= kUrgentSeconds);
  ShowTime(static_cast<long long>(left));
  if (TimeMask && TimeMask->image)
    TimeMask->image->fillAmount =
        matchDur > 0 ? static_cast<float>(left) * 100.f / static_cast<float>(matchDur) / 100.f : 0.f;
  if (!board) return;
  if (left <= kHintEdgeSeconds) board->HintTimeEnd = true;
  if (left < kSubmitEdgeSeconds) board->SubmitTimeEnd = true;
}

// 245 seconds gives 4 in Min, an unpadded 5 in Sec, and 4:05 in Time.
void MatchHeaderBase::ShowTime(long long wholeSeconds) {
  const long long minutes = (wholeSeconds / 60) % 60, seconds = wholeSeconds % 60;
  SetText(Min, std::to_string(minutes));
  SetText(Sec, std::to_string(seconds));
  // One time as a clock reads it, minutes first: 4:05.
  SetText(Time, std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds));
  // Many frames share one whole second, so the pulse and the sound wait for the number to change.
  // The initial -1 makes the first time shown count as new.
  const bool newSecond = wholeSeconds != shownSeconds_;
  shownSeconds_ = wholeSeconds;
  if (!newSecond || !urgent_) return;
  if (Time) engine().Animate(*Time, platform::TweenKind::Pulse, kPulseSeconds);
  if (!TickClip.empty()) engine().audio().Play(AudioSource, TickClip);
}

void MatchHeaderBase::ShowUrgency(bool urgent) {
  // Besides saving work, this return protects the calm colours: saving them again while urgent
  // would store the danger colours as the ones to restore.
  if (urgent == urgent_) return;
  auto* back = ClockBack && ClockBack->image ? &*ClockBack->image : nullptr;
  auto* text = Time && Time->text ? &*Time->text : nullptr;
  auto* mask = TimeMask && TimeMask->image ? &*TimeMask->image : nullptr;
  if (urgent) {
    if (back) calmBack_ = back->color;
    if (text) calmText_ = text->color;
    if (mask) calmMask_ = mask->color;
  }
  urgent_ = urgent;
  if (back) back->color = urgent ? platform::Color::Danger : calmBack_;
  if (text) text->color = urgent ? platform::Color::TextOnDanger : calmText_;
  if (mask) mask->color = urgent ? platform::Color::Danger : calmMask_;
}

// ---- mini rows ----------------------------------------------------------------------

void MatchHeaderBase::AddRow(platform::GameObject* list, const std::vector<int>& codes) {
  if (!list || !IndicatorElement) return;
  // Counted before the new row is created, since that row becomes a child of the list and would
  // count itself.
  const int index = LiveChildren(list);
  platform::GameObject& row = engine().Instantiate(IndicatorElement, "IndicatorElement" + std::to_string(index), list);
  // The namespace is needed because the member IndicatorElement hides the class of the same name
  // here.
  if (auto* marks = row.GetComponent<board::IndicatorElement>()) marks->SetElementsStatus(codes);
  // Stacked from the top of the list in arrival order.
  row.rect.anchorMin = row.rect.anchorMax = row.rect.pivot = {0.5f, 1};
  // Offsets go down from the top edge: with rows 20 high, the first three sit at 0, -22 and -44.
  row.rect.anchoredPosition = {0, -static_cast<float>(index) * (row.rect.sizeDelta.y + kMiniRowGap)};
}

void MatchHeaderBase::SetOwnRow(const std::vector<int>& codes) {
  if (!ShowsRows()) return;
  AddRow(OwnList, codes);
  // The list is counted again after AddRow, so the number stays true when no row could be made.
  RowsChanged(true, LiveChildren(OwnList));
}

void MatchHeaderBase::SetRivalRow(const std::vector<int>& codes) {
  if (!ShowsRows()) return;
  AddRow(RivalList, codes);
  RowsChanged(false, LiveChildren(RivalList));
}

void MatchHeaderBase::Rebuild(platform::GameObject* list, bool own) {
  if (!ShowsRows() || !list) return;
  // A rebuild may be asked for before TakeLinkAndProfile has set the link, so it is looked up here
  // if needed.
  if (!Socket) Socket = engine().FindComponent<match::SocketHandler>(names::object::socket);
  if (!Socket) return;
  const std::vector<match::Rows> rows =
      Socket->WithState([own](const match::MatchState& s) { return own ? s.OwnPlayerRows : s.RivalPlayerRows; });
  // The old rows must go first: AddRow places each row by the number of live children, so the new
  // ones would otherwise stack below them.
  list->DestroyChildren();
  for (const match::Rows& r : rows) AddRow(list, r.Row);
  RowsChanged(own, static_cast<int>(rows.size()));
}

void MatchHeaderBase::SetOwnMatrixRows() { Rebuild(OwnList, true); }
void MatchHeaderBase::setRivalMatrixRows() { Rebuild(RivalList, false); }

}  // namespace wr::board
