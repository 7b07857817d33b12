// The player's own stats (with the rename and the account link) and another player's
// profile.

#include "menu/UI_OtherPlayerStats.h"
#include "menu/UI_State.h"
#include "menu/WinRate.h"
#include "names/Names.h"

#include "menu/ScreenWorld.h"
#include "names/PrefKeys.h"
#include "net/LoginDeepLink.h"
#include "platform/JsonText.h"
#include "support/ScriptedTransport.h"

namespace wr::menu::testing {
namespace {

using platform::GameObject;

// The rate is wins over wins plus losses, in percent, rounded to two decimals with trailing zeros
// dropped: 1 of 7 is 14.2857 and shows as 14.29, while 3 of 4 shows as 75. With no match at all
// the text is 0, so the division has to be guarded.
TEST(WinRateText, WinsOutOfFinishedMatchesInPercent) {
  struct Case {
    int win, loss;
    const char* shown;
  };
  const Case cases[] = {{2, 1, "66.67"}, {3, 1, "75"}, {1, 2, "33.33"}, {5, 0, "100"},
                        {0, 5, "0"},     {0, 0, "0"},  {1, 6, "14.29"}};
  for (const Case& c : cases) EXPECT_EQ(WinRate(c.win, c.loss), c.shown) << c.win << "-" << c.loss;
}

class Stats : public ::testing::Test, protected ScreenWorld {
protected:
  void SetUp() override {
    GameObject& panel = *o["UI_PlayerStats"];
    stats = &panel.AddComponent<UI_State>();
    GameObject& field = panel.AddChild("PlayerName");
    field.input.emplace();
    stats->PlayerName = &field;
    stats->RtlText_PlayNumber = Label(panel, "Plays");
    stats->RtlText_WinrateNumber = Label(panel, "Rate");
    stats->RtlText_LevelNumberNow = Label(panel, "Now");
    stats->RtlText_LevelNumberNext = Label(panel, "Next");
    stats->RtlText_Notice = Label(panel, "Notice");
    stats->RtlText_XpAmount = Label(panel, "Experience");
    stats->RtlText_NameLength = Label(panel, "Length");
    stats->LinkAddress = &panel.AddChild("LinkAddress");
    stats->LinkAddress->SetActive(false);
    stats->LinkAddressText = Label(*stats->LinkAddress, "Address");
    stats->Button_Login = &panel.AddChild("Login");
    stats->ImageRegistered = &panel.AddChild("Registered");
    stats->Button_Registername = &panel.AddChild("Save");
    stats->slider = &panel.AddChild("Bar");
    stats->slider->slider.emplace();
    stats->avatar = &Picture(panel, "Avatar").gameObject();
    profile->Displayname = "Sara";
    profile->win = 3;
    profile->loss = 1;
    profile->level = 4;
    profile->formulaX = 100;
    profile->formulaY = 50;
    profile->xp = 225;
    profile->Avatar = 6;
  }
  void Open() {
    menu->OpenUI_PlayerStats();
    Anim();
  }
  std::string& Field() { return stats->PlayerName->input->text; }

