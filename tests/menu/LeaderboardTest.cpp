// The leaderboard panel: rows ten at a time as the list reaches its bottom, the own row,
// medals and weekly prizes, scores in "0.##", tabs, and a tap on a row.

#include "menu/LeaderBoard.h"

#include "menu/LeaderboardBtn.h"
#include "menu/ScreenWorld.h"

namespace wr::menu::testing {
namespace {

using platform::GameObject;

// A row made the way the scene's template makes it, small: texts, medals with prizes and
// coins, and a recording picture.
void Row(GameObject& row) {
  auto& b = row.AddComponent<LeaderboardBtn>();
  b.Name = ScreenWorld::Label(row, "Name");
  b.Rank = ScreenWorld::Label(row, "Rank");
  b.ScoreNumber = ScreenWorld::Label(row, "Score");
  b.Level = ScreenWorld::Label(row, "Level");
  b.Avatar = &ScreenWorld::Picture(row, "Avatar").gameObject();
  GameObject* medals[3];
  for (int i = 0; i < 3; ++i) {
    GameObject& medal = row.AddChild("Medal" + std::to_string(i + 1));
    // Medals start hidden, so one found active was switched on by filling the row.
    medal.SetActive(false);
    medals[i] = &medal;
  }
  b.ImageBack1st = medals[0];
  b.ImageBack2nd = medals[1];
  b.ImageBack3rd = medals[2];
  b.ChampionRewardText1 = ScreenWorld::Label(*medals[0], "Prize");
  b.ChampionRewardText2 = ScreenWorld::Label(*medals[1], "Prize");
  b.ChampionRewardText3 = ScreenWorld::Label(*medals[2], "Prize");
  b.CoinIcon1 = &medals[0]->AddChild("Coin");
  b.CoinIcon2 = &medals[1]->AddChild("Coin");
  b.CoinIcon3 = &medals[2]->AddChild("Coin");
}

class Leaderboard : public ::testing::Test, protected ScreenWorld {
protected:
  // Builds both boards in one loop, tab 0 for all-time and tab 1 for weekly. Each gets a scroll
  // view, its content, an own row outside that content, and the objects that are switched with the
  // tab. The profile is filled before the panel opens.
  void SetUp() override {
    GameObject& panel = *o["UI_Leaderboards"];
    board = &panel.AddComponent<LeaderBoard>();
    board->BetScoreUserBtn = Row;
    for (int tab = 0; tab < 2; ++tab) {
      GameObject& view = panel.AddChild(tab ? "Weekly" : "AllTime");
      view.rect.sizeDelta = {680, 700};  // a fixed height: anchors meet
      view.scroll.emplace();
      GameObject& content = view.AddChild("Content");
      GameObject& own = panel.AddChild(tab ? "OwnWeekly" : "OwnAllTime");
      Row(own);
      (tab ? board->BestWeeklyScoreUserList : board->BestScoreUserList) = &view;
      (tab ? board->BestWeeklyScoreUserLeaderboardParent : board->BestScoreUserLeaderboardParent) = &content;
      (tab ? board->ButtonWeeklyPlayersScore : board->ButtonPlayersScore) = &own;
      // These lists are filled in tab order, so an index in any of them is the number that
      // ChangeTabs takes. Pushing in another order would show one board's objects under the
      // other's tab.
      board->Tbs.push_back(&panel.AddChild("Tab" + std::to_string(tab)));
      board->DeTbs.push_back(&panel.AddChild("Other" + std::to_string(tab)));
      board->Listobj.push_back(&view);
      board->Player.push_back(&panel.AddChild("Player" + std::to_string(tab)));
      board->EmptyNote.push_back(&panel.AddChild("Empty" + std::to_string(tab)));
    }
    profile->Id = "me";
    profile->Displayname = "Sara";
    profile->level = 7;
    profile->Avatar = 4;
    profile->weeklyChampions = {500, 300, 100};
    menu->OpenUI_Leaderboards(1);
    Anim();
  }
  // Replaces the records only; rows appear when a test calls the matching create method. The
  // fields are id, avatar, name, score, rank and level. Rank is left 0 on purpose of the checks:
  // the ranks shown must come from the position in the list.
  void Fill(bool weekly, int n) {
    auto& list = weekly ? boards->BestuserweeklyList : boards->BestAllUserList;
    list.clear();
    for (int i = 0; i < n; ++i)
      list.push_back({"u" + std::to_string(i), i % 12, "player " + std::to_string(i), std::to_string(100 - i), 0, 3});
  }
  // Skips children marked destroyed, so that rows of the previous build do not count when a test
  // builds the same board several times.
  std::vector<GameObject*> Rows(bool weekly) const {
    std::vector<GameObject*> rows;
    for (auto& c :
         (weekly ? board->BestWeeklyScoreUserLeaderboardParent : board->BestScoreUserLeaderboardParent)->children())
      if (!c->Destroyed()) rows.push_back(c.get());
    return rows;
  }
  float Height(bool weekly) const {
    return (weekly ? board->BestWeeklyScoreUserLeaderboardParent : board->BestScoreUserLeaderboardParent)
        ->rect.sizeDelta.y;
  }
  void ScrollTo(bool weekly, float y) {
    (weekly ? board->BestWeeklyScoreUserList : board->BestScoreUserList)->scroll->normalizedPosition.y = y;
    h.Frame(kDt);
  }
  // The own row sits beside the scroll view, not in the content, so Rows and At do not reach it.
  LeaderboardBtn& Own(bool weekly) const {
    return *(weekly ? board->ButtonWeeklyPlayersScore : board->ButtonPlayersScore)->GetComponent<LeaderboardBtn>();
  }
  LeaderboardBtn& At(bool weekly, std::size_t k) const { return *Rows(weekly).at(k)->GetComponent<LeaderboardBtn>(); }

