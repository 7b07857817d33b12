// A match link that drops and comes back mid-match: the new STOMP session fetches the
// match, and the rows the server scored meanwhile redraw the board and both headers,
// each row once, on the clock the match already had.

#include <gtest/gtest.h>

#include "board/MatchRig.h"
#include "names/Names.h"

namespace wr::board::testing {
namespace {

class Resume : public ::testing::Test {
protected:
  void Submit(const std::string& word) {
    g.Type(word);
    g.h.Frame(kDt);
    g.board->UI_Keyboard->Button_Submitte->button->onClick();
  }
  // The link drops and reconnects; the server greets the new session.
  void DropAndReconnect() {
    g.link->CloseConnection();
    g.link->Connect();
    g.link->Receive(std::string("CONNECTED\nversion:1.2\nuser-name:me\n\n") + '\0');
    g.h.Frame(kDt);
  }
  // The fetched match, with the rows of each player ("" leaves "matrix" out).
  void ProvideMatch(const std::string& ownMatrix, const std::string& rivalMatrix) {
    auto player = [](const std::string& user, const std::string& matrix) {
      return R"({"user":)" + user + (matrix.empty() ? "" : R"(,"matrix":)" + matrix) + "}";
    };
    g.Receive(
        R"({"event":"provideMatch","match":{"createdDate":")" + IsoUtc(created) + R"(","players":[)" +
        player(R"({"id":"me","name":"من","tag":"1","level":"4","loss":"0","win":"0"})", ownMatrix) + "," +
        player(R"({"id":"r","name":"حریف","tag":"2","level":"7","loss":"1","win":"2","avatar":"5"})", rivalMatrix) +
        "]}}");
    g.h.Frame(kDt);
  }

  MatchRig g{0};
  const platform::WallTime created = std::chrono::floor<std::chrono::milliseconds>(g.h.engine().Now());
};

TEST_F(Resume, RowsScoredWhileTheLinkWasDownAreDrawnOnceFromTheFetchedMatch) {
  ProvideMatch("", "");
  const platform::WallTime end = g.header->matchEnd();
  Submit("پرنده");
  ASSERT_TRUE(g.canvas->UI_Loading->activeSelf());

  // The server scored the guess and the rival played twice; the link heard none of it.
  DropAndReconnect();
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/submit", "/topic/match/fetch"}));
  ProvideMatch("[[0,1,0,0,2]]", "[[0,0,1,0,0],[1,0,0,0,2]]");
  g.WaitForReveal();

  EXPECT_FALSE(g.canvas->UI_Loading->activeSelf());
  EXPECT_EQ(g.CellText(0, 0), "پ") << "the typed guess keeps its letters";
  EXPECT_EQ(g.CellLook(0, 1), "included");
  EXPECT_EQ(g.CellLook(0, 4), "correct");
  EXPECT_EQ(MatchRig::KeyLook(*g.Key("پ")), "wrong");
  EXPECT_EQ(g.board->ActiveIndex, 1);
  EXPECT_EQ(LiveRows(g.header->OwnList), 1);
  EXPECT_EQ(g.header->OwnPlayerTrys->text->text, "1");
  EXPECT_EQ(LiveRows(g.header->RivalList), 2);
  EXPECT_EQ(g.header->RivalPlayerTrys->text->text, "2");
  EXPECT_EQ(g.header->matchEnd(), end) << "the clock keeps the match's own start";

  // The same rows fetched again, then the next row as it comes: nothing counts twice.
  ProvideMatch("[[0,1,0,0,2]]", "[[0,0,1,0,0],[1,0,0,0,2]]");
  EXPECT_EQ(g.board->ActiveIndex, 1);
  Submit("ستاره");
  g.Receive(R"({"event":"submitted","me":true,"entity":[2,2,2,2,2]})");
  g.h.Frame(kDt);
  g.WaitForReveal();
  EXPECT_EQ(g.CellText(1, 0), "س");
  EXPECT_EQ(g.CellLook(1, 0), "correct");
  EXPECT_EQ(g.board->ActiveIndex, 2);
  EXPECT_EQ(g.header->OwnPlayerTrys->text->text, "2");
}

TEST_F(Resume, AGuessTheServerNeverScoredStaysTypedAndGoesAgain) {
  ProvideMatch("", "");
  Submit("پرنده");
  DropAndReconnect();
  // The rival has a row, so the fetched match carries both matrices; the own one is empty.
  ProvideMatch("[]", "[[0,0,1,0,0]]");
  EXPECT_FALSE(g.canvas->UI_Loading->activeSelf()) << "nothing is outstanding any more";
  EXPECT_EQ(g.board->ActiveIndex, 0);
  EXPECT_EQ(g.CellText(0, 4), "ه");
  EXPECT_EQ(g.CellLook(0, 0), "enter") << "not scored";
  EXPECT_EQ(LiveRows(g.header->RivalList), 1);

  g.transport.sent.clear();
  g.board->UI_Keyboard->Button_Submitte->button->onClick();
  EXPECT_EQ(g.Sent(), (std::vector<std::string>{"/topic/match/submit"}));
}

// The header's own fetch on a live link answers before a submit still in flight: the
// busy overlay stays up until the submit's answer, so the guess cannot go twice.
TEST_F(Resume, AFetchOnALiveLinkLeavesASubmitInFlightToItsAnswer) {
  ProvideMatch("", "");
  Submit("پرنده");
  ProvideMatch("[]", "[[0,0,1,0,0]]");
  EXPECT_TRUE(g.canvas->UI_Loading->activeSelf());
  EXPECT_TRUE(g.canvas->BoardCovered()) << "the keys would send the guess twice";

  g.Receive(R"({"event":"submitted","me":true,"entity":[0,1,0,0,2]})");
  g.h.Frame(kDt);
  EXPECT_FALSE(g.canvas->UI_Loading->activeSelf());
  EXPECT_EQ(g.board->ActiveIndex, 1);
}

TEST_F(Resume, AResultPanelStaysAsItIsWhenTheLinkComesBack) {
  ProvideMatch("", "");
  Submit("ستاره");
  g.Receive(R"({"event":"submitted","me":true,"entity":[2,2,2,2,2]})");
  g.Receive(R"({"event":"victory","current":true,"answer":"ستاره","lvl1":"4","lvl2":"4","xp1":"10","xp2":"40"})");
  g.h.Frame(kDt);
  ASSERT_TRUE(g.canvas->UI_ResultWin->activeSelf());
  DropAndReconnect();
  ProvideMatch("[[2,2,2,2,2]]", "[]");
  EXPECT_TRUE(g.canvas->UI_ResultWin->activeSelf());
  EXPECT_EQ(g.board->ActiveIndex, 1);
  EXPECT_EQ(g.header->OwnPlayerTrys->text->text, "1");
}

}  // namespace
}  // namespace wr::board::testing
