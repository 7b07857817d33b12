#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/EngineHarness.h"

using namespace wr::platform;
using wr::testing::EngineHarness;

namespace {

// Records every hook it receives as "name.hook".
class Recorder : public Component {
public:
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  // Order in the after-frame pass; lower numbers run first, so 100 comes before 300.
  int order = 0;
  int AfterFrameOrder() const override { return order; }

protected:
  void OnCreate() override { log_.push_back(tag_ + ".create"); }
  void OnFirstShow() override { log_.push_back(tag_ + ".firstshow"); }
  void OnShow() override { log_.push_back(tag_ + ".show"); }
  void OnHide() override { log_.push_back(tag_ + ".hide"); }
  void OnFrame() override {
    // Off unless a test asks for it, so that frames do not fill logs compared as a whole.
    if (logFrames) log_.push_back(tag_ + ".frame");
  }
  void OnAfterFrame() override {
    if (logFrames) log_.push_back(tag_ + ".after");
  }
  void OnDestroy() override { log_.push_back(tag_ + ".destroy"); }
  void OnPause(bool p) override { log_.push_back(tag_ + (p ? ".pause" : ".resume")); }
  void OnQuit() override { log_.push_back(tag_ + ".quit"); }

public:
  bool logFrames = false;

private:
  std::vector<std::string>& log_;
  std::string tag_;
};

std::vector<std::string> Take(std::vector<std::string>& log) {
  auto copy = log;
  log.clear();
  return copy;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(Engine, HookOrderThroughCreationFirstShowSceneChangeAndDestroy) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  h.engine().RegisterScene("A", [&](Engine&, auto& roots) {
    auto o = std::make_unique<GameObject>("a");
    o->AddComponent<Recorder>(log, "a");
    roots.push_back(std::move(o));
  });
  h.engine().RegisterScene("B", [&](Engine&, auto& roots) {
    auto o = std::make_unique<GameObject>("b");
    o->AddComponent<Recorder>(log, "b");
    roots.push_back(std::move(o));
  });

  // The new scene's objects are created and shown when the load completes, and get
  // their first show in that same frame.
  h.LoadScene("A");
  EXPECT_EQ(Take(log), (Strings{"a.create", "a.show", "a.firstshow"}));

  h.LoadScene("B");
  EXPECT_EQ(Take(log), (Strings{"a.hide", "a.destroy", "b.create", "b.show", "b.firstshow"}));

  // Destroying runs both hooks at once and removes the object from Find without waiting for a
  // frame. The frame below shows that they do not run a second time.
  h.engine().Destroy(h.engine().Find("b"));
  EXPECT_EQ(Take(log), (Strings{"b.hide", "b.destroy"}));
  EXPECT_EQ(h.engine().Find("b"), nullptr);
  h.Frame();
  EXPECT_TRUE(log.empty());
}

// What a builder makes can be looked at without joining the world: no hook runs, and the
// active scene is untouched.
TEST(Engine, ScenesAndTemplatesBuildDetachedWithoutHooks) {
  Strings log;
  EngineHarness h;
  h.engine().RegisterScene("B", [&](Engine&, auto& roots) {
    auto o = std::make_unique<GameObject>("b");
    o->AddComponent<Recorder>(log, "b");
    roots.push_back(std::move(o));
  });
  h.engine().RegisterScene("A", [](Engine&, auto&) {});
  h.engine().RegisterTemplate("T", [&](GameObject& o) { o.AddComponent<Recorder>(log, "t"); });
  EXPECT_EQ(h.engine().SceneNames(), (Strings{"A", "B"}));
  EXPECT_EQ(h.engine().TemplateNames(), Strings{"T"});
  {
    auto roots = h.engine().BuildDetached("B");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "b");
    auto t = h.engine().InstantiateDetached("T");
    EXPECT_EQ(t->name(), "T");
    EXPECT_NE(t->GetComponent<Recorder>(), nullptr);
    // A frame passes while both trees exist, and they are destroyed at the end of this block,
    // before the log is checked. Neither event may run a hook.
    h.Frame();
  }
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_TRUE(h.engine().SceneRoots().empty());
  EXPECT_TRUE(h.engine().BuildDetached("none").empty());
}

