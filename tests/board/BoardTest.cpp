// The word board: typing, removing, submitting, scored rows on cells and keys, the
// scroll follow and the wrong-word answer, on the real match scene.

#include <gtest/gtest.h>

#include <map>

#include "board/MatchRig.h"
#include "support/PlatformPrinters.h"

namespace wr::board::testing {
namespace {

// Plays the word board on a fresh match rig for each test or table case, so no letters, rows or
// key looks carry over. Letters gather in the active row and in Words. A list of codes passed to
// SetWordsStatus then closes that row: the pending letters go and ActiveIndex moves on at once,
// while cell and key looks change over later frames. A test that reads looks therefore has to let
// the reveal time pass first. Submitting only sends and raises the loading overlay; the letters
// leave when an answer comes.
const std::vector<int> kAllWrong = {0, 0, 0, 0, 0};

TEST(Board, LettersFillTheActiveRowInTypingOrderUpToFive) {
  MatchRig g;
  // Four letters are one short of a full row, so the inactive submit object is the one showing.
  // The two submit objects swap when the fifth letter lands and swap back when it is removed.
  g.Type("پرند");
  g.h.Frame(kDt);
  EXPECT_FALSE(g.board->UI_Keyboard->Button_Submitte->activeSelf());
  EXPECT_TRUE(g.board->UI_Keyboard->Button_Submitte_NotActive->activeSelf());
  g.Type("هس");  // the sixth letter is refused
  g.h.Frame(kDt);
  EXPECT_EQ(g.board->Words, "پرنده");
  // KeySelected holds the accepted keys only. It ends at 5 while six presses were made, so it
  // cannot be used to count presses.
  EXPECT_EQ(g.board->KeySelected.size(), 5u);
  const char* cells[] = {"پ", "ر", "ن", "د", "ه"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g.CellText(0, i), cells[i]) << "cell " << i;
    EXPECT_EQ(g.CellLook(0, i), "enter");
  }
  EXPECT_EQ(g.Clips("key"), 6) << "every press sounds, the refused one too";
  EXPECT_TRUE(g.board->UI_Keyboard->Button_Submitte->activeSelf());
  EXPECT_FALSE(g.board->UI_Keyboard->Button_Submitte_NotActive->activeSelf());

