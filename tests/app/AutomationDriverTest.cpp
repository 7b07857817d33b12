#include "app/AutomationDriver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/EngineHarness.h"
#include "support/PlatformPrinters.h"

namespace wr::app {
namespace {

using platform::GameObject;

// A scene "Menu" with a button, an inactive button, a text, a text field, a list, a button
// that loads the scene "Next", a button under a notice (which has its own close button),
// and a button that opens a sheet with a button of its own. They stand in a column; the
// list stands aside, with a button below its view.
struct Rig {
  Rig() {
    auto& e = h.engine();
    e.RegisterScene("Menu", [this](platform::Engine& engine, auto& roots) {
      auto root = std::make_unique<GameObject>("Canvas");
      root->rect = StretchedRect();
      float y = 500;
      auto add = [&](const char* name) -> GameObject& {
        GameObject& o = root->AddChild(name);
        o.rect.anchoredPosition = {0, y};
        y -= 120;
        return o;
      };
      auto button = [this](GameObject& o) -> GameObject& {
        o.button = platform::ButtonWidget{};
        o.button->onClick = [this, &o] { taps.push_back(o.name()); };
        return o;
      };
      button(add("Play"));
      button(add("Hidden")).SetActive(false);
      GameObject& title = add("RtlText_Title");
      title.text = platform::TextWidget{};
      title.text->text = "سلام\nدنیا";
      GameObject& name = add("Name");
      name.input = platform::TextInputWidget{};
      name.text = platform::TextWidget{};  // a field's text widget only styles what is typed
      GameObject& next = add("GoNext");
      next.button = platform::ButtonWidget{};
      next.button->onClick = [&engine] { engine.LoadSceneAsync("Next"); };
      const float coveredY = y;
      button(add("Covered"));
      GameObject& notice = root->AddChild("Notice");
      notice.rect.anchoredPosition = {0, coveredY};
      notice.rect.sizeDelta = {300, 200};
      notice.image = platform::ImageWidget{};
      notice.animator = platform::Animator{};
      notice.animator->SetBool("Open", true, engine.time().realTime);
      GameObject& close = notice.AddChild("Close");
      close.rect.anchoredPosition = {100, 0};
      close.rect.sizeDelta = {80, 80};
      close.button = platform::ButtonWidget{};
      close.button->onClick = [&engine, &notice] { notice.animator->SetBool("Exit", true, engine.time().realTime); };
      GameObject& openSheet = add("OpenSheet");
      GameObject& sheet = add("Sheet");
      sheet.SetActive(false);
      sheet.animator = platform::Animator{};
      button(sheet.AddChild("Ok"));
      openSheet.button = platform::ButtonWidget{};
      openSheet.button->onClick = [&engine, &sheet] {
        sheet.SetActive(true);
        sheet.animator->SetBool("Open", true, engine.time().realTime);
      };
      GameObject& list = root->AddChild("List");
      list.rect.anchoredPosition = {250, 0};
      list.scroll = platform::ScrollViewWidget{};
      list.image = platform::ImageWidget{};
      list.image->picture = "avatar_3";
      GameObject& content = list.AddChild("Content");
      content.rect.sizeDelta = {100, 400};
      button(content.AddChild("Far")).rect.anchoredPosition = {0, -150};
      roots.push_back(std::move(root));
    });
    e.RegisterScene("Next",
                    [](platform::Engine&, auto& roots) { roots.push_back(std::make_unique<GameObject>("Other")); });
    e.device().AddDeepLinkListener([this](const std::string& url) { links.push_back(url); });
  }

  static platform::RectTransform StretchedRect() {
    platform::RectTransform r;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return r;
  }

  // Runs the script: commands before the first frame, then frames of 1/60 s until the
  // driver is done (at most `seconds`).
  void Go(const std::string& script, double seconds = 30) {
    AutomationDriver::Hooks hooks;
    hooks.network = [this](bool on) { network.push_back(on); };
    hooks.panelEaseSeconds = kEase;
    driver = std::make_unique<AutomationDriver>(h.engine(), h.input(), ScriptSource::FromText(script), hooks, out);
    driver->Step();
    beforeFirstFrame = out.str();
    h.engine().LoadSceneAsync("Menu");
    for (int i = 0; i < static_cast<int>(seconds * 60) && !driver->finished(); ++i) {
      h.Frame();
      driver->Step();
    }
  }

