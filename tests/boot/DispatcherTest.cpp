// The match event dispatcher: the flags it takes in one pass, in order, and the screens
// it calls, recorded on fake screens. The match link never connects.

#include <gtest/gtest.h>

#include <chrono>

#include "boot/FakeScreens.h"
#include "match/CheckInternetConnection.h"
#include "match/SocketHandler.h"
#include "match/WebsocktResposeAction.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "support/EngineHarness.h"
#include "support/ScriptedTransport.h"

namespace wr::boot::testing {
namespace {

using namespace std::chrono_literals;

// Each test enters a fake scene, sets flags in the match state that the link holds, runs a frame
// and compares the journal with the expected calls. The fake screens and the fake API write to
// that one journal, so it shows the order across them as well as the calls. The link and the API
// sit on objects that survive scene loads, and the state therefore carries over from one scene or
// table case to the next. What would be sent to the server ends up in the scripted transport
// instead.
class Dispatcher : public ::testing::Test {
protected:
  void SetUp() override {
    platform::Engine& e = h.engine();
    // The fake scenes must be registered before a test can load one by name.
    RegisterFakeScenes(e, j);
    platform::GameObject& gm =
        e.Instantiate([this](platform::GameObject& g) { g.AddComponent<FakeApi>(j); }, names::object::Gamemanager);
    e.DontDestroyOnLoad(gm);
    platform::GameObject& s = e.Instantiate(
        [this](platform::GameObject& g) {
          wr::testing::AddScriptedLink(g, transport);
          g.AddComponent<match::WebsocktResposeAction>();
        },
        names::object::socket);
    e.DontDestroyOnLoad(s);
    link = s.GetComponent<match::SocketHandler>();
  }
  // The extra frame lets the new scene settle, and whatever it wrote is then cleared, so a test
  // sees just the calls that follow. The match state is not reset here.
  void Enter(const std::string& scene) {
    h.LoadScene(scene);
    h.Frame();
    j.clear();
  }
  // Flags set in one call are all in place before the next frame, so the dispatcher meets them in
  // the same pass.
  template <class F>
  void Raise(F f) {
    link->WithState(f);
  }
  // The result is dereferenced without a check, so the scene that owns the named canvas must be
  // loaded first.
  FakeCanvas& Canvas(const char* name) { return *h.engine().FindComponent<FakeCanvas>(name); }

