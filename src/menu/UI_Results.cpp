#include "menu/UI_Results.h"

#include "menu/ResultElement.h"
#include "names/Names.h"
#include "net/HistoryLists.h"

namespace wr::menu {

void UI_Results::OnShow() { createBestScoreUserLeaderboard(); }

int UI_Results::Count() const { return HistoryLists ? static_cast<int>(HistoryLists->histories.size()) : 0; }

void UI_Results::createBestScoreUserLeaderboard() {
  ListStartNum = 0;
  ListEndNum = 0;
  HistoryLists = engine().FindComponent<net::HistoryLists>(names::object::Gamemanager);
  Rows().Clear();
  if (EmptyNote) EmptyNote->SetActive(Count() == 0);
  ListEndNum = std::min(Count(), kPageRows);
  AddRows(0, ListEndNum);
}

void UI_Results::AddRows(int start, int end) {
  const ListRows rows = Rows();
  // The content is sized for rows 0 to end, not just for the new ones.
  rows.Resize(end);
  for (int k = start; k < end && rows.content && ResultBtn; ++k) {
    // In range because both callers keep end within Count(), which is 0 when there is no
    // HistoryLists.
    const net::History& h = HistoryLists->histories[static_cast<std::size_t>(k)];
    platform::GameObject& row = rows.Add(engine(), ResultBtn, k);
    if (auto* element = row.GetComponent<ResultElement>())
      element->setinfo(h.OpponentUserId, h.OpponentName, h.OpponentAvatar, h.matchAnswer, h.matchStatus, h.level);
  }
}

void UI_Results::checkBestScoreUserListPos() {
  const int n = Count();
  if (!Rows().AtBottom() || ListEndNum >= n) return;
  const int start = ListEndNum;
  ListEndNum = NextPageEnd(ListEndNum, n);
  AddRows(start, ListEndNum);
}

void UI_Results::OnFrame() {
  if (!ResultList || !ResultList->scroll || ResultList->scroll->normalizedPosition == seen_) return;
  checkBestScoreUserListPos();
  // Stored after the check, so it holds the position as it stands once new rows are in.
  seen_ = ResultList->scroll->normalizedPosition;
}

// Work only when the list moved since it was last looked at.
double UI_Results::SecondsUntilFrameWork() const {
  const bool moved = ResultList && ResultList->scroll && ResultList->scroll->normalizedPosition != seen_;
  return moved ? 0 : kNoFrameWork;
}

}  // namespace wr::menu