  // A newline at the end of the output adds no empty entry, so the size equals the number of
  // printed lines.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  testing::EngineHarness h;
  std::ostringstream out;
  std::string beforeFirstFrame;
  std::unique_ptr<AutomationDriver> driver;
  static constexpr double kEase = 0.25;
  std::vector<std::string> taps;
  std::vector<bool> network;
  std::vector<std::string> links;
};

class DriverTest : public ::testing::Test, protected Rig {};

TEST_F(DriverTest, CommandsBeforeTheFirstWaitRunBeforeTheFirstFrame) {
  Go("set-pref TotPas int 1\nset-pref Teloranc float 2.5\nset-pref Displayname text  Ali Reza \nwait-scene "
     "Menu\nquit\n");
  // The wait-scene command has no line here because Menu is not loaded until this text has been
  // copied.
  EXPECT_EQ(beforeFirstFrame, "ok set-pref TotPas\nok set-pref Teloranc\nok set-pref Displayname\n");
  EXPECT_EQ(h.prefs().GetInt("TotPas"), 1);
  EXPECT_FLOAT_EQ(h.prefs().GetFloat("Teloranc"), 2.5f);
  // The blanks around the value are dropped, while the one between the two words stays.
  EXPECT_EQ(h.prefs().GetString("Displayname"), "Ali Reza");
  EXPECT_TRUE(driver->finished());
  EXPECT_FALSE(driver->failed());
  EXPECT_TRUE(driver->quitRequested());
}

TEST_F(DriverTest, WaitsEndWhenTheConditionHoldsAndTapsRunTheButton) {
  Go("wait-scene Menu 1\nwait-active Canvas/Play\nwait-inactive Canvas/Hidden\ntap Canvas/Play\ntap Canvas/GoNext\n"
     "wait-scene Next 1\nwait-inactive Canvas/Play\n");
  EXPECT_FALSE(driver->failed()) << out.str();
  EXPECT_EQ(taps, std::vector<std::string>{"Play"});
  EXPECT_EQ(h.engine().ActiveSceneName(), "Next");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 7u) << out.str();
  EXPECT_EQ(lines[0].rfind("ok wait-scene Menu", 0), 0u);
  EXPECT_EQ(lines[5].rfind("ok wait-scene Next", 0), 0u);
  EXPECT_EQ(lines[6].rfind("ok wait-inactive Canvas/Play", 0), 0u);  // gone with its scene
}

TEST_F(DriverTest, AFailedCommandEndsTheScriptWithAFailure) {
  struct Case {
    const char* label;
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"scene wait times out", "wait-scene Nowhere 0.5\nquit\n", "error wait-scene Nowhere timed out"},
      {"object wait times out", "wait-active Canvas/Hidden 0.2\n", "error wait-active Canvas/Hidden timed out"},
      {"inactive wait times out", "wait-scene Menu\nwait-inactive Canvas/Play 0.2\n",
       "error wait-inactive Canvas/Play timed out"},
      {"tap on an inactive button", "wait-scene Menu\ntap Canvas/Hidden\n", "error tap Canvas/Hidden: not active"},
      {"tap on a missing object", "wait-scene Menu\ntap Canvas/Nope\n", "error tap Canvas/Nope: no such object"},
      {"tap on a text", "wait-scene Menu\ntap Canvas/RtlText_Title\n", "not a button"},
      {"type into a text", "wait-scene Menu\ntype Canvas/RtlText_Title x\n", "not a text field"},
      {"bad integer", "set-pref A int 1.5\n", "error set-pref: not an integer"},
      {"bad type", "set-pref A bool 1\n", "int, float or text"},
      {"bad seconds", "wait-scene Menu soon\n", "not a number of seconds"},
      {"network word", "network maybe\n", "network on|off"},
      {"screenshot without a window", "screenshot a.png\n", "needs the window"},
      {"scroll a text", "wait-scene Menu\nscroll Canvas/RtlText_Title 0 0\n", "not a scroll view"},
      {"scroll past the end", "wait-scene Menu\nscroll Canvas/List 0 1.5\n", "numbers from 0 to 1"},
      {"picture of a text", "wait-scene Menu\npicture Canvas/RtlText_Title\n", "no image"},
      {"unknown command", "jump\n", "error unknown command: jump"},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Go(c.script, 5);
    EXPECT_TRUE(rig.driver->failed()) << c.label;
    EXPECT_NE(rig.out.str().find(c.error), std::string::npos) << c.label << ": " << rig.out.str();
    EXPECT_FALSE(rig.driver->quitRequested()) << c.label;  // the quit after a failure never runs
    EXPECT_TRUE(rig.taps.empty()) << c.label;
  }
}