  wr::testing::TransportScript transport;  // outlives the engine's link
  Journal j;                               // outlives the fakes that write it
  wr::testing::EngineHarness h;
  match::SocketHandler* link = nullptr;
};

TEST_F(Dispatcher, AQuietFrameCallsNothing) {
  Enter(names::scene::Multiplayer);
  for (int i = 0; i < 5; ++i) h.Frame();
  EXPECT_TRUE(j.empty());
}

TEST_F(Dispatcher, EveryRaisedFlagIsHandledInOnePassInTheFixedOrder) {
  Enter(names::scene::Multiplayer);
  // With a minute left the loss below opens the play-on panel, ResultLose2, rather than the final
  // one.
  Canvas(names::object::Canvas_Multiplayer).header.end = h.engine().Now() + 60s;
  Raise([](auto& s) {
    s.ActiveLeagueIndex = 1;
    // Raised in reverse order of handling, so the order seen is the dispatcher's own.
    s.winafterloss = true;
    s.findword = true;
    s.NoMoreTryLose = true;
    s.NoMoreTry = true;
    s.HintWrongWords = {"0", "ب"};
    s.HintWrongFlag = true;
    s.HintIncludedWords = {"1", "ا"};
    s.HintIncludedFlag = true;
    s.HintCorrectWord = "ر";
    s.HintCorrectWordIndex = 2;
    s.HintCorrectFlag = true;
    s.LoadOwnMatrix = true;
    s.LoadRivalMatrix = true;
    s.Draw = true;
    s.Lose = true;
    s.Win = true;
    s.NotifDraw = true;
    s.NotifWin = true;
    s.NotifLose = true;
    s.wrong_wordFlag = true;
    s.RivalResult = {0, 1, 2, 0, 1};
    s.RivalsubmittedFlag = true;
    s.OwnResult = {2, 2, 1, 0, 0};
    s.OwnsubmittedFlag = true;
  });
  Raise([](auto& s) { s.GeneralErrorRequested = true; });  // by the error queue
  h.Frame();
  // Submitted rows come first, then errors, notices, results, fetched rows, hints and the panels
  // that end the guessing. No flag shuts out another: a win, a loss and a draw raised together
  // open three panels. The notices and these three results each refresh the profile through
  // GetUserInfo; the four panels at the end do not. Notices carry 1 for a loss, 2 for a win and 0
  // for a draw. The second "multi.ResultLose" entry comes from NoMoreTryLose, not from Lose.
  const Journal expected = {
      "header.SetOwnRow(22100)",
      "extended.SetOwnRow(22100)",
      "board.SetWordsStatus(22100)",
      "header.SetRivalRow(01201)",
      "extended.SetRivalRow(01201)",
      "board.ResetRow",
      "multi.WrongWord",
      "api.OpenErrorconnection",
      "multi.Notification(1)",
      "api.GetUserInfo",
      "multi.Notification(2)",
      "api.GetUserInfo",
      "multi.Notification(0)",
      "api.GetUserInfo",
      "multi.ResultWin",
      "api.GetUserInfo",
      "multi.ResultLose2",
      "api.GetUserInfo",
      "multi.ResultDraw",
      "api.GetUserInfo",
      "header.setRivalMatrixRows",
      "extended.setRivalMatrixRows",
      "header.SetOwnMatrixRows",
      "extended.SetOwnMatrixRows",
      "board.SetOwnMatrixRows()",
      "board.Correct(ر,2)",
      "board.Included(1 ا)",
      "board.Wrong(0 ب)",
      "multi.ResultNoMoreTries",
      "multi.ResultLose",
      "multi.ResultFindWord",
      "multi.ResultLoseFindWord",
  };
  EXPECT_EQ(j, expected);
  j.clear();
  // A flag left standing would repeat its call in this second frame.
  h.Frame();
  EXPECT_TRUE(j.empty()) << "every flag was cleared by the pass";
}

TEST_F(Dispatcher, StartedMovesToTheMatchSceneOfItsKindAndResetsTheMatch) {
  // League 3 is the single-player kind; 0 and 2 stand for the online ones.
  for (int league : {3, 0, 2}) {
    SCOPED_TRACE(league);
    Enter(names::scene::MainMenu);
    // The row, the answer and Defeat play the leftovers of an earlier match. A Defeat that
    // survived the start would make the first loss of the new match count as its second and skip
    // the play-on panel.
    Raise([league](auto& s) {
      s.ActiveLeagueIndex = league;
      s.OwnResult = {1, 1, 1, 1, 1};
      s.AnswerWord = "سلام";
      s.Win = false;
      s.Defeat = true;
      s.StartedFlag = true;
    });
    h.Frame();
    EXPECT_EQ(j, (Journal{league == 3 ? "menu.OpenSingleplayer" : "menu.OpenMultiPlayScene", "api.GetUserInfo"}));
    link->WithState([](auto& s) {
      EXPECT_FALSE(s.StartedFlag);
      EXPECT_TRUE(s.OwnResult.empty());
      EXPECT_EQ(s.AnswerWord, "");
      EXPECT_FALSE(s.Defeat);
    });
  }
}

TEST_F(Dispatcher, ANewStompSessionFetchesTheMatchOnlyWhileAMatchSceneIsActive) {
  struct Case {
    const char* scene;
    int fetches;
  };
  const Case cases[] = {{names::scene::Multiplayer, 1},
                        {names::scene::Singleplayer, 1},
                        {names::scene::MainMenu, 0},
                        {names::scene::Loading, 0}};
  // Counts by destination, since a new session may send other frames too. The line break in the
  // search text keeps a longer destination from matching.
  auto fetches = [this] {
    int n = 0;
    for (const std::string& text : transport.sent)
      n += text.find("destination:/topic/match/fetch\n") != std::string::npos;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Enter(c.scene);
    // The transport only pretends to be open, so that frames are recorded. Clearing the list keeps
    // the fetch of the previous case out of this count.
    transport.open = true;
    transport.sent.clear();
    // A STOMP frame ends with a NUL byte. It is appended separately because building a string from
    // a literal stops at the first NUL.
    link->Receive(std::string("CONNECTED\nversion:1.2\nuser-name:me\n\n") + '\0');
    EXPECT_EQ(fetches(), 0) << "the decoder leaves the fetch to the main thread";
    h.Frame();
    // The second frame shows that the fetch goes out once per session and not once per frame.
    h.Frame();
    EXPECT_EQ(fetches(), c.fetches);
    EXPECT_TRUE(j.empty()) << "the rows come with the answer";
  }
}

// A request that waited for the link in vain: the no-connection panel only when the device
// has no network; otherwise the server is out of reach, and the connection-error panel.
TEST_F(Dispatcher, ARequestThatWaitedInVainOpensThePanelOfWhatIsMissing) {
  platform::GameObject* gm = h.engine().Find(names::object::Gamemanager);
  gm->AddComponent<match::CheckInternetConnection>();
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    h.device().reachability = online ? platform::Reachability::ViaCarrierData : platform::Reachability::NotReachable;
    Enter(names::scene::Multiplayer);
    Raise([](auto& s) { s.RequestFailed = true; });
    h.Frame();
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.front(), online ? "api.OpenErrorconnection" : "multi.NoConnection");
  }
}

