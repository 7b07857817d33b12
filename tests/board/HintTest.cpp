// The three hints: prices by match type, the confirmation and not-enough-gold panels,
// the request, the server's answer on keys and rows, and one use per match.

#include <gtest/gtest.h>

#include "board/MatchRig.h"
#include "board/UI_Panel_ability.h"

namespace wr::board::testing {
namespace {

// Indexed by hint type: 0, 1 and 2 are also the values that SetInfo takes and ActiveType holds, so
// the order here must not change.
const char* const kPanelContents[] = {"WrongWords", "IncludedWords", "CorrectWords"};

// Works for the confirmation panel and the not-enough-gold panel alike, as both carry the
// component. The result is dereferenced unchecked, so pass no other panel.
UI_Panel_ability& Ability(platform::GameObject* panel) { return *panel->GetComponent<UI_Panel_ability>(); }
std::string Text(platform::GameObject* o) { return o->text->text; }

TEST(Hints, PricesComeFromTheMatchTypesList) {
  // HintCost of the rig: {5,10,20} {10,20,40} {20,40,80} {3,6,12}, by match type.
  const int prices[4][3] = {{5, 10, 20}, {10, 20, 40}, {20, 40, 80}, {3, 6, 12}};
  for (int league = 0; league < 4; ++league) {
    SCOPED_TRACE(league);
    // Each match type needs its own rig, because the constructor stores the league before it loads
    // the scene; 3 loads the single-player one.
    MatchRig g(league);
    const UI_Keyboard& k = *g.board->UI_Keyboard;
    EXPECT_EQ(Text(k.WrongHintPrice), std::to_string(prices[league][0]));
    EXPECT_EQ(Text(k.InCludedHintPrice), std::to_string(prices[league][1]));
    EXPECT_EQ(Text(k.CorrectHintPrice), std::to_string(prices[league][2]));
    for (int type = 0; type < 3; ++type) {
      // One panel object is filled three times in a row, so SetInfo must also hide the content
      // that the type before it had shown.
      UI_Panel_ability& panel = Ability(g.canvas->UI_Panel_ability);
      panel.SetInfo(type);
      EXPECT_EQ(Text(panel.RtlTextPriceNumber_Need), std::to_string(prices[league][type]));
      EXPECT_EQ(Text(panel.RtlTextPriceNumber_Have), "100");
      for (int shown = 0; shown < 3; ++shown)
        EXPECT_EQ(g.canvas->UI_Panel_ability->Child("Box")->Child(kPanelContents[shown])->activeSelf(), shown == type);
    }
  }
}

TEST(Hints, TheButtonAsksForConfirmationOnlyWithMoreGoldThanThePrice) {
  struct Case {
    const char* label;
    // Prices are those of match type 0: 5, 10 and 20. Type 1 therefore opens the confirmation at
    // 11 gold but not at 10.
    int type, gold;
    bool hintTimeEnd, waiting;
    const char* opened;  // nullptr: nothing opens
  };
  const Case cases[] = {
      {"one above the price", 1, 11, false, false, "UI_Panel_ability"},
      {"exactly the price", 1, 10, false, false, "UI_Panel_abilityNoCoin"},
      {"below the price", 2, 3, false, false, "UI_Panel_abilityNoCoin"},
      {"3 s or less on the clock", 0, 100, true, false, nullptr},
      {"waiting for the rival", 0, 100, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchRig g(0);
    g.profile->Gold = c.gold;
    // Both flags are set by hand, and no frame runs before the button call, so the board's own
    // clock has no chance to change them.
    g.board->HintTimeEnd = c.hintTimeEnd;
    g.board->WatingMode = c.waiting;
    if (c.type == 0) g.board->WrongBtn();
    if (c.type == 1) g.board->IncludedBtn();
    if (c.type == 2) g.board->CorrectBtn();
    if (!c.opened) {
      EXPECT_TRUE(g.canvas->OpenPanelStack.empty());
      continue;
    }
    // Asserted rather than expected, since back() on an empty stack is undefined.
    ASSERT_EQ(g.canvas->OpenPanelStack.size(), 1u);
    platform::GameObject* panel = g.canvas->OpenPanelStack.back();
    EXPECT_EQ(panel->name(), c.opened);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Ability(panel).ActiveType, c.type);
    EXPECT_EQ(Text(Ability(panel).RtlTextPriceNumber_Have), std::to_string(c.gold));
  }
}

TEST(Hints, ConfirmingSendsTheRequestAndClosesThePanelCancellingSendsNothing) {
  MatchRig g(0);
  g.board->CorrectBtn();
  Ability(g.canvas->UI_Panel_ability).Close();
  // Covers the closing animation plus two spare frames, so that the activeSelf check below sees
  // the panel after it has gone.
  g.RunFor(g.canvas->AnimTime + 2 * kDt);
  EXPECT_TRUE(g.Sent().empty());
  EXPECT_FALSE(g.canvas->UI_Panel_ability->activeSelf());

  g.board->CorrectBtn();
  Ability(g.canvas->UI_Panel_ability).OKBtn();
  // Sent() covers everything since the scene was entered, so a single entry also proves that the
  // cancelled round sent nothing.
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/hint"}));
  EXPECT_NE(g.transport.sent.back().find("{\"type\":2}"), std::string::npos);
  EXPECT_TRUE(g.canvas->UI_Loading->activeSelf());
  EXPECT_EQ(g.profile->Gold, 100) << "nothing is charged before the answer";
  g.RunFor(g.canvas->AnimTime + 2 * kDt);
  EXPECT_FALSE(g.canvas->UI_Panel_ability->activeSelf());
  EXPECT_TRUE(g.canvas->OpenPanelStack.empty());
}

TEST(Hints, TheLetterHintsMarkKeysWithoutLoweringThemAndChargeOnce) {
  MatchRig g(1);  // prices 10, 20, 40
  g.Type("بارون");
  // The score fixes the starting looks that the hints below must respect: one correct key and four
  // wrong ones.
  g.board->SetWordsStatus({2, 0, 0, 0, 0});  // ب correct, ا ر و ن wrong
  // Keys take their looks only once the row has turned. Without this wait the hint would meet keys
  // that are still unmarked.
  g.WaitForReveal();
  // The first element is the hint type and the rest are letters. ب is named among the wrong
  // letters on purpose: it is already correct and must stay so.
  g.Receive(R"({"event":"hinted","hint":["0","ب","ژ","ظ"]})");
  // The dispatcher acts on a received event during a frame, so nothing shows on the board before
  // this.
  g.h.Frame(kDt);
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ب")), "correct");
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ژ")), "wrong");
  EXPECT_EQ(g.Key("ژ")->status, 0);
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ض")), "general");
  const UI_Keyboard& k = *g.board->UI_Keyboard;
  EXPECT_FALSE(k.Button_Ability_WrongWords->activeSelf());
  EXPECT_TRUE(k.Image_Notactive_WrongWords->activeSelf());
  EXPECT_EQ(g.Clips("hint_wrong"), 1);

  // ر was scored wrong and may rise to included, while ب is correct and may not drop to it.
  g.Receive(R"({"event":"hinted","hint":["1","ر","ب"]})");
  g.h.Frame(kDt);
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ر")), "included") << "a key shown wrong turns included";
  EXPECT_EQ(g.Key("ر")->status, 1);
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ب")), "correct");
  EXPECT_FALSE(k.Button_Ability_IncludedWords->activeSelf());
  // The gold runs down over time, so the total is read after a second: 100 - 10 - 20 = 70.
  g.RunFor(1.0);
  EXPECT_EQ(g.profile->Gold, 100 - 10 - 20) << "each price taken through the gold count";

  // Spent: the hint cannot be asked for again in this match.
  g.board->WrongBtn();
  // Calling the requests directly skips the button and the panel, which shows that they refuse a
  // spent hint themselves.
  g.board->wrongReq();
  g.board->IncludedWordsReq();
  EXPECT_TRUE(g.canvas->OpenPanelStack.empty());
  EXPECT_TRUE(g.Sent().empty());
  g.board->Ability_CorrectWordsReq();
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/hint"})) << "the correct-letter hint is still there";
}

TEST(Hints, TheCorrectLetterHintClearsTheRowAndMarksItsPlaceInEveryRowLeft) {
  MatchRig g(0);
  g.Type("بارون");
  g.board->SetWordsStatus({0, 0, 0, 0, 0});
  // Leaves the second row half typed, so there is something for the hint to clear.
  g.Type("پر");
  // No request was made here, so the overlay is raised by hand to show that the answer takes it
  // down.
  g.canvas->ShowLoading(true);
  // Type 2 carries one letter and its zero-based place: س belongs in cell 3, the fourth of the
  // row.
  g.Receive(R"({"event":"hinted","hint":["2","س","3"]})");
  g.h.Frame(kDt);
  EXPECT_TRUE(g.board->Words.empty());
  EXPECT_EQ(g.CellText(1, 0), "");
  EXPECT_FALSE(g.canvas->UI_Loading->activeSelf());
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("س")), "correct");
  // Row 0 is already scored and gets no mark; rows 1 to 9 do, the half-typed one included.
  for (int r = 0; r < 10; ++r) {
    platform::GameObject* hint = g.Row(r).WordFrames[3]->RtlText_WordCurrectHint;
    EXPECT_EQ(hint->activeSelf(), r >= 1) << "row " << r;
    if (r >= 1) { EXPECT_EQ(hint->text->text, "س"); }
    EXPECT_FALSE(g.Row(r).WordFrames[2]->RtlText_WordCurrectHint->activeSelf());
  }
  EXPECT_FALSE(g.board->UI_Keyboard->Button_Ability_CorrectWords->activeSelf());
  EXPECT_TRUE(g.board->UI_Keyboard->Image_Notactive_CorrectWords->activeSelf());
  g.RunFor(1.0);
  EXPECT_EQ(g.profile->Gold, 80);
}

TEST(Hints, AHintOutsideTheRowOrWithoutAPriceChangesNoRowAndOpensNothing) {
  MatchRig g(0);
  // A row has five cells, 0 to 4, so place 7 must be ignored instead of being used as an index.
  g.board->Ability_CorrectWords("س", 7);
  for (int r = 0; r < 10; ++r)
    for (auto* cell : g.Row(r).WordFrames) EXPECT_FALSE(cell->RtlText_WordCurrectHint->activeSelf());
  g.profile->HintCost.clear();  // a profile without the hint prices
  // With no price to compare with the gold, neither the confirmation nor the not-enough-gold panel
  // may open.
  g.board->IncludedBtn();
  EXPECT_TRUE(g.canvas->OpenPanelStack.empty());
}

}  // namespace
}  // namespace wr::board::testing
