// The physical keyboard on the match board: letters by key position and by the system's
// layout press the on-screen keys, Backspace removes and Enter submits, under the same
// rules as taps, and only while nothing covers the board.

#include <gtest/gtest.h>

#include "board/MatchRig.h"
#include "platform/PersianKeyboard.h"

namespace wr::board::testing {
namespace {

// Keys count once the scene's entry veil has lifted, as taps do.
void PastTheEntry(MatchRig& g) { g.RunFor(1.1); }

void Press(MatchRig& g, const char* key, platform::KeyModifiers modifiers = {}) {
  g.h.input().PressKey(platform::ScancodeNamed(key).value(), modifiers);
}

TEST(PhysicalKeyboard, KeysTypeRemoveAndSubmitLikeTheOnScreenOnes) {
  MatchRig g;
  EXPECT_TRUE(g.h.input().LettersWanted()) << "the board asks for the system's letters";
  Press(g, "M");
  g.h.Frame(kDt);
  EXPECT_TRUE(g.board->Words.empty()) << "not through the entry veil";
  PastTheEntry(g);
  // پ ر ن د at M V K N; then the system's layout types its own letter for one more key.
  for (const char* key : {"M", "V", "K", "N"}) Press(g, key);
  g.h.input().PressKey(platform::ScancodeNamed("I").value());
  g.h.input().TypeText("ه");  // the same press through a Persian layout: typed once
  g.h.Frame(kDt);
  EXPECT_EQ(g.board->Words, "پرنده");
  EXPECT_EQ(g.Clips("key"), 5);
  Press(g, "Backspace");
  Press(g, "Backspace");
  g.h.input().TypeText("ده");  // an input method's letters, without keys
  Press(g, "Return");
  g.h.Frame(kDt);
  EXPECT_EQ(g.board->Words, "پرنده");
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/submit"}));
  EXPECT_EQ(g.Clips("submit"), 1);
}

TEST(PhysicalKeyboard, KeysFollowTheBoardsRulesAndStopWhenSomethingCoversIt) {
  struct Case {
    const char* label;
    std::size_t letters;  // typed at F H V , K (ب ا ر و ن), then Enter
    void (*before)(MatchRig&);
    const char* words;
    bool sent;
    int keySounds;
  };
  const Case cases[] = {
      {"five letters", 5, [](MatchRig&) {}, "بارون", true, 5},
      {"four letters: Enter sends nothing", 4, [](MatchRig&) {}, "بارو", false, 4},
      {"waiting for the rival: refused, still sounding", 5, [](MatchRig& g) { g.board->WatingMode = true; }, "", false,
       5},
      {"under half a second left", 5, [](MatchRig& g) { g.board->SubmitTimeEnd = true; }, "بارون", false, 5},
      {"the leave question over the board", 5, [](MatchRig& g) { g.canvas->BackBtn(); }, "", false, 0},
      {"the busy overlay", 5, [](MatchRig& g) { g.canvas->ShowLoading(true); }, "", false, 0},
      {"a result panel", 5, [](MatchRig& g) { g.canvas->OpenUI_ResultLose2(); }, "", false, 0},
  };
  const char* keys[] = {"F", "H", "V", ",", "K"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchRig g;
    PastTheEntry(g);
    c.before(g);
    g.h.Frame(kDt);
    for (std::size_t i = 0; i < c.letters; ++i) Press(g, keys[i]);
    Press(g, "Return");
    g.h.Frame(kDt);
    EXPECT_EQ(g.board->Words, c.words);
    EXPECT_EQ(!g.Sent().empty(), c.sent);
    EXPECT_EQ(g.Clips("key"), c.keySounds);
  }
}

// Keys that arrive together in one frame: once Enter has sent the guess, the busy overlay
// is up and the rest of them wait, as taps would.
TEST(PhysicalKeyboard, KeysAfterASubmitInTheSameFrameAreNotRead) {
  MatchRig g;
  PastTheEntry(g);
  for (const char* key : {"F", "H", "V", ",", "K", "Return", "Return", "M"}) Press(g, key);
  g.h.Frame(kDt);
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/submit"})) << "sent once";
  EXPECT_EQ(g.board->Words, "بارون");
}

TEST(PhysicalKeyboard, ShortcutsAndKeysWithoutALetterTypeNothing) {
  MatchRig g;
  PastTheEntry(g);
  Press(g, "V", {.command = true});
  Press(g, "Space");
  Press(g, "Escape");  // the back key: the leave question
  g.h.Frame(kDt);
  EXPECT_TRUE(g.board->Words.empty());
  EXPECT_EQ(g.Clips("key"), 0);
  EXPECT_TRUE(g.canvas->UI_PanelExitMatch->activeSelf());
}

}  // namespace
}  // namespace wr::board::testing