TEST(Engine, HiddenObjectsWaitForTheirFirstActivation) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  GameObject& panel = h.engine().Instantiate(
      [&](GameObject& o) {
        // Hidden before the component is added, so that its create hook waits as well.
        o.SetActive(false);
        o.AddComponent<Recorder>(log, "p");
      },
      "panel");
  h.RunFor(0.1);
  EXPECT_TRUE(log.empty());
  // Activation runs create and show at once; the first show waits for the next frame. It happens
  // once, so hiding and showing again brings just hide and show.
  panel.SetActive(true);
  EXPECT_EQ(Take(log), (Strings{"p.create", "p.show"}));
  h.Frame();
  EXPECT_EQ(Take(log), (Strings{"p.firstshow"}));
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_EQ(Take(log), (Strings{"p.hide", "p.show"}));
}

TEST(Engine, DisabledComponentGetsNoHooksUntilEnabled) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  Recorder* r = nullptr;
  h.engine().Instantiate(
      [&](GameObject& o) {
        r = &o.AddComponent<Recorder>(log, "r");
        // Disabling differs from hiding the object: the create hook still runs, while show and
        // first show wait for SetEnabled(true).
        r->SetEnabled(false);
      },
      "gm");
  h.Frame();
  EXPECT_EQ(Take(log), (Strings{"r.create"}));
  r->SetEnabled(true);
  h.Frame();
  EXPECT_EQ(Take(log), (Strings{"r.show", "r.firstshow"}));
}

TEST(Engine, SurvivingObjectIsFoundFromTheNextScene) {
  EngineHarness h;
  h.engine().RegisterScene("A", [](Engine&, auto& roots) { roots.push_back(std::make_unique<GameObject>("local")); });
  h.engine().RegisterScene("B", [](Engine&, auto&) {});
  h.LoadScene("A");
  GameObject& keep = h.engine().Instantiate([](GameObject&) {}, "Gamemanager");
  // Without this mark the object would go with scene A, as "local" does.
  h.engine().DontDestroyOnLoad(keep);
  h.LoadScene("B");
  EXPECT_EQ(h.engine().ActiveSceneName(), "B");
  EXPECT_EQ(h.engine().Find("Gamemanager"), &keep);
  EXPECT_EQ(h.engine().Find("local"), nullptr);
}

TEST(Engine, FindSkipsInactiveAndDestroyedButFindPathSeesInactive) {
  EngineHarness h;
  GameObject& canvas = h.engine().Instantiate(
      [](GameObject& o) {
        o.AddChild("UI_Panel").SetActive(false);
        o.AddChild("Visible");
      },
      "Canvas");
  EXPECT_EQ(h.engine().Find("UI_Panel"), nullptr);
  EXPECT_NE(h.engine().Find("Visible"), nullptr);
  EXPECT_EQ(h.engine().FindPath("Canvas/UI_Panel"), canvas.Child("UI_Panel"));
  // Find loses the child at once. The child list is checked after a frame, when UI_Panel is the
  // one left.
  h.engine().Destroy(canvas.Child("Visible"));
  EXPECT_EQ(h.engine().Find("Visible"), nullptr);
  h.Frame();
  EXPECT_EQ(canvas.children().size(), 1u);
}

TEST(Engine, SceneLoadCompletesOnALaterFrame) {
  EngineHarness h;
  h.engine().RegisterScene("Loading", [](Engine&, auto&) {});
  // The call just queues the load: the handle stays open and the active scene unchanged until a
  // frame runs.
  auto load = h.engine().LoadSceneAsync("Loading");
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(h.engine().ActiveSceneName(), "");
  h.Frame();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(h.engine().ActiveSceneName(), "Loading");

  // Asked for during a frame, it completes on the next one, not the same.
  Strings log;
  struct Asker : Component {
    std::shared_ptr<SceneLoad> load;
    void OnFrame() override {
      // Asks once. A new request on each frame would replace the handle with one that is not done
      // yet.
      if (!load) load = engine().LoadSceneAsync("Loading");
    }
  };
  auto& asker = h.engine().Instantiate([](GameObject& o) { o.AddComponent<Asker>(); }, "asker");
  auto* a = asker.GetComponent<Asker>();
  // The load replaces the scene this object was created in, so it must be kept to see the result.
  h.engine().DontDestroyOnLoad(asker);
  h.Frame();
  ASSERT_TRUE(a->load);
  EXPECT_FALSE(a->load->isDone);
  h.Frame();
  EXPECT_TRUE(a->load->isDone);
}