  g.board->UI_Keyboard->Remove();
  g.h.Frame(kDt);
  // Words is UTF-8 and each of these letters takes two bytes, so a removal has to drop a whole
  // letter, not one byte.
  EXPECT_EQ(g.board->Words, "پرند");
  EXPECT_EQ(g.CellText(0, 4), "");
  EXPECT_EQ(g.CellLook(0, 4), "");
  EXPECT_FALSE(g.board->UI_Keyboard->Button_Submitte->activeSelf());
  // A row's ActiveIndex is the place the next letter goes to. Five letters bring it to 5 and one
  // removal back to 4, the cell that was just emptied.
  EXPECT_EQ(g.Row(0).ActiveIndex, 4);
}

TEST(Board, RemoveOnAnEmptyRowDoesNothingAndIsSilent) {
  MatchRig g;
  // Counts every sound played so far, not just the removal clip, so a sound of another kind on the
  // empty row would also show.
  const auto before = g.h.audio().played.size();
  g.board->RemoveWord();
  EXPECT_EQ(g.h.audio().played.size(), before);
  EXPECT_EQ(g.Row(0).ActiveIndex, 0);
  g.Type("ب");
  g.board->RemoveWord();
  g.board->RemoveWord();
  EXPECT_EQ(g.Clips("key"), 1);
  EXPECT_EQ(g.Clips("remove"), 1) << "one removal sounds, the one on the empty row does not";
  EXPECT_TRUE(g.board->KeySelected.empty());
}

// Key looks under scored rows, row after row: a look never goes down, a letter typed
// twice gets both codes in position order, and a code other than 0, 1, 2 changes nothing.
TEST(Board, ScoredRowsColourKeysWithoutEverLoweringThem) {
  // One scored row: code i belongs to the letter at position i, so word and codes are both five
  // long.
  struct Row {
    const char* word;
    std::vector<int> codes;
  };
  struct Case {
    const char* label;
    std::vector<Row> rows;
    // The state expected after the last row. Status alone is not enough, because a wrong key and
    // an untouched one both hold 0; only the look tells them apart.
    std::map<std::string, std::pair<const char*, int>> keys;  // letter: look, status
  };
  // In "بابون" the first letter stands at positions 0 and 2. Codes {0, 0, 1, 0, 0} give that key 0
  // and then 1, which raises it to included; {1, 0, 0, 0, 0} give it 1 and then 0, and the 0 must
  // not lower it.
  const Case cases[] = {
      {"included then wrong stays included",
       {{"باران", {1, 0, 0, 0, 0}}, {"بابان", {0, 0, 0, 0, 0}}},
       {{"ب", {"included", 1}}, {"ا", {"wrong", 0}}}},
      {"wrong then included turns included",
       {{"بارون", {0, 0, 0, 0, 0}}, {"بارون", {1, 0, 0, 0, 0}}},
       {{"ب", {"included", 1}}}},
      {"correct never changes",
       {{"بارون", {2, 0, 0, 0, 0}}, {"بارون", {1, 0, 0, 0, 0}}, {"بارون", kAllWrong}},
       {{"ب", {"correct", 2}}}},
      {"included turns correct", {{"بارون", {1, 0, 0, 0, 0}}, {"بارون", {2, 0, 0, 0, 0}}}, {{"ب", {"correct", 2}}}},
      {"twice in a row: correct then wrong", {{"بابون", {2, 0, 0, 0, 0}}}, {{"ب", {"correct", 2}}}},
      {"twice in a row: wrong then included", {{"بابون", {0, 0, 1, 0, 0}}}, {{"ب", {"included", 1}}}},
      {"twice in a row: included then wrong", {{"بابون", {1, 0, 0, 0, 0}}}, {{"ب", {"included", 1}}}},
      {"a code such as 3 leaves its key alone",
       {{"بارون", {3, 2, 1, 0, 2}}},
       {{"ب", {"general", 0}},
        {"ا", {"correct", 2}},
        {"ر", {"included", 1}},
        {"و", {"wrong", 0}},
        {"ن", {"correct", 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchRig g;
    for (const Row& r : c.rows) {
      // The letters must be typed before the codes arrive, since scoring clears them. There is no
      // wait between rows, so the next word starts while the row before it may still be turning.
      g.Type(r.word);
      g.board->SetWordsStatus(r.codes);
    }
    g.WaitForReveal();  // the keys take their looks once a row has turned
    for (auto& [letter, expected] : c.keys) {
      KeyboardKey* k = g.Key(letter);
      ASSERT_NE(k, nullptr);
      EXPECT_EQ(MatchRig::KeyLook(*k), expected.first) << letter;
      EXPECT_EQ(k->status, expected.second) << letter;
    }
    // Counts scored rows whatever their codes, so the row with a code 3 moves the board on too.
    EXPECT_EQ(g.board->ActiveIndex, static_cast<int>(c.rows.size()));
  }
}

// A scored row turns over cell after cell, each cell taking its score's look and letter
// colour when edge-on; its keys take theirs once the whole row has turned. The board
// moves on at once.
TEST(Board, AScoredRowTurnsCellByCellThenColoursItsKeys) {
  MatchRig g;
  g.Type("بارون");
  // Raised by hand, as no submit comes before the codes here, to show that a scored row takes the
  // overlay down.
  g.canvas->ShowLoading(true);
  // Read before scoring with no frame in between, so the start of each cell's turn can be compared
  // exactly with this time plus its stagger.
  const double start = g.h.engine().time().time;
  // Uses each of the codes 0, 1 and 2 and one outside them. Code 2 comes twice, at cells 0 and 4,
  // yet the "correct" clip has played only once when this call returns.
  g.board->SetWordsStatus({2, 1, 0, 3, 2});
  EXPECT_FALSE(g.canvas->UI_Loading->activeSelf());
  EXPECT_EQ(g.Clips("correct"), 1);
  EXPECT_TRUE(g.board->Words.empty());
  EXPECT_TRUE(g.board->KeySelected.empty());
  EXPECT_EQ(g.board->ActiveIndex, 1);
  EXPECT_EQ(g.board->rowscount, 1);
  // The whole reveal is already booked with the engine when scoring returns, before a frame has
  // run.
  EXPECT_GE(g.h.engine().AnimatingUntil(), start + WordElement::kRevealSeconds);

  // Cell 3 has code 3, so it keeps the "enter" look and, in the list below, the typed letter
  // colour. Cell 2, the wrong one, takes the row's plain Color.
  const char* looks[] = {"correct", "included", "wrong", "enter", "correct"};
  const platform::Color letters[] = {g.Row(0).CorrectColor, g.Row(0).IncludedColor, g.Row(0).Color, g.Row(0).TypedColor,
                                     g.Row(0).CorrectColor};
  // Runs whole frames until the clock reaches t, so it can stop up to one frame late. It does
  // nothing if t has already passed.
  auto until = [&](double t) {
    while (g.h.engine().time().time < t) g.h.Frame(kDt);
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const platform::GameObject& cell = g.Row(0).WordFrames[static_cast<std::size_t>(i)]->gameObject();
    const double turn = start + i * WordElement::kFlipStagger;
    if (i == 3) {
      EXPECT_EQ(cell.tween->kind, platform::TweenKind::Pop) << "a code such as 3 does not turn its cell";
    } else {
      ASSERT_TRUE(cell.tween);
      EXPECT_EQ(cell.tween->kind, platform::TweenKind::Flip);
      EXPECT_DOUBLE_EQ(cell.tween->start, turn);
    }
    // The look changes halfway through the flip. Aiming 1.5 frames before that point leaves room
    // for the overshoot of up to one frame, so the check still falls before the change.
    until(turn + WordElement::kFlipSeconds / 2 - 1.5 * kDt);
    EXPECT_EQ(g.CellLook(0, i), "enter") << "not edge-on yet";
    until(turn + WordElement::kFlipSeconds / 2 + kDt);
    EXPECT_EQ(g.CellLook(0, i), looks[i]);
    EXPECT_EQ(g.Row(0).WordFrames[static_cast<std::size_t>(i)]->character->text->color, letters[i]);
  }
  // By now the last cell has taken its look, and the keys still have not.
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ب")), "general") << "the keys wait for the whole row";
  until(start + WordElement::kRevealSeconds + kDt);
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ب")), "correct");
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ا")), "included");
  EXPECT_EQ(g.Key("ب")->gameObject().tween->kind, platform::TweenKind::Pop) << "a key that changes its look pops";
  g.Type("پ");
  EXPECT_EQ(g.CellText(1, 0), "پ");
}

// With reduced motion nothing turns, pops or shakes: a scored row and its keys show
// their looks in the frame the score arrives, and a refused guess only empties its row.
TEST(Board, WithReducedMotionARowShowsItsScoresAtOnceAndNothingMoves) {
  MatchRig g;
  g.h.engine().appearance().reducedMotion = true;
  g.Type("بارون");
  g.board->SetWordsStatus({2, 1, 0, 3, 2});
  const char* looks[] = {"correct", "included", "wrong", "enter", "correct"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.CellLook(0, i), looks[i]) << "cell " << i;
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ب")), "correct");
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ا")), "included");
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ر")), "wrong");
  g.Type("ببببب");
  g.board->submit();
  g.Receive(R"({"entity":"match","type":"wrong_word"})", "err");
  g.h.Frame(kDt);
  EXPECT_EQ(g.CellText(1, 0), "");
  for (platform::GameObject* row : g.board->WordList) EXPECT_FALSE(row->tween) << row->name();
  for (KeyboardKey* key : g.board->AllKeys()) EXPECT_FALSE(key->gameObject().tween) << key->KeyWOrd;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(g.Row(0).WordFrames[static_cast<std::size_t>(i)]->gameObject().tween);
  EXPECT_FALSE(g.h.engine().Animating());
}

TEST(Board, SubmitSendsTheGuessOrTheAfterLossGuessUnderItsRules) {
  struct Case {
    const char* label;
    const char* typed;
    // Any text here means the player has already lost: the guess then goes to validate instead of
    // submit.
    std::string answer;  // the match state's AnswerWord
    bool waiting, timeUp;
    std::vector<std::string> sent;
  };
  // Each refused case breaks one rule only: the letter count, the waiting mode or the time left.
  // The others stay satisfied, so the refusal can be put down to that rule.
  const Case cases[] = {
      {"a guess", "پرنده", "", false, false, {"/topic/match/submit"}},
      {"after a loss", "پرنده", "ستاره", false, false, {"/topic/match/validate"}},
      {"four letters", "پرند", "", false, false, {}},
      {"waiting for the rival", "پرنده", "", true, false, {}},
      {"less than 0.5 s left", "پرنده", "", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchRig g;
    // Typing comes before the waiting flag is set, because waiting mode refuses letters. In the
    // other order the row would be empty, and the case would pass on the letter count instead.
    g.Type(c.typed);
    g.State([&](match::MatchState& s) { s.AnswerWord = c.answer; });
    g.board->WatingMode = c.waiting;
    g.board->SubmitTimeEnd = c.timeUp;
    g.board->submit();
    EXPECT_EQ(g.Sent(), c.sent);
    // The sound and the overlay follow the sending. A refused submit must raise neither, or the
    // player would face an overlay with no answer on its way.
    const bool sent = !c.sent.empty();
    EXPECT_EQ(g.Clips("submit"), sent ? 1 : 0);
    EXPECT_EQ(g.canvas->UI_Loading->activeSelf(), sent);
    if (sent) {
      EXPECT_NE(g.transport.sent.back().find("\"word\":\"پرنده\""), std::string::npos) << g.transport.sent.back();
      EXPECT_EQ(g.board->Words, "پرنده") << "the letters stay until the answer";
    }
  }
}

TEST(Board, WaitingModeFreezesTypingAndRemoval) {
  MatchRig g;
  g.Type("پر");
  g.board->WatingMode = true;
  g.Type("ن");
  g.board->RemoveWord();
  EXPECT_EQ(g.board->Words, "پر");
  EXPECT_EQ(g.Clips("key"), 3) << "the refused key still sounds";
  EXPECT_EQ(g.Clips("remove"), 0);
}

TEST(Board, TheScrollFollowHeadsForTheRowsInPlay) {
  struct Case {
    int rowscount;
    float target;  // -1: no movement
  };
  // From three rows on, the target is 1 - 0.14 * (rows - 2): 3 rows give 0.86 and 9 give 0.02. One
  // or two rows stay at the top, 1.0, and from ten on nothing moves.
  const Case cases[] = {{1, 1.0f},  {2, 1.0f},  {3, 0.86f}, {4, 0.72f}, {5, 0.58f}, {6, 0.44f},
                        {7, 0.30f}, {8, 0.16f}, {9, 0.02f}, {10, -1},   {11, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rowscount);
    MatchRig g;
    // One less than the case asks for, since SetWordsStatus adds the row itself.
    g.board->rowscount = c.rowscount - 1;
    // Starts away from every target in both directions, so a move and the lack of one can both be
    // seen. A follow also brings x to 0.
    g.board->wordlist->scroll->normalizedPosition = {0.3f, 0.5f};
    g.board->SetWordsStatus(kAllWrong);
    ASSERT_EQ(g.board->rowscount, c.rowscount);
    EXPECT_TRUE(g.board->ChangeFlag);
    // Still inside the 1.5 s that a follow lasts, but late enough to be within 0.001 of the
    // target. The 0.2 s further down cross the stop.
    g.RunFor(1.4);
    const platform::Vec2 at = g.board->wordlist->scroll->normalizedPosition;
    if (c.target < 0) {
      EXPECT_FLOAT_EQ(at.y, 0.5f);
      EXPECT_FLOAT_EQ(at.x, 0.3f);
    } else {
      EXPECT_NEAR(at.y, c.target, 1e-3);
      EXPECT_NEAR(at.x, 0.f, 1e-3);
    }
    g.RunFor(0.2);
    EXPECT_FALSE(g.board->ChangeFlag) << "raised and cleared even without movement";
  }
}

TEST(Board, TheScrollStops1_5sAfterTheFirstCallNotTheLast) {
  MatchRig g;
  g.Type("پ");
  g.RunFor(1.0);
  g.Type("ر");
  // One frame short of 1.5 s after the first letter. Counted from the second letter, the stop
  // would not come until 2.5 s.
  g.RunFor(0.5 - kDt);
  EXPECT_TRUE(g.board->ChangeFlag);
  g.RunFor(2 * kDt);
  EXPECT_FALSE(g.board->ChangeFlag) << "the later letter did not postpone the first stop";
  const float y = g.board->wordlist->scroll->normalizedPosition.y;
  g.RunFor(0.5);
  EXPECT_FLOAT_EQ(g.board->wordlist->scroll->normalizedPosition.y, y);
}

TEST(Board, AWrongWordEmptiesTheRowAndShowsTheNoticeForFiveSeconds) {
  MatchRig g;
  g.Type("بارون");
  // Gives one key the included look and moves play to row 1, so the wrong word below has a key
  // look to preserve and an earlier row to leave alone.
  g.board->SetWordsStatus({1, 0, 0, 0, 0});
  g.WaitForReveal();
  g.Type("ببببب");
  g.board->submit();
  ASSERT_TRUE(g.canvas->UI_Loading->activeSelf());
  g.Receive(R"({"entity":"match","type":"wrong_word"})", "err");
  g.h.Frame(kDt);
  ASSERT_TRUE(g.board->WordList[1]->tween);
  EXPECT_EQ(g.board->WordList[1]->tween->kind, platform::TweenKind::Shake) << "the row shakes";
  EXPECT_EQ(g.Clips("invalid"), 1);
  EXPECT_TRUE(g.board->Words.empty());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.CellText(1, i), "");
  // The row starts again at its first cell while the board's ActiveIndex stays at 1, so the next
  // try is typed into the same row.
  EXPECT_EQ(g.Row(1).ActiveIndex, 0);
  EXPECT_EQ(g.board->ActiveIndex, 1) << "the row counters do not move";
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("ب")), "included") << "keys keep their looks";
  EXPECT_FALSE(g.canvas->UI_Loading->activeSelf());
  EXPECT_TRUE(g.canvas->UI_WrongWord->activeSelf());

  g.RunFor(3.0);
  g.canvas->OpenUI_WrongWord();  // a second notice within the five seconds
  // Ends one frame short of five seconds after the first opening. Had the second opening restarted
  // the time, the notice would stay until about eight seconds.
  g.RunFor(2.0 - kDt);
  EXPECT_TRUE(g.canvas->UI_WrongWord->activeSelf());
  g.RunFor(2 * kDt);
  EXPECT_FALSE(g.canvas->UI_WrongWord->activeSelf()) << "the second opening did not extend the first";
}

TEST(Board, InputAfterTheTenthRowIsIgnored) {
  MatchRig g;
  for (int r = 0; r < 10; ++r) {
    g.Type("بارون");
    g.board->SetWordsStatus(kAllWrong);
  }
  // Rows run from 0 to 9 and ActiveIndex is now 10, so there is no row for these calls to work on.
  // Each must leave without using the index.
  g.Type("پ");
  g.board->RemoveWord();
  g.board->ResetRow();
  g.board->Ability_CorrectWords("پ", 1);
  EXPECT_TRUE(g.board->Words.empty());
  EXPECT_EQ(g.board->ActiveIndex, 10);
}

TEST(Board, ARowNeverWritesPastItsFifthCell) {
  MatchRig g;
  WordElement& row = g.Row(0);
  // Letters go straight to the row, past the board's own five-letter limit, so the row's own bound
  // is what is tested. The sixth and seventh are dropped.
  for (const char* letter : {"ا", "ب", "پ", "ت", "ث", "ج", "چ"}) row.SetSellsItem(letter);
  EXPECT_EQ(row.ActiveIndex, 5);
  EXPECT_EQ(g.CellText(0, 4), "ث");

  // A cell that already holds a letter at the next place sends the letter one further;
  // at the last cell there is no further one.
  WordElement& next = g.Row(1);
  for (const char* letter : {"ا", "ب", "پ", "ت"}) next.SetSellsItem(letter);
  next.WordFrames[4]->character->text->text = "ی";
  next.SetSellsItem("ج");
  EXPECT_EQ(next.ActiveIndex, 4);
  EXPECT_EQ(g.CellText(1, 4), "ی");
  // Cells 2 and 3 both hold letters. The row looks just one cell ahead and does not search for a
  // free one: the letter overwrites cell 3, and the next place becomes 4.
  next.ActiveIndex = 2;
  next.SetSellsItem("ج");  // cell 2 is taken: into cell 3
  EXPECT_EQ(next.ActiveIndex, 4);
  EXPECT_EQ(g.CellText(1, 3), "ج");
}

}  // namespace
}  // namespace wr::board::testing