TEST_F(Dispatcher, CanceledClosesTheMatchmakingPanel) {
  Enter(names::scene::MainMenu);
  Raise([](auto& s) { s.CanceledFlag = true; });
  h.Frame();
  // Closing the panel is the whole reaction; unlike a result, a cancelled search does not refresh
  // the profile.
  EXPECT_EQ(j, (Journal{"menu.BackBtn"}));
}

TEST_F(Dispatcher, ResultsInTheMenuBecomeNotificationsAndForgetTheAnswer) {
  struct Case {
    const char* name;
    void (*raise)(match::MatchState&);
    const char* call;
  };
  const Case cases[] = {
      {"victory", [](match::MatchState& s) { s.Win = true; }, "menu.Notification(2)"},
      {"defeat", [](match::MatchState& s) { s.Lose = true; }, "menu.Notification(1)"},
      {"draw", [](match::MatchState& s) { s.Draw = true; }, "menu.Notification(0)"},
      {"other match won", [](match::MatchState& s) { s.NotifWin = true; }, "menu.Notification(2)"},
  };
  Enter(names::scene::MainMenu);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    j.clear();
    link->WithState([&](match::MatchState& s) {
      s.AnswerWord = "کتاب";
      s.ActiveLeagueIndex = 1;
      c.raise(s);
    });
    h.Frame();
    EXPECT_EQ(j, (Journal{c.call, "api.GetUserInfo"}));
    // The three results of the player's own match clear the answer; for the notice about another
    // match the word is left unchecked. Defeat stays false even after the loss, because no play-on
    // was offered in the menu.
    link->WithState([&](auto& s) {
      if (std::string(c.name) != "other match won") { EXPECT_EQ(s.AnswerWord, ""); }
      EXPECT_FALSE(s.Defeat);
    });
  }
}