namespace {

struct Scheduler : Component {
  std::vector<std::string>* log = nullptr;
  // The tag is taken by value because the coroutine uses it after the call has returned; a
  // reference could dangle. The wait comes first, so n entries take n frames.
  Sequence Counting(std::string tag, int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      log->push_back(tag + std::to_string(i));
    }
  }
  Sequence GameWait(double s) {
    co_await WaitSeconds(s);
    log->push_back("game");
  }
  Sequence RealWait(double s) {
    co_await WaitRealSeconds(s);
    log->push_back("real");
  }
  Sequence HideSelf() {
    co_await NextFrame();
    gameObject().SetActive(false);
    log->push_back("after-hide");  // runs: the frame ends at the next wait
    co_await NextFrame();
    log->push_back("never");
  }
};

Scheduler& MakeScheduler(EngineHarness& h, Strings& log, const std::string& name = "s") {
  GameObject& o = h.engine().Instantiate([](GameObject& g) { g.AddComponent<Scheduler>(); }, name);
  auto* s = o.GetComponent<Scheduler>();
  s->log = &log;
  return *s;
}

}  // namespace

TEST(Engine, TwoDelayedCallsOfTheSameOperationBothRun) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  Scheduler& s = MakeScheduler(h, log);
  s.Invoke("launch", 1.0, [&] { log.push_back("first"); });
  h.RunFor(0.5);
  // Same name, 0.5 s later: it neither replaces nor postpones the first call. The first is due at
  // 1.0 and seen at 1.05, the second is due at 1.5 and seen at 1.55.
  s.Invoke("launch", 1.0, [&] { log.push_back("second"); });
  h.RunFor(0.55);
  EXPECT_EQ(log, (Strings{"first"}));
  h.RunFor(0.5);
  EXPECT_EQ(log, (Strings{"first", "second"}));
  EXPECT_FALSE(s.IsInvoking("launch"));
}

TEST(Engine, DestroyedObjectsCallsAndSequencesNeverRun) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  Scheduler& s = MakeScheduler(h, log);
  s.Invoke("late", 0.5, [&] { log.push_back("call"); });
  s.StartSequence(s.GameWait(0.5));
  s.StartSequence(s.Counting("c", 100));
  h.Frame();
  EXPECT_EQ(log, (Strings{"c0"}));
  // Destroyed with a delayed call, a timed wait and 99 counts outstanding. The second that follows
  // passes the 0.5 s marks, and the log must stay at c0.
  h.engine().Destroy(&s.gameObject());
  h.RunFor(1.0);
  EXPECT_EQ(log, (Strings{"c0"}));
}

TEST(Engine, HidingEndsSequencesButKeepsDelayedCalls) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  Scheduler& s = MakeScheduler(h, log);
  s.StartSequence(s.GameWait(0.5));
  s.Invoke("later", 0.5, [&] { log.push_back("call"); });
  s.gameObject().SetActive(false);
  // The sequence ends inside SetActive, with no frame between. The delayed call still fires at 0.5
  // s although its object is hidden.
  EXPECT_EQ(s.RunningSequences(), 0u);
  h.RunFor(1.0);
  EXPECT_EQ(log, (Strings{"call"}));
}

TEST(Engine, SequenceHidingItsOwnObjectEndsSafely) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  Scheduler& s = MakeScheduler(h, log);
  // Hiding ends the sequence while its own code is running, so its coroutine frame must last until
  // the next wait; freeing it earlier would destroy state in use.
  s.StartSequence(s.HideSelf());
  h.RunFor(0.2);
  EXPECT_EQ(log, (Strings{"after-hide"}));
  EXPECT_EQ(s.RunningSequences(), 0u);
}

