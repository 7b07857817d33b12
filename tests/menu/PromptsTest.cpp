// The prompts over the main menu: the news panel, the rating prompt, and the question
// before a sign-in code this client did not ask for is used.

#include "menu/AccountLinkPanel.h"
#include "menu/NewsPanel.h"
#include "menu/RateSystem.h"
#include "names/Names.h"

#include "menu/ScreenWorld.h"
#include "names/PrefKeys.h"

namespace wr::menu::testing {
namespace {

using platform::GameObject;

// The fixture inherits the loaded main menu from ScreenWorld and puts three screens on it: the
// news panel and the rating prompt on panels the scene already has, and the account link question
// on an object made here. Tests call the button handlers directly and read the results from the
// fake device, the preferences and the panel stack.
class Prompts : public ::testing::Test, protected ScreenWorld {
protected:
  // Runs after the ScreenWorld constructor has loaded the scene and run one frame, so the panels
  // can be looked up by name and `menu` is set. The components' fields are wired by hand.
  void SetUp() override {
    GameObject& panel = *o["UI_PanelNews"];
    newsPanel = &panel.AddComponent<NewsPanel>();
    newsPanel->RtlText = Label(panel, "Body");
    newsPanel->LinkBtn = &panel.AddChild("Link");
    newsPanel->Okbtn = &panel.AddChild("Ok");
    rate = &o["UI_PanelRating"]->AddComponent<RateSystem>();
    rate->StoreWebHost = "store.test";
    GameObject& ask = o.canvas->AddChild(names::object::UI_PanelAccountLink);
    // Made inactive first, so that the activeSelf() checks after ConfirmAccountLink prove that the
    // call opened it.
    ask.SetActive(false);
    link = &ask.AddComponent<AccountLinkPanel>();
    menu->UI_PanelAccountLink = &ask;
  }
  // Returns once the opening animation has had time to finish: Anim() runs for kAnim and two more
  // frames.
  void OpenRating() {
    menu->OpenUI_PanelRating();
    Anim();
  }

