// The push wrapper: one login per game manager, through the real profile answer, and the
// ad results' attribute; the analytics calls of the loading scene and the tutorial.

#include "tracking/Chabok.h"

#include <gtest/gtest.h>

#include "TrackingWorld.h"
#include "names/DesignEvents.h"
#include "tracking/GameAnalytics.h"

namespace wr::tracking::testing {
namespace {

using Calls = std::vector<std::string>;

TEST(Chabok, LogsInOncePerGameManagerWithTheFirstAnswersUserId) {
  TrackingWorld t;
  Chabok& first = t.MakeGameManager();
  EXPECT_FALSE(first.LoginFlag);
  t.ProfileAnswer("u-1");
  t.ProfileAnswer("u-2");  // a later answer of the same life: no second login
  EXPECT_TRUE(first.LoginFlag);
  EXPECT_EQ(t.Calls(), (Calls{"push login Vashtello_u-1", "push addTag Vashtello"}));

  // The main menu's return to loading makes a new game manager, which logs in again.
  t.w.h.engine().Destroy(t.w.gm());
  t.w.h.Frame();
  t.MakeGameManager();
  t.ProfileAnswer("u-2");
  EXPECT_EQ(t.Calls(), (Calls{"push login Vashtello_u-1", "push addTag Vashtello", "push login Vashtello_u-2",
                              "push addTag Vashtello"}));
}

TEST(Chabok, AProfileBeforeThePushClientExistsLogsInAtTheNextAnswer) {
  TrackingWorld t;
  t.w.h.engine().Destroy(t.w.h.engine().Find(names::object::TrackingServices));
  t.w.h.Frame();
  Chabok& chabok = t.MakeGameManager();
  t.ProfileAnswer("u-1");
  EXPECT_FALSE(chabok.LoginFlag);
  EXPECT_EQ(chabok.chabokPush, nullptr);

  t.w.h.engine().DontDestroyOnLoad(
      t.w.h.engine().Instantiate([&](platform::GameObject& o) { o.AddComponent<DesktopPush>(t.recorder, "app-1"); },
                                 names::object::TrackingServices));
  t.ProfileAnswer("u-1");
  EXPECT_TRUE(chabok.LoginFlag);
  EXPECT_EQ(t.Calls(), (Calls{"push login Vashtello_u-1", "push addTag Vashtello"}));
}

TEST(Chabok, EveryAdResultAddsOneToTheAttribute) {
  TrackingWorld t;
  Chabok& chabok = t.MakeGameManager();
  chabok.AdsEvent("SinglePlayTry");
  chabok.AdsEvent("SinglePlayTry");
  EXPECT_EQ(t.Calls(),
            (Calls{"push incrementUserAttribute SinglePlayTry 1.0", "push incrementUserAttribute SinglePlayTry 1.0"}));
}

TEST(GameAnalytics, InitialisationAndDesignEventsAreRecordedWithTheirTime) {
  TrackingWorld t;
  platform::Engine& e = t.w.h.engine();
  GameAnalytics::Initialize(e);
  t.w.h.clock().Advance(1.5);
  GameAnalytics::NewDesignEvent(e, names::designEvent::Start);
  GameAnalytics::NewDesignEvent(e, names::designEvent::End);
  const auto records = t.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["call"], "initialize");
  EXPECT_EQ(records[0]["gameKey"], "game-key");
  EXPECT_EQ(records[1]["eventId"], "Totorial:Start");
  EXPECT_EQ(records[2]["eventId"], "Totorial:End");
  const std::string t0 = records[0]["time"], t1 = records[1]["time"];
  EXPECT_EQ(t0, CallRecorder::FormatTime(e.Now() - std::chrono::milliseconds(1500)));
  EXPECT_EQ(t1, CallRecorder::FormatTime(e.Now()));
}

}  // namespace
}  // namespace wr::tracking::testing