// A tap reaches what a pointer at the button's centre reaches, as the window's hit test
// finds it: not a button under a notice (until the notice has eased out), not one scrolled
// out of its list's view, not one whose sheet has not begun to ease in.
TEST(DriverTap, ReachesOnlyWhatAPointerAtTheButtonsCentreReaches) {
  struct Case {
    const char* label;
    const char* script;
    const char* error;  // nullptr: the script succeeds
    std::vector<std::string> taps;
  };
  const std::string ready = "wait-scene Menu\nsleep 0.3\n";  // the notice has eased in
  const Case cases[] = {
      {"under the notice", "tap Canvas/Covered\n", "error tap Canvas/Covered: covered by Canvas/Notice\n", {}},
      {"under the notice while it eases out",
       "tap Canvas/Notice/Close\ntap Canvas/Covered\n",
       "error tap Canvas/Covered: covered by Canvas/Notice\n",
       {}},
      {"after the notice has eased out",
       "tap Canvas/Notice/Close\nsleep 0.3\ntap Canvas/Covered\n",
       nullptr,
       {"Covered"}},
      {"below the list's view",
       "tap Canvas/List/Content/Far\n",
       "error tap Canvas/List/Content/Far: its centre is out of view\n",
       {}},
      {"scrolled into the list's view", "scroll Canvas/List 0 0\ntap Canvas/List/Content/Far\n", nullptr, {"Far"}},
      {"on the frame its sheet opens",
       "tap Canvas/OpenSheet\ntap Canvas/Sheet/Ok\n",
       "error tap Canvas/Sheet/Ok: not shown",
       {}},
      {"once its sheet eases in", "tap Canvas/OpenSheet\nsleep 0.05\ntap Canvas/Sheet/Ok\n", nullptr, {"Ok"}},
      {"waited for until the notice has gone",
       "tap Canvas/Notice/Close\nwait-tappable Canvas/Covered 1\ntap Canvas/Covered\n",
       nullptr,
       {"Covered"}},
      {"waited for under a notice that stays",
       "wait-tappable Canvas/Covered 0.5\n",
       "s (covered by Canvas/Notice)\n",  // the time-out says why
       {}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.Go(ready + c.script, 5);
    const std::string out = rig.out.str();
    if (c.error) {
      EXPECT_TRUE(rig.driver->failed()) << c.label;
      EXPECT_NE(out.find(c.error), std::string::npos) << c.label << ": " << out;
    } else {
      EXPECT_FALSE(rig.driver->failed()) << c.label << ": " << out;
    }
    EXPECT_EQ(rig.taps, c.taps) << c.label;
  }
}

TEST_F(DriverTest, ReadsTextsPreferencesAndTheTree) {
  h.prefs().SetString("Token", "secret-token-value");
  h.prefs().SetInt("gold", 120);
  h.prefs().SetString("Tag", "1Z");
  Go("wait-scene Menu\ntype Canvas/Name  Sara Ahmadi\ntext Canvas/Name\ntext Canvas/RtlText_Title\n"
     "pref gold\npref Tag\npref Missing\npref Token\ndump\n");
  EXPECT_FALSE(driver->failed()) << out.str();
  const std::string text = out.str();
  // Name carries both an input and a text widget; the answer must be what was typed, not the empty
  // styling text.
  EXPECT_NE(text.find("ok text Canvas/Name = Sara Ahmadi\n"), std::string::npos) << text;
  EXPECT_NE(text.find("ok text Canvas/RtlText_Title = سلام\\nدنیا\n"), std::string::npos) << text;
  EXPECT_NE(text.find("ok pref gold = 120\n"), std::string::npos);
  EXPECT_NE(text.find("ok pref Tag = 1Z\n"), std::string::npos);
  EXPECT_NE(text.find("ok pref Missing = (absent)\n"), std::string::npos);
  EXPECT_NE(text.find("ok pref Token = (hidden)\n"), std::string::npos);
  // Searches the whole output, so the value may not slip out through the dump or another command
  // either.
  EXPECT_EQ(text.find("secret-token-value"), std::string::npos);
  // The dump indents two blanks per level, lists children in the order they were added and puts
  // the inactive mark before the widget's.
  EXPECT_NE(text.find("scene Menu\n  Canvas\n    Play [button]\n    Hidden [inactive] [button]\n"), std::string::npos)
      << text;
  // Counts root objects only: Canvas is one, however many children it has.
  EXPECT_NE(text.find("ok dump 1 roots\n"), std::string::npos);
}

TEST_F(DriverTest, ScrollsListsAndReadsPictures) {
  Go("wait-scene Menu\nscroll Canvas/List 0.25 0.5\npicture Canvas/List\n");
  EXPECT_FALSE(driver->failed()) << out.str();
  GameObject* list = h.engine().FindPath("Canvas/List");
  ASSERT_NE(list, nullptr);
  // 0.25 and 0.5 are exact in binary, so plain equality works; x comes before y in the command.
  EXPECT_EQ(list->scroll->normalizedPosition, (platform::Vec2{0.25f, 0.5f}));
  EXPECT_NE(out.str().find("ok picture Canvas/List = avatar_3\n"), std::string::npos) << out.str();
}

TEST_F(DriverTest, DeviceCommandsReachTheDevice) {
  Go("network off\nnetwork on\ndeeplink wordrace://login?abc%2Fdef\nback\nwait-scene Menu\n");
  EXPECT_FALSE(driver->failed()) << out.str();
  // One entry per command in script order: off gives false, then on gives true.
  EXPECT_EQ(network, (std::vector<bool>{false, true}));
  EXPECT_EQ(links, (std::vector<std::string>{"wordrace://login?abc%2Fdef"}));
}

// Records the keys the game reads, frame by frame.
class StrokeLog final : public platform::Component {
public:
  // One entry per frame that had strokes. Two keys read in the same frame would make one entry of
  // two, so the comparison also proves that each key had its own frame.
  std::vector<std::vector<platform::KeyStroke>> frames;

protected:
  void OnFrame() override {
    if (!engine().input().KeyStrokes().empty()) frames.push_back(engine().input().KeyStrokes());
  }
};

// Keys reach the input service as the window would hand them over: by key position,
// with shift, and as text of the system's layout, each read by a frame of its own before
// the next command; the clipboard and a slider are read.
TEST_F(DriverTest, KeysTextValuesAndTheClipboard) {
  h.device().clipboard = "a\nb";
  GameObject& logger = h.engine().AddRoot(std::make_unique<GameObject>("Log"));
  auto& log = logger.AddComponent<StrokeLog>();
  // Go loads Menu after this, so the logger has to outlive the scene change to keep recording.
  h.engine().DontDestroyOnLoad(logger);
  Go("wait-scene Menu\nkey Q\nkey shift+H\nkey Backspace\nkey 40\nkeytext پ\nclipboard\nquit\n");
  EXPECT_FALSE(driver->failed()) << out.str();
  EXPECT_NE(out.str().find("ok clipboard = a\\nb\n"), std::string::npos) << out.str();
  using Kind = platform::KeyStroke::Kind;
  // In script order. The fourth entry is the key given by number, which must arrive as Submit;
  // Remove and Submit carry no text.
  const std::vector<std::vector<platform::KeyStroke>> expected = {
      {{Kind::Letter, "ض"}}, {{Kind::Letter, "آ"}}, {{Kind::Remove, ""}}, {{Kind::Submit, ""}}, {{Kind::Letter, "پ"}}};
  EXPECT_EQ(log.frames, expected);
  for (const char* bad : {"key NoSuchKey\n", "key hyper+Q\n", "value Canvas/Play\n"}) {
    Rig rig;
    rig.Go(std::string("wait-scene Menu\n") + bad, 2);
    EXPECT_TRUE(rig.driver->failed()) << bad;
  }
}

TEST_F(DriverTest, SleepWaitsItsSecondsOfRealTime) {
  Go("wait-scene Menu\nsleep 0.5\ntap Canvas/Play\n");
  EXPECT_FALSE(driver->failed()) << out.str();
  EXPECT_EQ(taps, std::vector<std::string>{"Play"});
  // About 0.5 s of frames passed between the wait and the tap.
  EXPECT_NEAR(h.engine().time().realTime, 0.5, 0.05);
}

// A window runs its next frame only when work is due: once the frame just run brought what
// a wait waits for, the driver is due at once, not when the wait would time out.
TEST_F(DriverTest, AWaitIsDueAtOnceWhenAFrameBroughtWhatItWaitsFor) {
  driver = std::make_unique<AutomationDriver>(
      h.engine(), h.input(),
      ScriptSource::FromText("wait-scene Menu 30\nwait-active Canvas/Hidden 30\nkey a\nsleep 5\n"),
      AutomationDriver::Hooks{}, out);
  driver->Step();
  EXPECT_GT(driver->SecondsUntilDue(), 29) << "the scene is not there yet";
  h.engine().LoadSceneAsync("Menu");
  for (int i = 0; i < 10 && h.engine().ActiveSceneName() != "Menu"; ++i) h.Frame();
  EXPECT_EQ(driver->SecondsUntilDue(), 0) << "the scene came";
  driver->Step();
  EXPECT_GT(driver->SecondsUntilDue(), 29) << "Hidden is still inactive";
  h.engine().FindPath("Canvas/Hidden")->SetActive(true);
  EXPECT_EQ(driver->SecondsUntilDue(), 0) << "Hidden came";
  driver->Step();  // and presses the key: it waits for the frame that reads it
  EXPECT_GT(driver->SecondsUntilDue(), 0) << "the key's frame has not run";
  h.Frame();
  EXPECT_EQ(driver->SecondsUntilDue(), 0) << "the key's frame ran";
  driver->Step();
  EXPECT_NEAR(driver->SecondsUntilDue(), 5, 0.1) << "a sleep ends at its time";
  EXPECT_FALSE(driver->failed()) << out.str();
}

// A script piped into standard input prepares preferences before the first frame too:
// the first step waits for the reader thread instead of finding no line yet.
TEST(StreamScript, FirstStepWaitsForThePipedLines) {
  // Static storage keeps the stream alive past the end of the test body, in case the reader thread
  // still uses it then.
  static std::istringstream piped("set-pref TotPas int 1\nset-pref Mute int 1\nwait-scene Menu 1\n");
  testing::EngineHarness h;
  std::ostringstream out;
  AutomationDriver driver(h.engine(), h.input(), ScriptSource::FromStream(piped), {}, out);
  driver.Step(true);
  EXPECT_EQ(h.prefs().GetInt("TotPas"), 1);
  EXPECT_EQ(h.prefs().GetInt("Mute"), 1);
  // No frame is run and no scene is loaded here, so the wait can neither succeed nor use up its
  // second.
  EXPECT_FALSE(driver.finished());  // now waiting for the scene
  EXPECT_EQ(out.str(), "ok set-pref TotPas\nok set-pref Mute\n");
}

TEST(SplitCommand, TheLastWordKeepsItsBlanks) {
  // With a limit of 3 the third word takes the rest of the line: its outer blanks go, but the two
  // between hello and world stay.
  EXPECT_EQ(SplitCommand("type  A/B   hello  world ", 3), (std::vector<std::string>{"type", "A/B", "hello  world"}));
  EXPECT_EQ(SplitCommand("tap A", 2), (std::vector<std::string>{"tap", "A"}));
  // A blank line gives no words at all, not one empty word.
  EXPECT_EQ(SplitCommand("   ", 3), std::vector<std::string>{});
}

}  // namespace
}  // namespace wr::app