TEST(Engine, RealTimeWaitRunsAtTimeScaleZeroAndGameTimeWaitDoesNot) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  Scheduler& s = MakeScheduler(h, log);
  // Game time stands still at scale 0, so after 1 s the real wait alone has ended.
  h.engine().SetTimeScale(0);
  s.StartSequence(s.RealWait(0.2));
  s.StartSequence(s.GameWait(0.2));
  s.Invoke("scaled", 0.2, [&] { log.push_back("invoke"); });
  h.RunFor(1.0);
  EXPECT_EQ(log, (Strings{"real"}));
  h.engine().SetTimeScale(1);
  // Both 0.2 s waits started at the same game time and end on the same frame; the delayed call
  // runs ahead of the sequence.
  h.RunFor(0.25);
  EXPECT_EQ(log, (Strings{"real", "invoke", "game"}));
}

TEST(Engine, SequenceStoppedWhileWaitingForALoadReleasesItsFrameOnce) {
  // The waiting object belongs to the scene being replaced, so the load that it waits
  // for ends it at that suspension.
  Strings log;
  EngineHarness h;
  struct Leaver : Component {
    Strings* log = nullptr;
    Sequence Leave() {
      auto load = engine().LoadSceneAsync("Next");
      // The handle is a local of this coroutine, so it goes away with the sequence while the load
      // is completing.
      co_await WaitLoad(*load);
      log->push_back("never: this object is gone once the load is done");
    }
  };
  h.engine().RegisterScene("Here", [](Engine&, auto& roots) {
    auto o = std::make_unique<GameObject>("leaver");
    o->AddComponent<Leaver>();
    roots.push_back(std::move(o));
  });
  h.engine().RegisterScene("Next", [](Engine&, auto&) {});
  h.LoadScene("Here");
  auto* leaver = h.engine().FindComponent<Leaver>("leaver");
  leaver->log = &log;
  leaver->StartSequence(leaver->Leave());
  h.RunFor(0.1);
  EXPECT_EQ(h.engine().ActiveSceneName(), "Next");
  EXPECT_TRUE(log.empty());
}

TEST(Engine, SequencesResumeOncePerFrameInStartOrder) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  Scheduler& s = MakeScheduler(h, log);
  s.StartSequence(s.Counting("a", 2));
  s.StartSequence(s.Counting("b", 2));
  h.Frame();
  EXPECT_EQ(log, (Strings{"a0", "b0"}));
  h.Frame();
  EXPECT_EQ(log, (Strings{"a0", "b0", "a1", "b1"}));
  h.Frame();
  EXPECT_EQ(s.RunningSequences(), 0u);
}

TEST(Engine, WaitUntilAFinishedSceneLoad) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  h.engine().RegisterScene("MainMenu", [](Engine&, auto&) {});
  struct Mover : Component {
    Strings* log = nullptr;
    Sequence Move() {
      co_await WaitRealSeconds(0.2);
      auto load = engine().LoadSceneAsync("MainMenu");
      co_await WaitLoad(*load);
      log->push_back("in " + engine().ActiveSceneName());
    }
  };
  GameObject& o = h.engine().Instantiate([](GameObject& g) { g.AddComponent<Mover>(); }, "gm");
  h.engine().DontDestroyOnLoad(o);
  auto* m = o.GetComponent<Mover>();
  m->log = &log;
  m->StartSequence(m->Move());
  // Ends just short of the 0.2 s wait. The next 0.05 s covers the rest of the wait and the later
  // frame on which the load completes.
  h.RunFor(0.19, 0.01);
  EXPECT_TRUE(log.empty());
  h.RunFor(0.05, 0.01);
  EXPECT_EQ(log, (Strings{"in MainMenu"}));
}

constexpr double kFrame = 1.0 / 300;  // what a frame-by-frame wait counts as

