// The match header: the clock against the server's clock with its 3 s and 0.5 s edges,
// the end of the clock, and the mini rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "board/IndicatorElement.h"
#include "board/MatchRig.h"
#include "board/UI_Header_MultiplayerExtended.h"
#include "names/Names.h"
#include "names/PrefKeys.h"

namespace wr::board::testing {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

// Checks the match header by setting when a match ends, moving the engine's clock by frames and
// reading the texts, colours and board flags that each tick leaves. The end is the start in the
// match state plus the league's duration: rig 0 gives 120 s, 1 gives 180 and 3, the single-player
// game, 300. A test can change the start or overrule the end with SetMatchEnd. The tick also
// closes hints and then submits on the board, so timing errors here reach play. This helper turns
// fractional seconds into clock units, cutting off what is smaller than one unit.
platform::WallTime::duration Span(double seconds) {
  return std::chrono::duration_cast<platform::WallTime::duration>(Seconds(seconds));
}

TEST(Header, TheClockShowsMinutesAndSecondsAndClosesHintsThenSubmits) {
  struct Case {
    double left;  // seconds left at the tick
    // The separate minute and second texts have no leading zero, while the joined one pads its
    // seconds: 65 s give "1", "5" and "1:05".
    const char *min, *sec, *time;
    // The two edges differ. Hints are closed at exactly 3.0 s, but at exactly 0.5 s a submit is
    // still allowed and is refused only below that.
    bool hintsClosed, submitClosed;
  };
  // Parts of a second are cut off, so 3.25 shows as 3. For 3725 s, 62 full minutes and 5 s, the
  // minutes wrap at 60 and leave 2:05.
  const Case cases[] = {
      {65, "1", "5", "1:05", false, false},     {3.25, "0", "3", "0:03", false, false},
      {3.0, "0", "3", "0:03", true, false},     {0.5, "0", "0", "0:00", true, false},
      {0.49, "0", "0", "0:00", true, true},     {0.4, "0", "0", "0:00", true, true},
      {3725, "2", "5", "2:05", false, false},  // hours are not shown
      {754, "12", "34", "12:34", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    MatchRig g(0);
    // Fixes the length that the time left is divided by for the mask, whatever the league's own
    // duration is.
    g.header->matchDur = 120;
    // The frame moves the clock by kDt before the tick.
    g.header->SetMatchEnd(g.h.engine().Now() + Span(c.left + kDt));
    g.h.Frame(kDt);
    EXPECT_EQ(g.header->Min->text->text, c.min);
    EXPECT_EQ(g.header->Sec->text->text, c.sec);
    EXPECT_EQ(g.header->Time->text->text, c.time) << "one time as a clock reads it";
    EXPECT_EQ(g.board->HintTimeEnd, c.hintsClosed);
    EXPECT_EQ(g.board->SubmitTimeEnd, c.submitClosed);
    const float share = static_cast<float>(c.left) / 120.f;
    // The share is not held to 1: 3725 s of 120 give about 31. A float's error grows with its
    // value, so the tolerance grows with it above 1.
    EXPECT_NEAR(g.header->TimeMask->image->fillAmount, share, 1e-6 * std::max(1.f, share));
  }
}

// In its last ten seconds the clock turns red and pulses and ticks once a second; the
// extended header's clock pulses without a sound of its own.
TEST(Header, TheClockTurnsUrgentInItsLastSeconds) {
  MatchRig g(0);
  platform::Engine& e = g.h.engine();
  // Kept from before the alarm, so the end of the test can check that these exact colours return.
  const platform::Color calmBack = g.header->ClockBack->image->color, calmText = g.header->Time->text->color;
  // 12 s of the league's 120 left, by the match record both headers count from.
  g.State([&](match::MatchState& s) { s.StartTime = e.Now() - Span(108); });
  g.h.Frame(kDt);
  EXPECT_EQ(g.header->ClockBack->image->color, calmBack);
  EXPECT_EQ(g.Clips("tick"), 0);
  g.RunFor(2.0);  // 10 s left, less a frame
  EXPECT_EQ(g.header->ClockBack->image->color, platform::Color::Danger);
  EXPECT_EQ(g.header->Time->text->color, platform::Color::TextOnDanger);
  EXPECT_EQ(g.header->TimeMask->image->color, platform::Color::Danger);
  ASSERT_TRUE(g.header->Time->tween);
  EXPECT_EQ(g.header->Time->tween->kind, platform::TweenKind::Pulse);
  const int ticks = g.Clips("tick");
  // Crossing the ten-second mark gives one tick, not one for each frame spent below it.
  EXPECT_EQ(ticks, 1);
  g.RunFor(3.0);
  EXPECT_EQ(g.Clips("tick"), ticks + 3) << "one tick a second";

  g.canvas->OpenUI_Header_MultiplayerExtended();
  g.RunFor(1.0);
  auto* extended = g.canvas->UI_Header_MultiplayerExtended->GetComponent<UI_Header_MultiplayerExtended>();
  // The second clock is urgent too, but this second adds just one tick to the count. With a sound
  // of its own it would have added two.
  EXPECT_EQ(extended->ClockBack->image->color, platform::Color::Danger);
  EXPECT_EQ(g.Clips("tick"), ticks + 4) << "only the header strip ticks";

  // A later match record with more time calms the clock again.
  g.State([&](match::MatchState& s) { s.StartTime = e.Now(); });
  g.h.Frame(kDt);
  EXPECT_EQ(g.header->ClockBack->image->color, calmBack);
  EXPECT_EQ(g.header->Time->text->color, calmText);
}

TEST(Header, TheClockRunsOnTheServersTimeFromTheLeaguesDuration) {
  // With false the rig leaves entering the scene to the test. The offset and the start time have
  // to be in place before Enter, since the checks read what the header shows on arrival.
  MatchRig g(1, false);
  g.h.prefs().SetFloat(names::pref::ClockOffset, 30);  // the server is 30 s ahead
  g.State([&](match::MatchState& s) { s.StartTime = g.h.engine().Now(); });
  g.Enter(names::scene::Multiplayer);
  EXPECT_EQ(g.header->matchDur, 180);
  EXPECT_EQ(g.header->matchEnd(), g.header->MatchStart + 180s);
  // 180 s less the offset less the time since the start.
  const double since = Seconds(g.h.engine().Now() - g.header->MatchStart).count();
  EXPECT_NEAR(g.header->endtimespan.count(), 150 - since, 1e-6);
  // 180 s less the 30 s offset leave 150, and entering the scene has used up a little of that.
  // Just under 150 s, with the fraction cut off, reads 2 and 29.
  EXPECT_EQ(g.header->Min->text->text, "2");
  EXPECT_EQ(g.header->Sec->text->text, "29");
  EXPECT_EQ(g.header->OwnPlayerName->text->text, "من");
  EXPECT_EQ(g.header->RivalPlayerName->text->text, "حریف");
}

// A match created near the clock's last year, or a stored offset of centuries (a launch
// answer's odd "time"), is counted without overflowing the nanosecond clock.
TEST(Header, TheClockHoldsMatchTimesAndOffsetsAtTheEndsOfTheClock) {
  struct Case {
    const char* label;
    std::optional<platform::WallTime> start;  // nullopt: now
    float offset;
    bool over;
  };
  // A signed 64-bit count of nanoseconds since 1970 runs out on this very evening. Adding the
  // league's 180 s would pass its end, so the sum has to be held at the limit.
  const auto lastYear = platform::WallTime(std::chrono::sys_days(std::chrono::year(2262) / 4 / 11) + 23h + 47min);
  // An offset of 1e10 s is about 317 years, more than the roughly 292 years that such a count can
  // hold. It cannot even be converted to nanoseconds before it is limited.
  const Case cases[] = {
      {"a start 180 s before the clock's end", lastYear, 0, false},
      {"the server centuries ahead", std::nullopt, 1e10f, true},
      {"the server centuries behind", std::nullopt, -1e10f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchRig g(1, false);
    g.h.prefs().SetFloat(names::pref::ClockOffset, c.offset);
    g.State([&](match::MatchState& s) { s.StartTime = c.start.value_or(g.h.engine().Now()); });
    g.Enter(names::scene::Multiplayer);
    // A sum that overflowed would wrap round to a time long before the start.
    EXPECT_GE(g.header->matchEnd(), g.header->MatchStart);
    // A server far ahead puts the match in the past, so the time left is negative; one far behind
    // leaves it positive. The sign must survive the limiting.
    EXPECT_EQ(g.header->endtimespan.count() < 0, c.over) << g.header->endtimespan.count();
    EXPECT_EQ(g.board->HintTimeEnd, c.over);
  }
}

TEST(Header, AFrameThatStepsOverBothEdgesStillClosesHintsAndSubmits) {
  MatchRig g(0);
  g.header->SetMatchEnd(g.h.engine().Now() + 1s);
  // One frame goes from 1 s left to 1 s past the end, so no tick ever sees a value between the
  // edges and zero. The flags must come from comparing with each edge, not from catching a moment
  // near it.
  g.h.Frame(2.0);
  EXPECT_TRUE(g.board->HintTimeEnd);
  EXPECT_TRUE(g.board->SubmitTimeEnd);
  // Fills the row, so that the closed clock and not a missing letter is what stops the submit.
  g.Type("پرنده");
  g.board->submit();
  EXPECT_TRUE(g.Sent().empty());
}

// Online a player already beaten, alone a player playing on after a loss: for them the
// clock's end opens the final loss, once.
TEST(Header, TheEndOfTheClockTurnsOnlyABeatenPlayersLossFinal) {
  struct Case {
    const char* label;
    int league;
    bool beaten;
  };
  for (const Case& c : {Case{"online, not beaten", 0, false}, Case{"online, beaten", 0, true},
                        Case{"alone, not beaten", 3, false}, Case{"alone, playing on", 3, true}}) {
    SCOPED_TRACE(c.label);
    const bool beaten = c.beaten;
    MatchRig g(c.league);
    g.State([&](match::MatchState& s) {
      (c.league == 3 ? s.PlayingOn : s.Defeat) = beaten;
      s.AnswerWord = "ستاره";
    });
    g.header->SetMatchEnd(g.h.engine().Now() + 1s);
    g.RunFor(1.0 + 2 * kDt);
    const std::string min = g.header->Min->text->text, sec = g.header->Sec->text->text;
    g.RunFor(2.0);
    EXPECT_EQ(g.header->Min->text->text, min) << "the texts keep their last values";
    EXPECT_EQ(g.header->Sec->text->text, sec);
    EXPECT_EQ(g.canvas->UI_ResultLose->activeSelf(), beaten);
    EXPECT_EQ(g.header->flagtime, beaten);
    EXPECT_EQ(g.api->refreshes, beaten ? 1 : 0) << "Lose raised exactly once, or never";
    if (beaten) { EXPECT_EQ(g.canvas->UI_ResultLose->Child("Box/Answer/AnswerWord")->text->text, "ستاره"); }
    g.State([](match::MatchState& s) { EXPECT_FALSE(s.PlayingOn); });
  }
}

TEST(Header, MiniRowsFollowTheScoredRowsAndARebuildReplacesThem) {
  MatchRig g(0);
  g.Receive(R"({"event":"submitted","me":true,"entity":[2,0,0,1,0]})");
  g.Receive(R"({"event":"submitted","me":true,"entity":[2,2,0,1,0]})");
  g.h.Frame(kDt);
  g.Receive(R"({"event":"submitted","me":false,"entity":[0,0,0,0,1]})");
  g.h.Frame(kDt);
  EXPECT_EQ(LiveRows(g.header->OwnList), 1) << "two events before one pass: one row shown";
  EXPECT_EQ(LiveRows(g.header->RivalList), 1);
  EXPECT_EQ(g.header->RivalPlayerTrys->text->text, "1");

  // The record brings all rows of both players, three and two. They replace the one row already
  // shown on each side; adding them would give four and three.
  const std::string me = R"({"user":{"id":"me","name":"من","tag":"1","level":"4","loss":"0","win":"0"},)"
                         R"("matrix":[[2,0,0,1,0],[2,2,0,1,0],[2,2,2,2,1]]})";
  const std::string rival = R"({"user":{"id":"r1","name":"حریف","tag":"2","level":"7","loss":"1","win":"2"},)"
                            R"("matrix":[[0,0,0,0,1],[1,1,0,0,1]]})";
  g.Receive(R"({"event":"provideMatch","match":{"createdDate":")" + IsoUtc(g.h.engine().Now()) + R"(","players":[)" +
            me + "," + rival + "]}}");
  g.h.Frame(kDt);
  EXPECT_EQ(LiveRows(g.header->OwnList), 3);
  EXPECT_EQ(g.header->OwnPlayerTrys->text->text, "3");
  EXPECT_EQ(LiveRows(g.header->RivalList), 2);
  EXPECT_EQ(g.header->RivalPlayerTrys->text->text, "2");
  g.h.Frame(kDt);  // the replaced rows are released
  // The child count is exact only after the extra frame, when the replaced rows have really gone.
  // Before that, index 2 need not be the last new row.
  ASSERT_EQ(g.header->OwnList->children().size(), 3u);
  auto* last = g.header->OwnList->children()[2]->GetComponent<IndicatorElement>();
  ASSERT_NE(last, nullptr);
  const char* marks[] = {"correct", "correct", "correct", "correct", "included"};
  for (int i = 0; i < 5; ++i) {
    const WordFrame& m = *last->elements[static_cast<std::size_t>(i)];
    // The look is taken from whichever image is active, in this order, and is empty when none is.
    // The expected marks match the record's last row, 2 2 2 2 1.
    const std::string look = m.ImageCorrect->activeSelf()    ? "correct"
                             : m.ImageIncluded->activeSelf() ? "included"
                             : m.ImageWrong->activeSelf()    ? "wrong"
                                                             : "";
    EXPECT_EQ(look, marks[i]) << "mark " << i;
  }
  EXPECT_GT(g.header->OwnList->children()[0]->rect.anchoredPosition.y,
            g.header->OwnList->children()[2]->rect.anchoredPosition.y)
      << "rows stack downwards in arrival order";
}

TEST(Header, ALateMatchRecordFillsTheHeaderAgain) {
  MatchRig g(0);
  // Cut to whole milliseconds so that the time comes back unchanged from its text form and can be
  // compared for equality below.
  const platform::WallTime start = std::chrono::floor<std::chrono::milliseconds>(g.h.engine().Now() - 20s);
  g.Receive(R"({"event":"provideMatch","match":{"createdDate":")" + IsoUtc(start) +
            R"(","players":[{"user":{"id":"r9","name":"تازه","tag":"3","level":"2","loss":"0","win":"0"}}]}})");
  g.h.Frame(kDt);
  // The new record names another rival and start. The header must take both, and the end must move
  // with the start.
  EXPECT_EQ(g.header->RivalPlayerName->text->text, "تازه");
  EXPECT_EQ(g.header->MatchStart, start);
  EXPECT_EQ(g.header->matchEnd(), start + 120s);
}