  NewsPanel* newsPanel = nullptr;
  RateSystem* rate = nullptr;
  AccountLinkPanel* link = nullptr;
};

// Three openings of one panel with no link, a web link and a link of another scheme. The news
// record is changed between openings, so each opening has to read it afresh.
TEST_F(Prompts, TheNewsShowsItsBodyAndItsLinkOnlyWhenThereIsOne) {
  news->id = "n1";
  news->Body = "هفته‌ی جدید شروع شد";
  menu->OpenUI_PanelNews();
  Anim();
  EXPECT_EQ(TextOf(newsPanel->RtlText), "هفته‌ی جدید شروع شد");
  EXPECT_FALSE(newsPanel->LinkBtn->activeSelf()) << "no link: no link control";
  newsPanel->OkBtnClick();
  Anim();
  EXPECT_TRUE(menu->OpenPanelStack.empty());

  news->Link = "https://news.test/week";
  menu->OpenUI_PanelNews();
  Anim();
  EXPECT_TRUE(newsPanel->LinkBtn->activeSelf());
  newsPanel->LinkBtnClick();
  EXPECT_EQ(h.device().opened, (std::vector<std::string>{"https://news.test/week"}));
  Anim();
  EXPECT_TRUE(menu->OpenPanelStack.empty()) << "the link closes the panel too";

  news->Link = "intent://elsewhere";
  menu->OpenUI_PanelNews();
  Anim();
  newsPanel->LinkBtnClick();
  // The fake device's list is not cleared between openings: the one entry is still the web address
  // from the second opening.
  EXPECT_EQ(h.device().opened.size(), 1u) << "only web addresses are handed to the system";
  Anim();
  EXPECT_TRUE(menu->OpenPanelStack.empty());
}

// Ratings 1 and 3 are just stored, while 4 and 5 also send an intent to the store app. If the app
// does not take it, as in the last row, the web page on StoreWebHost is opened instead.
TEST_F(Prompts, AnyRatingIsRememberedAndAHighOneOpensTheStore) {
  struct Case {
    int value;
    bool storeApp;  // the store app takes the intent
    std::size_t intents;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {3, true, 0, {}},
      {1, true, 0, {}},
      {4, true, 1, {}},
      {5, true, 1, {}},
      {5, false, 1, {"https://store.test/app/com.quarnel.wordgame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Back to 0 for every row, so the 1 expected below was written by this row's RateBtn and not
    // by an earlier one.
    h.prefs().SetInt(names::pref::Rate, 0);
    h.device().intents.clear();
    h.device().opened.clear();
    h.device().intentsTaken = c.storeApp;
    OpenRating();
    rate->RateBtn(c.value);
    EXPECT_EQ(h.prefs().GetInt(names::pref::Rate), 1);
    // Fatal on a mismatch, because intents[0] is read next. An intent the device refused is still
    // recorded, which is why the last row expects one intent as well as one opened address.
    ASSERT_EQ(h.device().intents.size(), c.intents);
    if (c.intents) {
      const platform::Intent& edit = h.device().intents[0];
      EXPECT_EQ(edit.action, "android.intent.action.EDIT");
      EXPECT_EQ(edit.data, "bazaar://details?id=com.quarnel.wordgame");
      EXPECT_EQ(edit.package, "com.farsitel.bazaar");
    }
    EXPECT_EQ(h.device().opened, c.opened);
    Anim();
    EXPECT_TRUE(menu->OpenPanelStack.empty()) << "the prompt closes";
  }
}

// Checks that the key is absent, not that its value is 0: leaving with Back must not count as an
// answer.
TEST_F(Prompts, ClosingTheRatingPromptWithBackAnswersNothing) {
  OpenRating();
  menu->BackBtn();
  Anim();
  EXPECT_FALSE(h.prefs().HasKey(names::pref::Rate));
  EXPECT_TRUE(menu->OpenPanelStack.empty());
}

// Follows two codes through the question: the first is declined, the second accepted and then
// refused by the server. The panel's state is read without running frames, so it must switch
// within the call itself.
TEST_F(Prompts, ASignInCodeNotAskedForHereWaitsForThePlayersYes) {
  menu->ConfirmAccountLink("code-from-elsewhere");
  EXPECT_TRUE(menu->UI_PanelAccountLink->activeSelf());
  EXPECT_TRUE(Lines().empty()) << "nothing is sent before the answer";
  link->NoThanks();
  EXPECT_FALSE(menu->UI_PanelAccountLink->activeSelf());
  link->OkBtn();  // a stray second tap after the answer
  EXPECT_TRUE(Lines().empty()) << "a declined code is gone";

  menu->ConfirmAccountLink("code-2");
  link->OkBtn();
  EXPECT_FALSE(menu->UI_PanelAccountLink->activeSelf());
  ASSERT_EQ(Lines(), (std::vector<std::string>{"POST api/google-authenticate"}));
  EXPECT_EQ(sent[0].body, R"({"authCode":"code-2"})");
  EXPECT_TRUE(o["UI_Loading"]->activeSelf());
  // Accepting uses the code up, so a double tap cannot post the same code twice.
  link->OkBtn();
  EXPECT_EQ(Lines().size(), 1u) << "one request per code";

  // A refused code changes nothing and takes the busy overlay away again.
  h.prefs().SetString(names::pref::Token, "guest-token");
  // Answers the request kept at index 0. The token was stored just before, so a handler that
  // overwrote or removed it on a refusal would show here.
  Answer(0, 400, R"({"error":"unknown or used code"})");
  EXPECT_EQ(h.prefs().GetString(names::pref::Token), "guest-token");
  EXPECT_FALSE(o["UI_Loading"]->activeSelf());
  EXPECT_EQ(h.engine().ActiveSceneName(), "MainMenu");
}

}  // namespace
}  // namespace wr::menu::testing