TEST(Engine, SecondsUntilDueIsTheEarliestWorkOfItsOwn) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  Strings log;
  EngineHarness h;
  Engine& e = h.engine();
  h.Frame();
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kNever) << "an empty scene waits for input";
  Scheduler& s = MakeScheduler(h, log);
  EXPECT_EQ(e.SecondsUntilDue(kFrame), 0) << "a new component's first show is due";
  h.Frame();
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kNever) << "no frame hook, nothing scheduled";
  s.Invoke("later", 2.0, [] {});
  EXPECT_DOUBLE_EQ(e.SecondsUntilDue(kFrame), 2.0);
  h.Frame(0.5);
  EXPECT_NEAR(e.SecondsUntilDue(kFrame), 1.5, 1e-9);
  // The earlier of the two wins: 1.0 real second against 1.5 game seconds.
  s.StartSequence(s.RealWait(1.0));
  EXPECT_NEAR(e.SecondsUntilDue(kFrame), 1.0, 1e-9);
  // At double speed the game call is due in 1.5 / 2 = 0.75 real seconds, ahead of the 1.0 s wait;
  // a scale of 0 takes it out of the comparison.
  e.SetTimeScale(2);
  EXPECT_NEAR(e.SecondsUntilDue(kFrame), 0.75, 1e-9) << "1.5 game seconds at twice the speed";
  e.SetTimeScale(0);
  EXPECT_NEAR(e.SecondsUntilDue(kFrame), 1.0, 1e-9) << "a paused game never reaches its game-time call";
  e.SetTimeScale(1);
  // 1/300 is less than both waits, so the frame-by-frame sequence decides the answer.
  s.StartSequence(s.Counting("c", 1));
  EXPECT_EQ(e.SecondsUntilDue(kFrame), kFrame) << "a sequence waits for the next frame";
  h.Frame();
  // The harness frame is 1/60 s by default. The counting sequence has finished by now, so the real
  // wait is next again.
  EXPECT_NEAR(e.SecondsUntilDue(kFrame), 1.0 - 1.0 / 60, 1e-9);
  e.LoadSceneAsync("Next");
  EXPECT_EQ(e.SecondsUntilDue(kFrame), 0) << "a scene load waits";
}

TEST(Engine, AShownFrameHookKeepsFramesComing) {
  Strings log;
  EngineHarness h;
  Engine& e = h.engine();
  GameObject& o = e.Instantiate([&](GameObject& g) { g.AddComponent<Recorder>(log, "r"); }, "R");
  h.Frame();
  // The override of OnFrame is what counts, even though logFrames is off; the answer is the
  // engine's own interval, not the value passed in.
  EXPECT_EQ(e.SecondsUntilDue(kFrame), Engine::kFrameHookInterval);
  o.SetActive(false);
  EXPECT_EQ(e.SecondsUntilDue(kFrame), std::numeric_limits<double>::infinity()) << "hidden, its hook does not run";
}

// A hook that says when it has work sets the loop's next frame: a clock's next second,
// or none at all for a hook that only answers input; after-frame hooks alike.
TEST(Engine, HooksThatSayWhenTheyHaveWorkSetTheNextFrame) {
  struct Hooks : Component {
    bool frame = true;  // else an after-frame hook only
    double work = 0;
    void OnFrame() override {
      if (!frame) Component::OnFrame();
    }
    void OnAfterFrame() override {
      if (frame) Component::OnAfterFrame();
    }
    double SecondsUntilFrameWork() const override { return work; }
  };
  constexpr double kNever = std::numeric_limits<double>::infinity();
  struct Case {
    const char* label;
    bool frame;
    double work;
    double due;
  };
  const Case cases[] = {
      {"a frame hook with work now: the hook interval", true, 0, Engine::kFrameHookInterval},
      {"a clock's next second", true, 0.7, 0.7},
      {"a hook that answers input only", true, kNever, kNever},
      {"an after-frame hook with work now", false, 0, Engine::kFrameHookInterval},
      {"an after-frame hook's deadline", false, 0.3, 0.3},
      {"an after-frame hook woken from another thread", false, kNever, kNever},
  };
  for (const Case& c : cases) {
    EngineHarness h;
    Engine& e = h.engine();
    Hooks* hooks = nullptr;
    e.Instantiate([&](GameObject& g) { hooks = &g.AddComponent<Hooks>(); }, "H");
    hooks->frame = c.frame;
    hooks->work = c.work;
    h.Frame();
    EXPECT_EQ(e.SecondsUntilDue(1.0 / 60), c.due) << c.label;
  }
}