// On a slow link the match scene opens before the server's record of the match: the clock
// must not count from the last match's start (or from none) and lock the board for good.
TEST(Header, AHeaderFilledBeforeTheMatchRecordNeverLocksTheBoard) {
  struct Case {
    const char* label;
    bool started;  // the "started" event came first, as it does in play
  };
  for (const Case& c : {Case{"after started", true}, Case{"a stale start and no started", false}}) {
    SCOPED_TRACE(c.label);
    MatchRig g(0, false);
    platform::Engine& e = g.h.engine();
    g.State([&](match::MatchState& s) { s.StartTime = e.Now() - 600s; });  // the last match
    if (c.started) g.Receive(R"({"event":"started"})");
    g.Enter(names::scene::Multiplayer);
    g.RunFor(1.0);
    if (c.started) {
      EXPECT_FALSE(g.board->SubmitTimeEnd);
      EXPECT_FALSE(g.board->HintTimeEnd);
      EXPECT_EQ(g.header->Time->text->text, "2:00") << "the whole match ahead, held";
    }

    const platform::WallTime start = std::chrono::floor<std::chrono::milliseconds>(e.Now() - 4s);
    g.Receive(R"({"event":"provideMatch","match":{"createdDate":")" + IsoUtc(start) +
              R"(","players":[{"user":{"id":"r9","name":"تازه","tag":"3","level":"2","loss":"0","win":"0"}}]}})");
    g.RunFor(0.5);
    EXPECT_EQ(g.header->Time->text->text, "1:55");
    EXPECT_FALSE(g.board->SubmitTimeEnd) << "the record leaves the board playable";
    EXPECT_FALSE(g.board->HintTimeEnd);
    g.Type("پرنده");
    g.board->submit();
    EXPECT_EQ(g.Sent(), std::vector<std::string>{"/topic/match/submit"});
  }
}

