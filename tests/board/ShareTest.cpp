// Sharing a match from its result panel: the squares of every scored row without a
// letter, the kind of match and the rows used, on the clipboard, with a short
// confirmation; panels of a match still running offer no share.

#include <gtest/gtest.h>

#include "board/MatchRig.h"
#include "board/ShareResult.h"

namespace wr::board::testing {
namespace {

// These tests check the shared text first as a plain function of title, match name and rows, then
// through the win panel's button. In the second test the rows come from the match state, the click
// writes the device's clipboard, and a short confirmation reports success or failure. The last
// test looks up the button on the result panels, by the same child path that the click test uses.
// The mark below is U+200F, the right-to-left mark, expected on both sides of each line of
// squares.
const std::string kRlm = "\u200F";

TEST(Share, TheTextHasTheRowsAsSquaresFirstLetterOnTheRight) {
  struct Case {
    const char* label;
    std::vector<match::Rows> rows;
    std::string text;
  };
  // Code 2 gives a green square, 1 a yellow one and 0 a white one. The row count appears when the
  // last row is all 2s, so three rows ending in {2,2,2,2,2} give ۳/۱۰, while an unsolved match
  // gives X/۱۰. Without rows the text ends after the first line, with no trailing line break.
  const Case cases[] = {
      {"found in the third row",
       {{{2, 1, 0, 0, 0}}, {{0, 0, 1, 2, 0}}, {{2, 2, 2, 2, 2}}},
       "T · لیگ برنز · ۳/۱۰\n" + kRlm + "🟩🟨⬜⬜⬜" + kRlm + "\n" + kRlm + "⬜⬜🟨🟩⬜" + kRlm + "\n" +
           kRlm + "🟩🟩🟩🟩🟩" + kRlm},
      {"not found", {{{0, 0, 0, 0, 1}}}, "T · لیگ برنز · X/۱۰\n" + kRlm + "⬜⬜⬜⬜🟨" + kRlm},
      {"no rows", {}, "T · لیگ برنز · X/۱۰"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ShareResult::ShareText("T", "لیگ برنز", c.rows), c.text);
  }
}

TEST(Share, TheWinPanelCopiesTheMatchAndConfirms) {
  MatchRig g(1);
  g.State([](match::MatchState& s) {
    s.AnswerWord = "ستاره";
    s.OwnPlayerRows = {{{0, 1, 0, 0, 2}}, {{2, 2, 2, 2, 2}}};
  });
  g.canvas->OpenUI_ResultWin();
  platform::GameObject* button = g.canvas->UI_ResultWin->Child("Box/Button_Share");
  ASSERT_NE(button, nullptr);
  auto* share = button->GetComponent<ShareResult>();
  ASSERT_NE(share, nullptr);
  button->button->onClick();
  // This is a reference to the device's clipboard, not a copy, so it must be checked before
  // anything else writes there.
  const std::string& copied = g.h.device().clipboard;
  // The second of the two rows is all 2s, hence ۲/۱۰.
  EXPECT_EQ(copied.substr(0, copied.find('\n')), share->Title + " · " + share->MatchNames[1] + " · ۲/۱۰");
  EXPECT_EQ(copied.find("ستاره"), std::string::npos) << "no letter of the answer";
  EXPECT_EQ(copied.find("پ"), std::string::npos);
  ASSERT_TRUE(share->Confirmation->activeSelf());
  EXPECT_EQ(share->ConfirmationText->text->text, share->CopiedMessage);
  // The extra frame carries the clock past the end of the confirmation time.
  g.RunFor(ShareResult::kConfirmationSeconds + kDt);
  EXPECT_FALSE(share->Confirmation->activeSelf()) << "the confirmation goes after a moment";

  g.h.device().clipboardWorks = false;
  button->button->onClick();
  EXPECT_EQ(share->ConfirmationText->text->text, share->FailedMessage);
}

TEST(Share, OnlyPanelsThatEndTheMatchShareIt) {
  MatchRig g(0);
  for (platform::GameObject* panel :
       {g.canvas->UI_ResultWin, g.canvas->UI_ResultLose, g.canvas->UI_ResultDraw, g.canvas->UI_ResultLoseFindWord})
    EXPECT_NE(panel->Child("Box/Button_Share"), nullptr) << panel->name();
  for (platform::GameObject* panel :
       {g.canvas->UI_ResultLose2, g.canvas->UI_ResultFindWord, g.canvas->UI_ResultNoMoreTries})
    EXPECT_EQ(panel->Child("Box/Button_Share"), nullptr) << panel->name();
}

}  // namespace
}  // namespace wr::board::testing
