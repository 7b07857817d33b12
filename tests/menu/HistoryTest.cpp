// The match history: one row per match with its outcome, ten at a time, and a tap that
// opens the opponent's profile.

#include "menu/ResultElement.h"
#include "menu/ScreenWorld.h"
#include "menu/UI_Results.h"

namespace wr::menu::testing {
namespace {

using platform::GameObject;

// Builds one history row with the parts ResultElement fills. SetUp assigns this function to
// ResultBtn, so the list under test makes its rows from it.
void Row(GameObject& row) {
  auto& e = row.AddComponent<ResultElement>();
  e.ImageBackDraw = &row.AddChild("Draw");
  e.ImageBackWin = &row.AddChild("Win");
  e.ImageBackLose = &row.AddChild("Lose");
  // All three backgrounds start hidden, so the "abandoned" case can tell that none was switched
  // on.
  for (GameObject* back : {e.ImageBackDraw, e.ImageBackWin, e.ImageBackLose}) back->SetActive(false);
  e.RtlText_AnswerWord = ScreenWorld::Label(row, "Word");
  e.RtlText_Playername = ScreenWorld::Label(row, "Name");
  e.RtlText_LevelNumber = ScreenWorld::Label(row, "Level");
  e.GeneralAvatar = &ScreenWorld::Picture(row, "Avatar").gameObject();
}

class History : public ::testing::Test, protected ScreenWorld {
protected:
  void SetUp() override {
    GameObject& panel = *o["UI_Results"];
    results = &panel.AddComponent<UI_Results>();
    results->ResultBtn = Row;
    GameObject& view = panel.AddChild("List");
    view.rect.sizeDelta = {680, 1000};
    view.scroll.emplace();
    results->ResultList = &view;
    results->ResultParent = &view.AddChild("Content");
  }
  // Children already marked destroyed may still be in the list, so they are skipped. Without this,
  // rows of an earlier build would be counted after a rebuild.
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> rows;
    for (auto& c : results->ResultParent->children())
      if (!c->Destroyed()) rows.push_back(c.get());
    return rows;
  }
  ResultElement& At(std::size_t k) const { return *Rows().at(k)->GetComponent<ResultElement>(); }
  void Open() {
    menu->OpenUI_Results();
    Anim();
  }
  // Position 1 is the top and 0 the bottom. The frame is needed because the list reacts to the new
  // position only when it is updated.
  void ScrollTo(float y) {
    results->ResultList->scroll->normalizedPosition.y = y;
    h.Frame(kDt);
  }

  UI_Results* results = nullptr;
};

TEST_F(History, EachOutcomeHasItsBackgroundAndAvatarFrame) {
  struct Case {
    const char* status;
    const char* back;  // the one background shown; nullptr: none changed
    const char* picture;
  };
  const Case cases[] = {
      {"draw", "Draw", "avatar 5"},
      {"victory", "Win", "win 5"},
      {"defeat", "Lose", "lose 5"},
      {"abandoned", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The fields are opponent id, name, avatar, word, outcome and level, as the checks below read
    // them back.
    history->histories = {{"rival-1", "Reza", "5", "کتاب", c.status, "12"}};
    results->createBestScoreUserLeaderboard();
    ResultElement& row = At(0);
    EXPECT_EQ(TextOf(row.RtlText_Playername), "Reza");
    EXPECT_EQ(TextOf(row.RtlText_LevelNumber), "12");
    EXPECT_EQ(TextOf(row.RtlText_AnswerWord), "کتاب");
    for (GameObject* back : {row.ImageBackDraw, row.ImageBackWin, row.ImageBackLose})
      EXPECT_EQ(back->activeSelf(), c.back && back->name() == c.back) << back->name();
    // The whole call list is compared, so a second picture request for the same row would fail
    // too.
    const auto& calls = row.GeneralAvatar->GetComponent<FakePicture>()->calls;
    if (c.picture)
      EXPECT_EQ(calls, (std::vector<std::string>{c.picture}));
    else
      EXPECT_TRUE(calls.empty());
  }
}

TEST_F(History, RowsComeTenAtATimeAndTheListIsBuiltAnewWhenShown) {
  for (int i = 0; i < 25; ++i) history->histories.push_back({"r" + std::to_string(i), "n", "0", "word", "draw", "1"});
  Open();
  EXPECT_EQ(Rows().size(), 10u);
  // Each row adds 150 and the list 300 once: ten rows give 1800, which is more than the view's
  // 1000, so there is something to scroll.
  EXPECT_EQ(results->ResultParent->rect.sizeDelta.y, 10 * 150 + 300);
  ScrollTo(0);
  EXPECT_EQ(Rows().size(), 20u);
  // The list leaves the bottom and comes back to it for the third page, which holds just the 5
  // records left after 20.
  ScrollTo(0.5f);
  ScrollTo(0);
  EXPECT_EQ(Rows().size(), 25u);
  EXPECT_EQ(results->ResultParent->rect.sizeDelta.y, 25 * 150 + 300);

  // Shrinking the records while 25 rows exist shows whether coming back rebuilds the list or keeps
  // the old rows.
  history->histories.resize(3);
  menu->OpenUI_PanelNoCoin();  // another panel over the history, then back to it
  Anim();
  menu->BackBtn();
  Anim();
  EXPECT_EQ(Rows().size(), 3u) << "shown again: built from the records of now";
  EXPECT_EQ(results->ResultList->scroll->normalizedPosition.y, 1) << "from the top";
}

TEST_F(History, ATapOnARowAsksForTheOpponentsProfile) {
  // The second record has an empty opponent id, and the tap on it must leave the request count at
  // 1.
  history->histories = {{"bot-7", "ربات", "2", "سلام", "victory", "3"}, {"", "?", "0", "x", "draw", "1"}};
  Open();
  At(0).getuserprofile();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"GET api/users/bot-7"}));
  EXPECT_TRUE(o["UI_Loading"]->activeSelf());
  At(1).getuserprofile();
  EXPECT_EQ(Lines().size(), 1u) << "a row without an opponent id asks for nothing";
}

}  // namespace
}  // namespace wr::menu::testing