TEST(Engine, FrameRunsEveryFrameHooksBeforeAfterFrameHooksInTheirOrder) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  h.engine().Instantiate(
      [&](GameObject& o) {
        // Added first but with the higher order, which tells the two passes apart: frame hooks
        // follow the order of adding, after-frame hooks follow AfterFrameOrder.
        auto& late = o.AddComponent<Recorder>(log, "watchdog");
        late.order = 300;
        late.logFrames = true;
        auto& early = o.AddComponent<Recorder>(log, "http");
        early.order = 100;
        early.logFrames = true;
      },
      "gm");
  h.Frame();
  log.clear();
  h.Frame();
  EXPECT_EQ(log, (Strings{"watchdog.frame", "http.frame", "http.after", "watchdog.after"}));
}

TEST(Engine, PauseAndQuitReachEveryComponent) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  h.engine().Instantiate([&](GameObject& o) { o.AddComponent<Recorder>(log, "x"); }, "x");
  // Drops create and show. The three calls below deliver their hooks at once, without a frame.
  log.clear();
  h.engine().SetPaused(true);
  h.engine().SetPaused(false);
  h.engine().Quit();
  EXPECT_EQ(log, (Strings{"x.pause", "x.resume", "x.quit"}));
  EXPECT_TRUE(h.engine().QuitRequested());
}

TEST(Engine, TimeScaleAffectsFrameTimeNotRealTime) {
  EngineHarness h;
  h.engine().SetTimeScale(0.5);
  // At scale 0.5 a frame of 0.1 s counts as 0.05 s of game time, while the real clock moves on by
  // the full 0.1.
  h.Frame(0.1);
  EXPECT_DOUBLE_EQ(h.engine().time().unscaledDeltaTime, 0.1);
  EXPECT_DOUBLE_EQ(h.engine().time().deltaTime, 0.05);
  EXPECT_DOUBLE_EQ(h.engine().time().realTime, 0.1);
}

TEST(Engine, ComponentsAddedDuringAFrameStartOnTheNext) {
  Strings log;  // outlives the engine, whose teardown still runs hooks
  EngineHarness h;
  struct Spawner : Component {
    Strings* log = nullptr;
    bool done = false;
    void OnFrame() override {
      if (done) return;
      done = true;
      gameObject().AddComponent<Recorder>(*log, "child").logFrames = true;
    }
  };
  GameObject& o = h.engine().Instantiate([](GameObject& g) { g.AddComponent<Spawner>(); }, "o");
  o.GetComponent<Spawner>()->log = &log;
  // Create and show run inside AddComponent. The child gets no frame or after-frame hook in the
  // frame that made it, since its first show must come before them.
  h.Frame();
  EXPECT_EQ(Take(log), (Strings{"child.create", "child.show"}));
  h.Frame();
  EXPECT_EQ(Take(log), (Strings{"child.firstshow", "child.frame", "child.after"}));
}

TEST(Widgets, SiblingOrderAndAnimatorChanges) {
  GameObject root("root");
  root.AddChild("a");
  root.AddChild("b");
  root.AddChild("c");
  // Moving c to the front gives c, a, b, so a slides from 0 to 1.
  root.Child("c")->SetSiblingIndex(0);
  ASSERT_EQ(root.children()[0]->name(), "c");
  EXPECT_EQ(root.Child("a")->SiblingIndex(), 1);

  Animator anim;
  anim.SetBool("Open", true, 1.0);
  anim.SetBool("Open", true, 2.0);  // no change: keeps the first time
  EXPECT_TRUE(anim.GetBool("Open"));
  // A flag that was not set reads as false.
  EXPECT_FALSE(anim.GetBool("Exit"));
  EXPECT_DOUBLE_EQ(anim.ChangedAt("Open"), 1.0);
}
