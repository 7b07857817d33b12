// Sharing a match from its result panel: the squares of every scored row without a
// letter and the same rows in Persian words, the kind of match and the rows used, on the
// clipboard, with a short confirmation; panels of a match still running offer no share.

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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out{""};
  for (char c : text) {
    if (c == '\n')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// A line of squares as shared: between two right-to-left marks.
std::string Squares(const std::string& squares) { return kRlm + squares + kRlm; }

TEST(Share, TheTextHasTheRowsAsSquaresThenInWords) {
  struct Case {
    const char* label;
    std::vector<match::Rows> rows;
    std::vector<std::string> lines;
  };
  const match::Rows found{{2, 2, 2, 2, 2}};
  const Case cases[] = {
      {"a win in one row",
       {found},
       {"T · لیگ برنز · ۱/۱۰", Squares("🟩🟩🟩🟩🟩"), "", "ردیف ۱: هر پنج حرف در جای درست"}},
      {"a win in six rows",
       {{{0, 0, 0, 0, 0}}, {{1, 0, 0, 0, 0}}, {{2, 1, 0, 0, 0}}, {{0, 0, 1, 2, 0}}, {{2, 2, 1, 1, 2}}, found},
       {"T · لیگ برنز · ۶/۱۰", Squares("⬜⬜⬜⬜⬜"), Squares("🟨⬜⬜⬜⬜"), Squares("🟩🟨⬜⬜⬜"),
        Squares("⬜⬜🟨🟩⬜"), Squares("🟩🟩🟨🟨🟩"), Squares("🟩🟩🟩🟩🟩"), "",
        "ردیف ۱: هیچ حرفی در کلمه نیست", "ردیف ۲: یک حرف در جای دیگر", "ردیف ۳: یک حرف در جای درست، یک حرف در جای دیگر",
        "ردیف ۴: یک حرف در جای درست، یک حرف در جای دیگر", "ردیف ۵: سه حرف در جای درست، دو حرف در جای دیگر",
        "ردیف ۶: هر پنج حرف در جای درست"}},
      {"a loss: no row found the word",
       {{{0, 0, 0, 0, 1}}, {{2, 2, 2, 2, 0}}},
       {"T · لیگ برنز · X/۱۰", Squares("⬜⬜⬜⬜🟨"), Squares("🟩🟩🟩🟩⬜"), "",
        "ردیف ۱: یک حرف در جای دیگر", "ردیف ۲: چهار حرف در جای درست"}},
      // A letter typed twice is scored twice: right in one place, elsewhere in the other.
      {"a letter twice in a row",
       {{{2, 0, 1, 1, 0}}},
       {"T · لیگ برنز · X/۱۰", Squares("🟩⬜🟨🟨⬜"), "", "ردیف ۱: یک حرف در جای درست، دو حرف در جای دیگر"}},
      {"a code the game does not know counts for nothing",
       {{{3, 2, 0, 0, 0}}},
       {"T · لیگ برنز · X/۱۰", Squares("⬜🟩⬜⬜⬜"), "", "ردیف ۱: یک حرف در جای درست"}},
      {"no rows", {}, {"T · لیگ برنز · X/۱۰"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Lines(ShareResult::ShareText("T", "لیگ برنز", c.rows)), c.lines);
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
  const std::string& copied = g.h.device().clipboard;
  EXPECT_EQ(copied.substr(0, copied.find('\n')), share->Title + " · " + share->MatchNames[1] + " · ۲/۱۰");
  EXPECT_EQ(copied.find("ستاره"), std::string::npos) << "nothing of the answer";
  EXPECT_NE(copied.find("ردیف ۲: هر پنج حرف در جای درست"), std::string::npos) << "the rows in words";
  ASSERT_TRUE(share->Confirmation->activeSelf());
  EXPECT_EQ(share->ConfirmationText->text->text, share->CopiedMessage);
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