TEST_F(Dispatcher, TheLoseChoiceWeighsMatchTimeWordFoundAnEarlierLossAndTheRowsLeft) {
  struct Case {
    const char* name;
    const char* scene;
    int league;
    std::chrono::seconds endIn;  // match end minus local now
    float offset;                // "Teloranc"
    bool done, defeat;
    const char* panel;
    bool defeatAfter;
    std::size_t rows = 0;         // own rows scored
    bool playingOnAfter = false;  // the single-player clock's end will make the loss final
  };
  const Case cases[] = {
      {"online, time left", names::scene::Multiplayer, 1, 30s, 0, false, false, "multi.ResultLose2", true},
      {"online, time up", names::scene::Multiplayer, 1, -1s, 0, false, false, "multi.ResultLose", true},
      {"online, exactly at the end", names::scene::Multiplayer, 1, 0s, 0, false, false, "multi.ResultLose", true},
      {"server clock ahead eats the rest", names::scene::Multiplayer, 1, 30s, 31, false, false, "multi.ResultLose",
       true},
      {"server clock behind gives more", names::scene::Multiplayer, 1, -5s, -10, false, false, "multi.ResultLose2",
       true},
      {"word already found", names::scene::Multiplayer, 1, 30s, 0, true, false, "multi.ResultLose", true},
      {"second loss of the match", names::scene::Multiplayer, 1, 30s, 0, false, true, "multi.ResultLose", true},
      // Alone too a loss with time left lets the player play on; it never sets Defeat.
      {"single player, time left", names::scene::Singleplayer, 3, 30s, 0, false, false, "single.ResultLose2", false, 3,
       true},
      {"single player, time up", names::scene::Singleplayer, 3, -1s, 0, false, false, "single.ResultLose", false},
      // Ten rows used: nothing to play on with.
      {"online, every row used", names::scene::Multiplayer, 1, 30s, 0, false, false, "multi.ResultLose", true, 10},
      {"single player, every row used", names::scene::Singleplayer, 3, 30s, 0, false, false, "single.ResultLose", false,
       10},
      // Offsets of centuries (a launch answer's odd "time") are weighed, not overflowed.
      {"server clock centuries ahead", names::scene::Multiplayer, 1, 30s, 1e10f, false, false, "multi.ResultLose",
       true},
      {"server clock centuries behind", names::scene::Multiplayer, 1, 30s, -1e10f, false, false, "multi.ResultLose2",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(c.scene);
    h.prefs().SetFloat(names::pref::ClockOffset, c.offset);
    Canvas(std::string(c.scene) == names::scene::Multiplayer ? names::object::Canvas_Multiplayer
                                                             : names::object::Canvas_Singleplayer)
        .header.end = h.engine().Now() + c.endIn;
    link->WithState([&](auto& s) {
      s.ResetFlags();
      s.ActiveLeagueIndex = c.league;
      s.Done = c.done;
      s.Defeat = c.defeat;
      s.OwnPlayerRows.assign(c.rows, match::Rows{{0, 0, 1, 0, 0}});
      s.Lose = true;
    });
    h.Frame();
    EXPECT_EQ(j, (Journal{c.panel, "api.GetUserInfo"}));
    link->WithState([&](auto& s) {
      EXPECT_EQ(s.Defeat, c.defeatAfter);
      EXPECT_EQ(s.PlayingOn, c.playingOnAfter);
    });
  }
}

// Alone, a loss with time left opens the play-on panel; the clock's end (the header raises
// Lose again) opens the final loss; the word found or the rows used while playing on leave
// the clock nothing to end.
TEST_F(Dispatcher, ASinglePlayerLossWithTimeLeftOffersPlayOnUntilTheClockEndsIt) {
  Enter(names::scene::Singleplayer);
  auto& header = Canvas(names::object::Canvas_Singleplayer).header;
  header.end = h.engine().Now() + 60s;
  Raise([](auto& s) {
    s.ActiveLeagueIndex = 3;
    s.Lose = true;
  });
  h.Frame();
  header.end = h.engine().Now() - 1s;
  Raise([](auto& s) { s.Lose = true; });
  h.Frame();
  EXPECT_EQ(j, (Journal{"single.ResultLose2", "api.GetUserInfo", "single.ResultLose", "api.GetUserInfo"}));
  link->WithState([](auto& s) { EXPECT_FALSE(s.PlayingOn || s.Defeat); });

  for (auto end : {&match::MatchState::winafterloss, &match::MatchState::NoMoreTryLose}) {
    Raise([end](auto& s) {
      s.PlayingOn = true;
      s.*end = true;
    });
    h.Frame();
    link->WithState([](auto& s) { EXPECT_FALSE(s.PlayingOn || s.Defeat); });
  }
}

TEST_F(Dispatcher, AnOnlineLossWithTimeLeftOffersPlayOnThenTheFinalLoss) {
  Enter(names::scene::Multiplayer);
  Canvas(names::object::Canvas_Multiplayer).header.end = h.engine().Now() + 60s;
  Raise([](auto& s) {
    s.ActiveLeagueIndex = 0;
    s.Lose = true;
  });
  h.Frame();
  // Almost the whole minute is still left and the end has not moved. The final panel therefore
  // comes from the Defeat that the first loss set, not from the clock.
  Raise([](auto& s) { s.Lose = true; });  // the header raises it again when time runs out
  h.Frame();
  EXPECT_EQ(j, (Journal{"multi.ResultLose2", "api.GetUserInfo", "multi.ResultLose", "api.GetUserInfo"}));
}

TEST_F(Dispatcher, SinglePlayerDrawShowsTheLossPanel) {
  Enter(names::scene::Singleplayer);
  Raise([](auto& s) {
    s.ActiveLeagueIndex = 3;
    s.Draw = true;
  });
  h.Frame();
  // There is no rival to draw with, so the draw takes the same path as a single-player loss,
  // profile refresh included.
  EXPECT_EQ(j, (Journal{"single.ResultLose", "api.GetUserInfo"}));
}

TEST_F(Dispatcher, RowsNeedFiveCodesAndRivalRowsTheOnlineScene) {
  Enter(names::scene::Singleplayer);
  Raise([](auto& s) {
    s.ActiveLeagueIndex = 3;
    s.OwnResult = {2, 2, 2, 2, 2};
    s.OwnsubmittedFlag = true;
    s.RivalResult = {1, 1, 1, 1, 1};
    s.RivalsubmittedFlag = true;
  });
  h.Frame();
  EXPECT_EQ(j, (Journal{"header.SetOwnRow(22222)", "board.SetWordsStatus(22222)"}))
      << "no extended header in single player, no rival row outside the online scene";
  j.clear();
  // Four codes do not fill a row, so nothing is drawn. The flag must fall all the same, or the
  // unusable row would be looked at again in each frame.
  Raise([](auto& s) {
    s.OwnResult = {2, 2, 2, 2};
    s.OwnsubmittedFlag = true;
  });
  h.Frame();
  EXPECT_TRUE(j.empty());
  link->WithState([](auto& s) { EXPECT_FALSE(s.OwnsubmittedFlag); });
}

TEST_F(Dispatcher, AnActionWithoutItsScreenIsSkippedAndThePassGoesOn) {
  Enter(names::scene::MainMenu);
  // Only CanceledFlag has its screen here, and it is handled although the actions before it found
  // none.
  Raise([](auto& s) {
    s.ActiveLeagueIndex = 1;
    s.OwnResult = {0, 0, 0, 0, 0};
    s.OwnsubmittedFlag = true;  // no board, no match canvas in the menu
    s.HintCorrectFlag = true;
    s.findword = true;
    s.CanceledFlag = true;
  });
  h.Frame();
  EXPECT_EQ(j, (Journal{"menu.BackBtn"}));
  // The flags are cleared even though nothing was shown. If they stayed set, the old row, hint and
  // panel would appear when a match scene opened later.
  link->WithState([](auto& s) {
    EXPECT_FALSE(s.OwnsubmittedFlag);
    EXPECT_FALSE(s.HintCorrectFlag);
    EXPECT_FALSE(s.findword);
  });
}

}  // namespace
}  // namespace wr::boot::testing