  LeaderBoard* board = nullptr;
};

TEST_F(Leaderboard, RowsComeTenAtATimeAtTheBottomOfTheList) {
  struct Case {
    const char* label;
    int records;
    std::vector<std::pair<std::size_t, float>> pages;  // rows and content height after each bottom reached
  };
  // Heights are 120 per row plus 300: 10 rows give 1500, 20 give 2700, 25 give 3300 and an empty
  // list 300. The repeated last entry checks that reaching the bottom again adds nothing once the
  // records run out.
  const Case cases[] = {
      {"25 records", 25, {{10, 1500}, {20, 2700}, {25, 3300}, {25, 3300}}},
      {"exactly 10", 10, {{10, 1500}, {10, 1500}}},
      {"none", 0, {{0, 300}, {0, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fill(true, c.records);
    board->createWeeklyBestScoreUserLeaderboard();
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      SCOPED_TRACE(page);
      // Page 0 is the state right after the build, before any scrolling.
      if (page > 0) ScrollTo(true, 0);
      EXPECT_EQ(Rows(true).size(), c.pages[page].first);
      EXPECT_EQ(Height(true), c.pages[page].second);
      // ListEndNum follows the number of rows built so far, which is also where the next page
      // begins.
      EXPECT_EQ(board->ListEndNum, static_cast<int>(c.pages[page].first));
      // Moves away from the bottom, so that the next round arrives there anew.
      ScrollTo(true, 0.5f);
    }
    // The weekly board is tab 1, hence Empty1. Its note is shown only when there are no records.
    EXPECT_EQ(o.canvas->Child("UI_Leaderboards/Empty1")->activeSelf(), c.records == 0);
    // The rows keep the server's order, ranks counted from 1.
    if (c.records > 0) {
      EXPECT_EQ(TextOf(At(true, 0).Rank), "1");
      EXPECT_EQ(TextOf(At(true, 0).Name), "player 0");
      // With all pages loaded, the last rank equals the record count, so ranks run on across pages
      // instead of restarting at 1.
      EXPECT_EQ(TextOf(Rows(true).back()->GetComponent<LeaderboardBtn>()->Rank), std::to_string(c.records));
    }
    EXPECT_EQ(TextOf(Own(true).Name), "Sara") << "the own row is filled whatever the board holds";
  }
}

TEST_F(Leaderboard, APageKeepsTheRowsInViewAndEveryScrollRefreshesTheOwnRow) {
  Fill(true, 25);
  board->createWeeklyBestScoreUserLeaderboard();
  // A position of 0.02 already counts as the bottom, so the second page loads without reaching 0
  // exactly.
  ScrollTo(true, 0.02f);  // 98 % of 800 scrolled: 784 from the top
  ASSERT_EQ(Rows(true).size(), 20u);
  // Twenty rows make the content 2700 high, which leaves 2000 to scroll in a view of 700. Staying
  // 784 from the top therefore means 1 - 0.392 = 0.608. Had the fraction 0.02 been kept instead,
  // the view would jump down and the next page would load at once.
  EXPECT_NEAR(board->BestWeeklyScoreUserList->scroll->normalizedPosition.y, 1 - 784.f / 2000, 1e-4);
  h.Frame(kDt);
  EXPECT_EQ(Rows(true).size(), 20u) << "the kept position is far from the bottom: no second page";

  // The own record changes without a rebuild, so the new rank and score can reach the row only
  // through the scroll.
  boards->PlayerWeeklyScore.Rank = 9;
  boards->PlayerWeeklyScore.score = "12.5";
  ScrollTo(true, 0.9f);
  EXPECT_EQ(TextOf(Own(true).Rank), "9");
  EXPECT_EQ(TextOf(Own(true).ScoreNumber), "12.5");
  menu->ShowLoading(true);
  ScrollTo(true, 0.8f);
  EXPECT_FALSE(o["UI_Loading"]->activeSelf()) << "the own row's refresh ends the busy overlay";
}

TEST_F(Leaderboard, ScoresShowWithAtMostTwoDecimals) {
  // Trailing zeros go, a third decimal is rounded (0.125 becomes 0.13), and a score that is empty
  // or not a number shows as 0.
  const std::pair<const char*, const char*> cases[] = {
      {"15.50", "15.5"}, {"7", "7"}, {"0.125", "0.13"}, {"3.14159", "3.14"}, {"", "0"}, {"many", "0"}, {"-2.5", "-2.5"},
  };
  for (auto [score, shown] : cases) {
    SCOPED_TRACE(score);
    // Each case rebuilds a list of one record, so row 0 is the row for this score.
    boards->BestuserweeklyList = {{"u", 0, "n", score, 0, 1}};
    board->createWeeklyBestScoreUserLeaderboard();
    EXPECT_EQ(TextOf(At(true, 0).ScoreNumber), shown);
  }
}

TEST_F(Leaderboard, TheTopThreeGetMedalsAndOnTheWeeklyBoardTheirPrize) {
  Fill(true, 4);
  Fill(false, 4);
  board->createWeeklyBestScoreUserLeaderboard();
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const LeaderboardBtn& row = At(true, k);
    GameObject* medals[] = {row.ImageBack1st, row.ImageBack2nd, row.ImageBack3rd};
    // For the fourth row no m equals k, so the same check proves that it has no medal.
    for (std::size_t m = 0; m < 3; ++m) EXPECT_EQ(medals[m]->activeSelf(), m == k);
    auto& picture = *row.Avatar->GetComponent<FakePicture>();
    // Only the last picture call counts here. The rank frame is asked for the fourth place too,
    // not just for the podium.
    EXPECT_EQ(picture.calls.back(), "rank " + std::to_string(k + 1)) << "the frame follows the rank";
  }
  // The prizes come from the profile's weeklyChampions, {500, 300, 100}, by place: the third row
  // takes the third entry.
  EXPECT_EQ(TextOf(At(true, 0).ChampionRewardText1), "500");
  EXPECT_EQ(TextOf(At(true, 2).ChampionRewardText3), "100");
  EXPECT_TRUE(At(true, 1).CoinIcon2->activeSelf());

  board->createBestScoreUserLeaderboard();
  // The all-time rows are made by the same template, and the coin and prize text are what differ
  // from the weekly ones.
  EXPECT_FALSE(At(false, 0).CoinIcon1->activeSelf()) << "all-time places win no gold";
  EXPECT_EQ(TextOf(At(false, 0).ChampionRewardText1), "");

  // The own row with rank 2 is dressed like the list's second row.
  boards->PlayerWeeklyScore = {"me", 4, "Sara", "8", 2, 7};
  // The medal of the own row follows the Rank field of the player's record, not a position in the
  // list: the player "me" is not among the four records.
  board->createWeeklyBestScoreUserLeaderboard();
  EXPECT_TRUE(Own(true).ImageBack2nd->activeSelf());
  EXPECT_FALSE(Own(true).ImageBack1st->activeSelf());
  EXPECT_EQ(Own(true).Avatar->GetComponent<FakePicture>()->calls.back(), "rank 2");

  // A prize list shorter than the podium leaves the third place without a prize.
  profile->weeklyChampions = {500, 300};
  board->createWeeklyBestScoreUserLeaderboard();
  // With two prizes there is no third entry to read, so the text must be empty and the coin
  // hidden.
  EXPECT_EQ(TextOf(At(true, 2).ChampionRewardText3), "");
  EXPECT_FALSE(At(true, 2).CoinIcon3->activeSelf());
}

TEST_F(Leaderboard, ATabAsksForItsBoardAndTheBoardBuiltIsTheOneShown) {
  // The request goes out, the busy overlay rises and the tab's objects switch at once, before any
  // answer is there.
  board->ChangeTabs(0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"GET api/leaderboard/user-total/compound"}));
  EXPECT_TRUE(o["UI_Loading"]->activeSelf());
  for (const char* shown : {"Tab0", "Other0", "AllTime", "Player0"})
    EXPECT_TRUE(o.canvas->Child("UI_Leaderboards/" + std::string(shown))->activeSelf()) << shown;
  for (const char* hidden : {"Tab1", "Other1", "Weekly", "Player1"})
    EXPECT_FALSE(o.canvas->Child("UI_Leaderboards/" + std::string(hidden))->activeSelf()) << hidden;