TEST(Header, TheSinglePlayerHeaderShowsThePlayerAloneAndNoRows) {
  MatchRig g(3);
  // Rig 3 brings up a different header object, one without rival fields or row lists to fill.
  EXPECT_EQ(g.header->gameObject().name(), "UI_Header_Singleplayer");
  EXPECT_EQ(g.header->matchDur, 300);
  EXPECT_EQ(g.header->Coin->text->text, "100");
  EXPECT_EQ(g.header->PlayerLevel->text->text, "4");
  g.Receive(R"({"event":"submitted","me":true,"entity":[2,0,0,1,0]})");
  g.h.Frame(kDt);
  EXPECT_EQ(g.board->ActiveIndex, 1);
  // There is no list to add a mini row to, so the scored row above must reach the board without
  // the header using this null pointer.
  EXPECT_EQ(g.header->OwnList, nullptr);
  g.profile->addGold(-3);  // a count in the single-player scene refreshes this header
  // Gives the count from 100 down to 97 time to reach the text.
  g.RunFor(0.2);
  EXPECT_EQ(g.header->Coin->text->text, "97");
  // The end of the single-player clock is the server's to act on (no loss was shown).
  g.header->SetMatchEnd(g.h.engine().Now() + 1s);
  // Runs a full second past the end. Online a beaten player would get the loss panel here, but in
  // this game nothing may open until the server speaks.
  g.RunFor(2.0);
  EXPECT_TRUE(g.canvas->OpenPanelStack.empty());
}

}  // namespace
}  // namespace wr::board::testing