  UI_State* stats = nullptr;
};

TEST_F(Stats, TheOwnPanelShowsTheProfileEachTimeItOpens) {
  Open();
  EXPECT_EQ(Field(), "Sara");
  EXPECT_EQ(TextOf(stats->RtlText_PlayNumber), "4");
  EXPECT_EQ(TextOf(stats->RtlText_WinrateNumber), "75");
  EXPECT_EQ(TextOf(stats->RtlText_LevelNumberNow), "4");
  EXPECT_EQ(TextOf(stats->RtlText_LevelNumberNext), "5");
  EXPECT_FLOAT_EQ(stats->slider->slider->value, 0.5f) << "225 of 100 x 4 + 50";
  EXPECT_EQ(TextOf(stats->RtlText_XpAmount), "تجربه: 225 از 450");
  EXPECT_EQ(stats->avatar->GetComponent<FakePicture>()->calls.back(), "avatar 6");
  EXPECT_TRUE(stats->Button_Login->activeSelf());
  EXPECT_FALSE(stats->ImageRegistered->activeSelf());
  EXPECT_FALSE(stats->Button_Registername->activeSelf());

  // After a match: the next opening shows what changed; a linked account its mark.
  menu->BackBtn();
  Anim();
  profile->win = 0;
  profile->loss = 0;
  profile->Email = "dev-sara@example.com";
  Open();
  EXPECT_EQ(TextOf(stats->RtlText_WinrateNumber), "0") << "no finished match: a rate of 0";
  EXPECT_FALSE(stats->Button_Login->activeSelf());
  EXPECT_TRUE(stats->ImageRegistered->activeSelf());
}

// The share is experience over formulaX x level + formulaY, held between 0 and 1. For 900 at level
// 1 with 50 and 100 that is 900 / 150 = 6, cut to 1. When both formula values are 0 the divisor is
// 0, and the result is a full bar.
TEST_F(Stats, TheExperienceBarStaysInItsRange) {
  EXPECT_FLOAT_EQ(UI_State::ExperienceShare(225, 4, 100, 50), 0.5f);
  EXPECT_FLOAT_EQ(UI_State::ExperienceShare(0, 1, 50, 100), 0);
  EXPECT_FLOAT_EQ(UI_State::ExperienceShare(900, 1, 50, 100), 1) << "more than the level needs";
  EXPECT_FLOAT_EQ(UI_State::ExperienceShare(30, 3, 0, 0), 1) << "no formula: a full bar, never a division by zero";
}

TEST_F(Stats, AnEditShowsTheSaveButtonAndLeavingWithoutItSendsNothing) {
  Open();
  Field() = "Sara Ahmadi";
  // The edit is noticed while a frame runs, so the save button is checked after one.
  h.Frame(kDt);
  EXPECT_TRUE(stats->Button_Registername->activeSelf());
  menu->BackBtn();
  Anim();
  Open();
  EXPECT_EQ(Field(), "Sara") << "the stored name again";
  EXPECT_FALSE(stats->Button_Registername->activeSelf());
  EXPECT_TRUE(Lines().empty());
}

// Enter in the field is the save button's press: an edit goes (also typed and entered
// within one frame), no edit only closes the field.
TEST_F(Stats, EnterInTheNameFieldSavesAnEditAndTheCountShowsTheLimit) {
  Open();
  EXPECT_EQ(TextOf(stats->RtlText_NameLength), "4 از 24 حرف");
  stats->SubmitName();
  EXPECT_TRUE(Lines().empty()) << "nothing edited, nothing sent";
  Field() = "Sara Ahmadi";
  stats->SubmitName();
  ASSERT_EQ(Lines(), (std::vector<std::string>{"POST api/account"}));
  EXPECT_EQ(sent[0].body, platform::WriteJson(platform::Json{{"name", "Sara Ahmadi"}}));
  EXPECT_FALSE(stats->Button_Registername->activeSelf());
  h.Frame(kDt);
  EXPECT_EQ(TextOf(stats->RtlText_NameLength), "11 از 24 حرف");
  EXPECT_EQ(stats->RtlText_NameLength->text->color, platform::Color::TextMuted);
  std::string full;
  for (int i = 0; i < 24; ++i) full += "س";
  Field() = full;
  h.Frame(kDt);
  EXPECT_EQ(TextOf(stats->RtlText_NameLength), "24 از 24 حرف");
  EXPECT_EQ(stats->RtlText_NameLength->text->color, platform::Color::TextDanger) << "no more letters go in";
}

TEST_F(Stats, ANameTheServerWouldRefuseIsExplainedAndNotSent) {
  struct Case {
    const char* label;
    std::string name;
    bool sent;
  };
  const std::string persian24 = [] {
    std::string s;
    for (int i = 0; i < 24; ++i) s += "س";
    return s;
  }();
  const Case cases[] = {
      {"empty", "", false},
      {"only blanks", "   ", false},
      {"25 letters", persian24 + "س", false},
      {"a right-to-left override", "Sara\u202Enimda", false},
      {"a first-strong isolate", "\u2068Sara", false},
      {"a right-to-left mark", "\u200FSara", false},
      {"only a zero-width space", "\u200B", false},
      {"a line break", "Sa\nra", false},
      {"broken UTF-8", "Sa\xC3", false},
      {"24 Persian letters", persian24, true},
      {"a Persian name with a blank", "سارا احمدی", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    sent.clear();
    profile->Displayname = "Sara";
    Open();
    Field() = c.name;
    h.Frame(kDt);
    stats->ChangeDisplayName();
    EXPECT_EQ(profile->Displayname, "Sara") << "nothing changes before the server agrees";
    if (c.sent) {
      ASSERT_EQ(Lines(), (std::vector<std::string>{"POST api/account"}));
      EXPECT_EQ(sent[0].body, platform::WriteJson(platform::Json{{"name", c.name}}));
      EXPECT_TRUE(o["UI_Loading"]->activeSelf());
      EXPECT_FALSE(stats->Button_Registername->activeSelf());
      EXPECT_FALSE(stats->RtlText_Notice->activeSelf());
    } else {
      EXPECT_TRUE(Lines().empty());
      EXPECT_TRUE(stats->RtlText_Notice->activeSelf());
      EXPECT_FALSE(TextOf(stats->RtlText_Notice).empty()) << "the player is told why";
      EXPECT_TRUE(stats->Button_Registername->activeSelf()) << "the name can be mended and sent again";
    }
    menu->ShowLoading(false);
    menu->BackBtn();
    Anim();
  }
  EXPECT_FALSE(h.prefs().HasKey(names::pref::DisplayName)) << "nothing stored";
  // The same words when the account side refuses a name that reached it.
  Open();
  Field() = "Sara\u200F";
  h.Frame(kDt);
  stats->NameRefused(Field());
  EXPECT_TRUE(stats->RtlText_Notice->activeSelf());
  EXPECT_EQ(TextOf(stats->RtlText_Notice), *UI_State::NameProblem(Field()));
  EXPECT_TRUE(stats->Button_Registername->activeSelf());
}

// The address is the base address given to the NetHandler in ScreenWorld plus the consent path.
// Opening it also leaves a mark, by which a code that comes back can be told from one this client
// did not ask for.
TEST_F(Stats, TheLinkButtonOpensTheConsentPageAndMarksTheLoginAsStartedHere) {
  Open();
  stats->LoginBtn();
  EXPECT_EQ(h.device().opened, (std::vector<std::string>{"https://game.test/api/gauth-consent"}));
  EXPECT_TRUE(net::LoginDeepLink::LoginStartedHere(h.engine()));
  // Six minutes pass on the harness clock without running frames, so the mark has to be judged by
  // its age when it is asked for.
  h.clock().Advance(6 * 60);
  EXPECT_FALSE(net::LoginDeepLink::LoginStartedHere(h.engine())) << "the mark lasts a few minutes";
}

// No browser takes the page: its address stays on the panel, to open by hand or copy,
// and the code that comes back from it is still taken without asking.
TEST_F(Stats, WithoutABrowserTheLinkAddressIsShownAndCopied) {
  h.device().addressesOpen = false;
  Open();
  EXPECT_FALSE(stats->LinkAddress->activeSelf());
  stats->LoginBtn();
  EXPECT_TRUE(stats->LinkAddress->activeSelf());
  EXPECT_EQ(TextOf(stats->LinkAddressText), "https://game.test/api/gauth-consent");
  EXPECT_TRUE(stats->RtlText_Notice->activeSelf());
  EXPECT_TRUE(net::LoginDeepLink::LoginStartedHere(h.engine()));
  stats->CopyLinkAddress();
  EXPECT_EQ(h.device().clipboard, "https://game.test/api/gauth-consent");
  EXPECT_EQ(TextOf(stats->RtlText_Notice), "نشانی کپی شد");
  h.device().clipboardWorks = false;
  stats->CopyLinkAddress();
  EXPECT_EQ(TextOf(stats->RtlText_Notice), "کپی نشد");
  menu->BackBtn();
  Anim();
  Open();
  EXPECT_FALSE(stats->LinkAddress->activeSelf()) << "a new opening starts without it";
}

// The stats panel sends the header away while it is open, and the shop needs it back. The test
// first waits until the header is gone, so that its return is the work of OpenAvatarShop.
TEST_F(Stats, TheAvatarOpensTheShopOnItsAvatarTab) {
  // Stands in for the shop's tab control and keeps every index in order, so repeated calls show up
  // too.
  struct Tabs : platform::Component, ShopTabs {
    std::vector<int> chosen;
    void EnablePanel(int index) override { chosen.push_back(index); }
  };
  auto& tabs = o["UI_Shop"]->AddComponent<Tabs>();
  Open();
  h.RunFor(kAnim, kDt);  // the header has gone out
  ASSERT_FALSE(o["UI_Header"]->activeSelf());
  stats->OpenAvatarShop();
  EXPECT_TRUE(o["UI_Header"]->activeSelf());
  EXPECT_TRUE(o["UI_Header"]->animator->GetBool("Open"));
  Anim();
  EXPECT_EQ(menu->OpenPanelStack.back(), o["UI_Shop"]);
  // The avatar tab is index 1, and it is chosen twice on the way in. A single call, or another tab
  // in between, would fail here.
  EXPECT_EQ(tabs.chosen, (std::vector<int>{1, 1}));
}

// Uses a bare engine in place of ScreenWorld, because the panel takes its data from the match
// state when it is shown in the Multiplayer scene.
TEST(OtherPlayer, TheProfileFromTheServerAndTheRivalInAMatch) {
  wr::testing::TransportScript transport;  // outlives the engine's link
  wr::testing::EngineHarness h;
  // The link is refused, so the match state holds just what the test writes into it.
  transport.acceptConnect = false;
  platform::Engine& e = h.engine();
  e.RegisterScene(names::scene::Multiplayer, [](platform::Engine&, auto&) {});
  GameObject& socket =
      e.Instantiate([&transport](GameObject& g) { wr::testing::AddScriptedLink(g, transport); }, names::object::socket);
  // Without this the socket object, and the rival stored on it, would be gone after LoadScene
  // below.
  e.DontDestroyOnLoad(socket);
  // The rival is level 9 with 2 wins, 1 loss and avatar 5, which gives the 3 plays and the rate of
  // 66.67 expected below.
  socket.GetComponent<match::SocketHandler>()->WithState(
      [](match::MatchState& s) { s.OtherPlayer = {"r1", "Reza", 9, "1Z", 2, 1, 5}; });
  h.LoadScene(names::scene::Multiplayer);
  UI_OtherPlayerStats* panel = nullptr;
  // The widgets are wired inside the build callback, so they are in place before the frame in
  // which the panel first fills itself.
  GameObject& o = e.Instantiate(
      [&panel](GameObject& g) {
        panel = &g.AddComponent<UI_OtherPlayerStats>();
        panel->PlayerName = ScreenWorld::Label(g, "Name");
        panel->RtlText_PlayNumber = ScreenWorld::Label(g, "Plays");
        panel->RtlText_WinrateNumber = ScreenWorld::Label(g, "Rate");
        panel->RtlText_LevelNumberNow = ScreenWorld::Label(g, "Level");
        panel->Avatar = &ScreenWorld::Picture(g, "Avatar").gameObject();
      },
      names::object::UI_OtherPlayerStats);
  h.Frame();  // first show in a match scene: the rival of the match state
  EXPECT_EQ(ScreenWorld::TextOf(panel->PlayerName), "Reza");
  EXPECT_EQ(ScreenWorld::TextOf(panel->RtlText_PlayNumber), "3");
  EXPECT_EQ(ScreenWorld::TextOf(panel->RtlText_WinrateNumber), "66.67");
  EXPECT_EQ(ScreenWorld::TextOf(panel->RtlText_LevelNumberNow), "9");
  EXPECT_EQ(panel->Avatar->GetComponent<FakePicture>()->calls, (std::vector<std::string>{"avatar 5"}));

  panel->SetInfo(0, 0, 0, "New", 1);
  EXPECT_EQ(ScreenWorld::TextOf(panel->RtlText_WinrateNumber), "0") << "no match played: a rate of 0";
  EXPECT_EQ(ScreenWorld::TextOf(panel->RtlText_PlayNumber), "0");
  e.Destroy(&o);
}

}  // namespace
}  // namespace wr::menu::testing