  // The weekly answer arrives after the switch: its list is built and its tab shown.
  board->createWeeklyBestScoreUserLeaderboard();
  // Building a board also selects its tab, even though tab 0 was the last one chosen.
  EXPECT_TRUE(o.canvas->Child("UI_Leaderboards/Weekly")->activeSelf());
  EXPECT_FALSE(o.canvas->Child("UI_Leaderboards/AllTime")->activeSelf());
  board->ChangeTabs(1);
  EXPECT_EQ(Lines().back(), "GET api/leaderboard/user-weekly/compound");
}

TEST_F(Leaderboard, ATapOnARowAsksForThatPlayersProfile) {
  Fill(true, 2);
  board->createWeeklyBestScoreUserLeaderboard();
  // Lowers the overlay first, so that finding it active later can only come from the tap.
  menu->ShowLoading(false);
  At(true, 1).getuserprofile();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"GET api/users/u1"}));
  EXPECT_TRUE(o["UI_Loading"]->activeSelf());
  // Clear drops the player's id along with the texts, which is why the next tap sends no request
  // and the count stays 1.
  At(true, 0).Clear();
  At(true, 0).getuserprofile();
  EXPECT_EQ(Lines().size(), 1u) << "an emptied row asks for nothing";
  EXPECT_EQ(TextOf(At(true, 0).Name), "");
}

}  // namespace
}  // namespace wr::menu::testing
