#include "menu/LeaderBoard.h"

#include "menu/LeaderboardBtn.h"
#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "net/NetHandler.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"

namespace wr::menu {

namespace {

void Show(platform::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Records returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<net::userleaderboardsList> kNone;

}  // namespace

ListRows LeaderBoard::Rows(bool weekly) const {
  return weekly ? ListRows{BestWeeklyScoreUserLeaderboardParent, BestWeeklyScoreUserList, kRowHeight}
                : ListRows{BestScoreUserLeaderboardParent, BestScoreUserList, kRowHeight};
}

// The leaderboards pointer is set by Build; before the first build both boards count as empty.
const std::vector<net::userleaderboardsList>& LeaderBoard::Records(bool weekly) const {
  if (!leaderboards) return kNone;
  return weekly ? leaderboards->BestuserweeklyList : leaderboards->BestAllUserList;
}

// The four lists may differ in length, and an index that matches no entry hides everything in
// them.
void LeaderBoard::ShowTab(int index) {
  for (auto* list : {&Tbs, &Listobj, &DeTbs, &Player})
    for (std::size_t i = 0; i < list->size(); ++i) Show((*list)[i], static_cast<int>(i) == index);
}

void LeaderBoard::ChangeTabs(int index) {
  ShowTab(index);
  // Other indexes switch the visible objects but have no board to request.
  if (index != 0 && index != 1) return;
  auto* menu = engine().FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu);
  auto* api = engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
  if (menu) menu->ShowLoading(true);
  if (!api) return;
  if (index == 0)
    api->BestAllUser();
  else
    api->Bestuserweekly();
}

void LeaderBoard::createBestScoreUserLeaderboard() { Build(false); }
void LeaderBoard::createWeeklyBestScoreUserLeaderboard() { Build(true); }

void LeaderBoard::Build(bool weekly) {
  ListStartNum = 0;
  ListEndNum = 0;
  leaderboards = engine().FindComponent<net::leaderboards>(names::object::Gamemanager);
  // The list just built is the one shown, whichever tab was chosen when it was asked for.
  ShowTab(weekly ? 1 : 0);
  const ListRows rows = Rows(weekly);
  // The old rows go before the new count is applied, and the view returns to the top. With 23
  // records the first page then makes rows 0 to 9 and ListEndNum becomes 10.
  rows.Clear();
  const int n = static_cast<int>(Records(weekly).size());
  if (const std::size_t tab = weekly ? 1 : 0; tab < EmptyNote.size()) Show(EmptyNote[tab], n == 0);
  ListEndNum = std::min(n, kPageRows);
  AddRows(weekly, 0, ListEndNum);
}

void LeaderBoard::AddRows(bool weekly, int start, int end) {
  const ListRows rows = Rows(weekly);
  // The height is set for the final row count first, which also corrects the scroll position while
  // the old rows are in place.
  rows.Resize(end);
  const auto& records = Records(weekly);
  for (int k = start; k < end && rows.content && BetScoreUserBtn; ++k) {
    const net::userleaderboardsList& r = records[static_cast<std::size_t>(k)];
    platform::GameObject& row = rows.Add(engine(), BetScoreUserBtn, k);
    if (auto* button = row.GetComponent<LeaderboardBtn>())
      button->BestScoreSetinfo(k + 1, r.username, r.Level, ParseScore(r.score), r.Userid, r.avatar, weekly);
  }
  RefreshOwnRow(weekly);
}

// Builds and page loads both end here, so this is also where the busy overlay is taken down, even
// when the profile or the own row is missing.
void LeaderBoard::RefreshOwnRow(bool weekly) {
  platform::GameObject* own = weekly ? ButtonWeeklyPlayersScore : ButtonPlayersScore;
  auto* profile = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  if (own && leaderboards && profile)
    if (auto* row = own->GetComponent<LeaderboardBtn>()) {
      const net::userleaderboardsList& mine = weekly ? leaderboards->PlayerWeeklyScore : leaderboards->PlayerAllScore;
      row->BestScoreSetinfo(mine.Rank, profile->Displayname, profile->level, ParseScore(mine.score), profile->Id,
                            profile->Avatar, weekly);
    }
  if (auto* menu = engine().FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu)) menu->ShowLoading(false);
}

void LeaderBoard::CheckPosition(bool weekly) {
  const int n = static_cast<int>(Records(weekly).size());
  // With 23 records ListEndNum goes 10, 20, 23; once it equals the record count, reaching the
  // bottom only refreshes the own row.
  if (Rows(weekly).AtBottom() && ListEndNum < n) {
    const int start = ListEndNum;
    ListEndNum = NextPageEnd(ListEndNum, n);
    AddRows(weekly, start, ListEndNum);
    return;  // the own row was refreshed with the rows
  }
  RefreshOwnRow(weekly);
}

void LeaderBoard::checkBestScoreUserListPos() { CheckPosition(false); }
void LeaderBoard::checkWeeklyBestScoreUserListPos() { CheckPosition(true); }

void LeaderBoard::OnFrame() {
  // The lists report a change of their scroll position (by the player or by a resize).
  for (bool weekly : {false, true}) {
    platform::GameObject* view = weekly ? BestWeeklyScoreUserList : BestScoreUserList;
    if (!view || !view->scroll || !view->ActiveInHierarchy()) continue;
    // Starts at (-1, -1), outside the normal scroll range, so the first visible frame counts as a
    // change.
    platform::Vec2& seen = seen_[weekly ? 1 : 0];
    if (view->scroll->normalizedPosition == seen) continue;
    CheckPosition(weekly);
    seen = view->scroll->normalizedPosition;  // after a page, which keeps the rows in view
  }
}

// Work only when a list moved since it was last looked at.
double LeaderBoard::SecondsUntilFrameWork() const {
  for (bool weekly : {false, true}) {
    const platform::GameObject* view = weekly ? BestWeeklyScoreUserList : BestScoreUserList;
    if (view && view->scroll && view->ActiveInHierarchy() && view->scroll->normalizedPosition != seen_[weekly ? 1 : 0])
      return 0;
  }
  return kNoFrameWork;
}

}  // namespace wr::menu
