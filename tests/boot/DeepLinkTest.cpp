// The deep-link receiver and the account recovery panel.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "menu/AccountRecoverPanel.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/FakeScreens.h"
#include "net/LoginDeepLink.h"
#include "net/NetHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "support/EngineHarness.h"

namespace wr::net {
namespace {

// Follows a login code from the link that carries it to one of two ends: a request to the server,
// or a question to the player in the main menu. The first test covers the parsing alone. The
// fixture then delivers links through a fake device and runs a frame, after which GmailBodies()
// shows what was exchanged and Asked() what the menu was asked; an ignored link adds to neither.
// The last test covers the recovery panel, which replaces the stored token and restarts from the
// start scene.
TEST(DeepLinkCode, TakesThePercentDecodedTextBetweenTheFirstTwoQuestionMarks) {
  struct Case {
    const char* name;
    const char* url;
    std::optional<std::string> code;
  };
  // In the first case the text after the question mark is 4%2F0AbC, and %2F becomes a slash. In
  // a%ZZ%4 the first escape is not hex and the second is cut short, so both stay as typed. The
  // refusals concern the decoded bytes: %00 and %0A are control bytes, C3 must be followed by a
  // continuation byte and 28 is none, and C0 AF is a forbidden two-byte spelling of the slash.
  const Case cases[] = {
      {"encoded slash", "wordrace://auth?4%2F0AbC", "4/0AbC"},
      {"two question marks", "wordrace://auth?first?second", "first"},
      {"no question mark", "wordrace://auth/code", std::nullopt},
      {"nothing after it", "wordrace://auth?", std::nullopt},
      {"empty between two", "wordrace://auth??code", std::nullopt},
      {"plus is not a blank", "x?a+b", "a+b"},
      {"broken escape kept", "x?a%ZZ%4", "a%ZZ%4"},
      {"lower-case hex", "x?%2f%3d", "/="},
      {"Persian letters", "x?%D8%B3%D9%84%D8%A7%D9%85", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
      {"control byte refused", "x?ab%00cd", std::nullopt},
      {"line break refused", "x?ab%0Acd", std::nullopt},
      {"broken UTF-8 refused", "x?%C3%28", std::nullopt},
      {"overlong UTF-8 refused", "x?%C0%AF", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoginDeepLink::CodeFromLink(c.url), c.code);
  }
}

// Holds the engine, the recorded requests and the helpers that read both ends of a link's path.
// The receiver is reachable through a static Instance, so a test that leaves one behind would
// disturb the next.
class DeepLink : public ::testing::Test {
protected:
  void SetUp() override {
    // The previous test's engine released its receiver when it went.
    ASSERT_EQ(LoginDeepLink::Instance, nullptr);
    h.engine().RegisterScene(names::scene::Loading, [](platform::Engine&, auto&) {});
    h.engine().RegisterScene(names::scene::Multiplayer, [](platform::Engine&, auto&) {});
    // Each load builds a new canvas with a new FakeMainMenu, so Asked() starts from an empty list
    // after every load of this scene.
    h.engine().RegisterScene(names::scene::MainMenu, [](platform::Engine&, auto& roots) {
      auto canvas = std::make_unique<platform::GameObject>(names::object::Canvas_MainMenu);
      canvas->AddComponent<nettest::FakeMainMenu>();
      roots.push_back(std::move(canvas));
    });
    h.engine().RegisterScene(names::scene::Start, [](platform::Engine&, auto&) {});
  }

  // names::object::Gamemanager with a NetHandler whose requests are recorded instead of sent.
  void AddGameManager() {
    platform::GameObject& gm = h.engine().Instantiate(
        [this](platform::GameObject& g) {
          auto& api = g.AddComponent<NetHandler>(NetOptions{"https://game.test/", "", 1});
          // The completion is dropped, so a recorded request never gets an answer and the tests
          // see just what was sent.
          api.SetRequestSink([this](const HttpRequest& r, HttpCompletion) { sent.push_back(r); });
        },
        names::object::Gamemanager);
    // The manager has to outlive scene loads, as links may arrive in one scene and be handled in
    // another. A test that needs it gone must destroy it itself.
    h.engine().DontDestroyOnLoad(gm);
  }
  LoginDeepLink& AddReceiver(const std::string& name = names::object::DeepLink) {
    platform::GameObject& o =
        h.engine().Instantiate([](platform::GameObject& g) { g.AddComponent<LoginDeepLink>(); }, name);
    return *o.GetComponent<LoginDeepLink>();
  }
  // Other requests may land in the same list, so the login exchanges are picked out by their
  // address.
  std::vector<std::string> GmailBodies() const {
    std::vector<std::string> bodies;
    for (auto& r : sent)
      if (r.url.find("api/google-authenticate") != std::string::npos) bodies.push_back(r.body);
    return bodies;
  }
  // The codes the main menu asked the player about.
  std::vector<std::string> Asked() const {
    // Without a main menu in the scene the result is empty too, so an empty list proves that
    // nothing was asked only while the menu is loaded.
    auto* menu = h.engine().FindComponent<nettest::FakeMainMenu>(names::object::Canvas_MainMenu);
    return menu ? menu->linkCodes : std::vector<std::string>{};
  }

  mutable wr::testing::EngineHarness h;
  std::vector<HttpRequest> sent;
};

TEST_F(DeepLink, AStartAddressWaitsForTheMainMenuAndIsAskedAbout) {
  h.LoadScene(names::scene::Loading);
  // The address must be set before the receiver is added, because the receiver has already read it
  // when AddReceiver() returns.
  h.device().startAddress = "wordrace://auth?early%2F1";
  LoginDeepLink& r = AddReceiver();
  EXPECT_EQ(r.deeplinkURL, "wordrace://auth?early%2F1");
  h.Frame();
  AddGameManager();
  h.Frame();
  EXPECT_TRUE(Asked().empty()) << "the handshake has not finished in the loading scene";
  h.LoadScene(names::scene::MainMenu);
  h.Frame();
  EXPECT_EQ(Asked(), (std::vector<std::string>{"early/1"})) << "nobody pressed the link button here";
  EXPECT_TRUE(GmailBodies().empty()) << "nothing is sent before the player agrees";
  // Leaving and entering again gives a fresh fake menu. A receiver that still held the start
  // address would ask it about early/1 a second time.
  h.LoadScene(names::scene::Loading);
  h.LoadScene(names::scene::MainMenu);
  h.Frame();
  EXPECT_TRUE(Asked().empty()) << "the start link is used once per process (a new menu asked nothing)";
}

// A code is exchanged without asking only within the window after the link button.
TEST_F(DeepLink, OnlyALoginStartedHereIsExchangedWithoutAsking) {
  using std::chrono::seconds;
  struct Case {
    const char* label;
    // The age of the mark when the link arrives; a negative age puts the mark in the future.
    std::optional<seconds> markAge;  // none: the button was never pressed
    bool exchanged;
    const char* markText = nullptr;  // a stored mark as it stands
  };
  // The window is five minutes: a mark 298 seconds old still counts and one of 301 seconds does
  // not. The first stays two seconds inside because the stored date loses its fraction, which can
  // make a mark look almost a second older than it is. The last two marks are extreme dates, which
  // must lead to the question like any other stale mark.
  const Case cases[] = {
      {"never started here", std::nullopt, false},
      {"started a moment ago", seconds(1), true},
      {"started near the end of the window", seconds(5 * 60 - 2), true},  // dates keep whole seconds
      {"started too long ago", seconds(5 * 60 + 1), false},
      {"a mark from the future (clock moved back)", seconds(-60), false},
      {"a mark of centuries ago", std::nullopt, false, "01/01/1700 00:00:00"},
      {"a mark the clock cannot hold", std::nullopt, false, "01/01/0001 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one harness, so a mark or a request left by the case before would decide
    // this one.
    h.prefs().DeleteAll();
    sent.clear();
    h.LoadScene(names::scene::MainMenu);
    AddGameManager();
    LoginDeepLink& r = AddReceiver();
    if (c.markAge) {
      // The clock steps back by the age, the mark is written, and the clock returns. For 301
      // seconds the mark ends up 301 seconds in the past; for -60 the clock first goes forward, so
      // the mark lies a minute ahead of the present.
      h.clock().SetNow(h.clock().Now() - *c.markAge);
      LoginDeepLink::MarkLoginStarted(h.engine());
      h.clock().SetNow(h.clock().Now() + *c.markAge);
    }
    if (c.markText) h.prefs().SetString(names::pref::LoginStartedAt, c.markText);
    h.device().DeliverDeepLink("wordrace://auth?code-1");
    h.Frame();
    EXPECT_EQ(GmailBodies().size(), c.exchanged ? 1u : 0u);
    EXPECT_EQ(Asked().size(), c.exchanged ? 0u : 1u);
    if (c.exchanged) {
      // The first exchange used up the mark. A second link right after it, though well inside the
      // five minutes, is therefore put to the player.
      h.device().DeliverDeepLink("wordrace://auth?code-2");
      h.Frame();
      EXPECT_EQ(GmailBodies().size(), 1u) << "one code per started login";
      EXPECT_EQ(Asked(), (std::vector<std::string>{"code-2"}));
    }
    // Both objects survive scene loads. If the receiver stayed, the next case's one would be the
    // second and do nothing.
    h.engine().Destroy(&r.gameObject());
    h.engine().Destroy(h.engine().Find(names::object::Gamemanager));
    h.Frame();
  }
}

TEST_F(DeepLink, WithoutAStartAddressLaterLinksAreHandledByTheOneReceiver) {
  h.LoadScene(names::scene::MainMenu);
  AddGameManager();
  LoginDeepLink& r = AddReceiver();
  EXPECT_EQ(r.deeplinkURL, "[none]");
  LoginDeepLink& second = AddReceiver("DeepLink2");
  EXPECT_EQ(LoginDeepLink::Instance, &r) << "a second receiver stays inert";

  h.device().DeliverDeepLink("wordrace://auth?one?two");
  h.Frame();
  EXPECT_EQ(Asked(), (std::vector<std::string>{"one"}));
  EXPECT_EQ(r.deeplinkURL, "wordrace://auth?one?two");
  // The second receiver never even took the "[none]" that the first one shows when there is no
  // start address.
  EXPECT_EQ(second.deeplinkURL, "");

  h.device().DeliverDeepLink("wordrace://auth");  // no code: ignored
  h.Frame();
  EXPECT_EQ(Asked().size(), 1u);

  // A link that arrives during a match waits for the menu.
  h.LoadScene(names::scene::Multiplayer);
  // Unlike a link without a code, this one is kept: the match scene has no menu to ask, so the
  // question comes in the first frame after the menu has loaded.
  h.device().DeliverDeepLink("wordrace://auth?in-match");
  h.Frame();
  h.LoadScene(names::scene::MainMenu);
  EXPECT_EQ(LoginDeepLink::Instance, &r) << "the receiver survives scene changes";
  h.Frame();
  EXPECT_EQ(Asked(), (std::vector<std::string>{"in-match"}));

  h.engine().Destroy(h.engine().Find(names::object::Gamemanager));
  h.Frame();
  h.device().DeliverDeepLink("wordrace://auth?late");  // no game manager: ignored
  // A manager that appears afterwards does not revive the link. The count of one is still the
  // in-match code, asked by this same menu.
  AddGameManager();
  h.Frame();
  EXPECT_EQ(Asked().size(), 1u);
  EXPECT_TRUE(GmailBodies().empty());

  h.engine().Destroy(h.engine().Find(names::object::DeepLink));
  h.engine().Destroy(h.engine().Find("DeepLink2"));
  h.Frame();
  // Nothing is left to compare here; the test passes if the delivery does not call into the
  // destroyed object.
  h.device().DeliverDeepLink("wordrace://auth?gone");  // a destroyed receiver is not called
}

TEST_F(DeepLink, TheCodeNeverReachesTheLog) {
  h.LoadScene(names::scene::MainMenu);
  AddGameManager();
  AddReceiver();
  platform::Log::Capture log;
  // With the mark the link takes the exchange path. The request counted below proves that the code
  // was really handled, so the log check cannot pass just because nothing happened.
  LoginDeepLink::MarkLoginStarted(h.engine());
  h.device().DeliverDeepLink("wordrace://auth?secret-code-123");
  h.Frame();
  EXPECT_EQ(GmailBodies().size(), 1u);
  EXPECT_FALSE(log.Contains("secret-code-123"));
  h.engine().Destroy(h.engine().Find(names::object::DeepLink));
}

TEST_F(DeepLink, RecoveryAdoptsTheTokenAndRestartsWithoutAGameManager) {
  h.LoadScene(names::scene::MainMenu);
  AddGameManager();
  h.prefs().SetString(names::pref::Token, "old-token");
  // The panel writes into two labels that the scene would normally provide. Both need their text
  // component before setInfo() is called.
  platform::GameObject& panel = h.engine().Instantiate(
      [](platform::GameObject& g) {
        auto& p = g.AddComponent<menu::AccountRecoverPanel>();
        p.RtlTextName = &g.AddChild("RtlTextName");
        p.RtlTextName->text.emplace();
        p.Level = &g.AddChild("Level");
        p.Level->text.emplace();
      },
      names::object::UI_AccountRecover);
  auto* p = panel.GetComponent<menu::AccountRecoverPanel>();

  p->NoThanks();
  EXPECT_EQ(p->sceneName, names::scene::MainMenu);
  EXPECT_EQ(h.prefs().GetString(names::pref::Token), "old-token");

  p->OkBtn();  // no candidate yet: the stored token is kept
  EXPECT_EQ(h.prefs().GetString(names::pref::Token), "old-token");

  // The first panel belonged to the scene that is now replaced, so p must be pointed at a new one
  // before it is used again.
  h.LoadScene(names::scene::MainMenu);
  AddGameManager();
  p = h.engine()
          .Instantiate(
              [](platform::GameObject& g) {
                auto& q = g.AddComponent<menu::AccountRecoverPanel>();
                q.RtlTextName = &g.AddChild("RtlTextName");
                q.RtlTextName->text.emplace();
                q.Level = &g.AddChild("Level");
                q.Level->text.emplace();
              },
              names::object::UI_AccountRecover)
          .GetComponent<menu::AccountRecoverPanel>();
  p->setInfo("adopted-token", "Sara", "12");
  EXPECT_EQ(p->RtlTextName->text->text, "Sara");
  EXPECT_EQ(p->Level->text->text, "12");
  p->OkBtn();
  EXPECT_EQ(h.prefs().GetString(names::pref::Token), "adopted-token");
  // The manager is already gone when OkBtn() returns, before another frame could run it with the
  // old token's session.
  EXPECT_EQ(h.engine().Find(names::object::Gamemanager), nullptr);
  // The scene change is given a few frames to finish. No surviving roots may remain, so the start
  // scene begins without objects of the former account.
  for (int i = 0; i < 3; ++i) h.Frame();
  EXPECT_EQ(h.engine().ActiveSceneName(), names::scene::Start);
  EXPECT_TRUE(h.engine().SurvivingRoots().empty());
}

}  // namespace
}  // namespace wr::net
