#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ads/AdAdmin.h"
#include "ads/AdiveryHandler.h"
#include "ads/PushAttributes.h"
#include "ads/TapsellManager.h"
#include "avatars/Avatar.h"
#include "avatars/Button_AvatarShopItem.h"
#include "avatars/Shop.h"
#include "avatars/UI_PanelBuyAvatar.h"
#include "board/Canvas_MultiPlayer.h"
#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/Result.h"
#include "board/UI_Header_Multiplayer.h"
#include "board/UI_Header_MultiplayerExtended.h"
#include "board/UI_Keyboard.h"
#include "board/UI_Panel_ability.h"
#include "board/WordElement.h"
#include "board/WordFrame.h"
#include "match/CheckInternetConnection.h"
#include "match/SocketHandler.h"
#include "match/WebsocktResposeAction.h"
#include "menu/AccountLinkPanel.h"
#include "menu/Canvas_Loading.h"
#include "menu/ConnectionError.h"
#include "menu/GameRules.h"
#include "menu/Header.h"
#include "menu/HowToPlay.h"
#include "menu/LeaderBoard.h"
#include "menu/LeaderboardBtn.h"
#include "menu/LoadingPanel.h"
#include "menu/MainMenuHandler.h"
#include "menu/NewsPanel.h"
#include "menu/RateSystem.h"
#include "menu/ResultElement.h"
#include "menu/SwipMenu.h"
#include "menu/UI_OtherPlayerStats.h"
#include "menu/UI_Results.h"
#include "menu/UI_State.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/AvatarsStatus.h"
#include "net/HistoryLists.h"
#include "net/LoginDeepLink.h"
#include "net/NetHandler.h"
#include "net/NetSeams.h"
#include "net/News.h"
#include "net/leaderboards.h"
#include "net/userInfo.h"
#include "scenes/AdNetworksBuilder.h"
#include "scenes/Templates.h"
#include "support/EngineHarness.h"
#include "support/ScriptedTransport.h"
#include "support/TempDir.h"
#include "tutorial/LocalScore.h"

namespace wr::scenes {
namespace {

using platform::GameObject;

// True when the text holds a letter of the Arabic script (Persian letters included).
bool HasPersian(const std::string& s) {
  // Written as i + 1 < size so that an empty string ends the loop at once; size() - 1 would wrap
  // round to a huge unsigned value. The last byte is skipped because a two-byte UTF-8 letter
  // cannot begin there.
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    // Plain char may be signed, in which case the byte 0xD8 reads as -40 and would never equal the
    // constants below.
    const auto c = static_cast<unsigned char>(s[i]);
    // These four are the UTF-8 lead bytes of the whole block: U+067E, for example, is stored as
    // 0xD9 0xBE. Continuation bytes lie in 0x80..0xBF, so the second half of another character
    // cannot match. Digits and punctuation of the block count as well as letters.
    if (c == 0xD8 || c == 0xD9 || c == 0xDA || c == 0xDB) return true;  // U+0600..U+06FF
  }
  return false;
}

// Every scene with the long-lived objects' templates replaced by empty objects, so no
// request leaves the test.
struct Game {
  // The order matters: RegisterAll registers the real templates, and the two empty ones then take
  // over the same names. The objects can still be found by name, but they carry no components, so
  // a test that needs one of those components has to make its own object.
  Game() {
    RegisterAll(h.engine(), SceneContext{});
    h.engine().RegisterTemplate(names::object::Gamemanager, [](GameObject&) {});
    h.engine().RegisterTemplate(names::object::socket, [](GameObject&) {});
  }
  void Load(const std::string& scene) { h.LoadScene(scene); }
  GameObject* At(const std::string& path) const { return h.engine().FindPath(path); }
  // Presses a button as a player could: it must exist, be active together with all its parents,
  // and have an operation. The operation is called directly, with no pointer position involved. A
  // failed assertion returns from Tap only; the calling test goes on with its next step, so the
  // first reported failure is the one to look at.
  void Tap(const std::string& path) {
    GameObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->ActiveInHierarchy()) << path;
    ASSERT_TRUE(o->button && o->button->onClick) << path;
    o->button->onClick();
  }
  // Mutable so that the const At can still call engine() on the harness.
  mutable testing::EngineHarness h;
};

// Visits an object before its children, depth first, and builds the same slash-separated path that
// At takes. It does not look at the active flag, so the contents of closed panels are visited too.
// The callback must not add or remove children, because the loop is running over that list.
void Walk(const GameObject& o, const std::string& path,
          const std::function<void(const GameObject&, const std::string&)>& f) {
  f(o, path);
  for (auto& c : o.children()) Walk(*c, path + "/" + c->name(), f);
}

// Rules that hold for every object of every scene: a Persian text runs right to left, an
// RtlText_ object carries a right-to-left text, a button has an operation, and sibling
// names are unique so that a path names one object.
TEST(Scenes, EveryObjectFollowsTheWidgetRules) {
  for (const char* scene : {names::scene::Start, names::scene::Loading, names::scene::Tutorial, names::scene::MainMenu,
                            names::scene::Multiplayer, names::scene::Singleplayer}) {
    // A new engine for each scene, so that objects kept across scene loads cannot carry over from
    // one pass to the next.
    Game g;
    // Set before the load, because a start without this flag leads to the tutorial instead of
    // staying on the path to the menu.
    g.h.prefs().SetInt(names::pref::TutorialPassed, 1);
    g.Load(scene);
    ASSERT_EQ(g.h.engine().ActiveSceneName(), scene);
    int objects = 0;
    // Scene objects and objects kept across loads live in two separate lists, and the rules apply
    // to both. The engine keeps ownership; the raw pointers are good here because no frame runs
    // and nothing is destroyed while they are in use.
    std::vector<GameObject*> roots;
    for (auto* list : {&g.h.engine().SceneRoots(), &g.h.engine().SurvivingRoots()})
      for (auto& root : *list) roots.push_back(root.get());
    for (GameObject* root : roots) {
      Walk(*root, root->name(), [&](const GameObject& o, const std::string& path) {
        ++objects;
        if (o.text && HasPersian(o.text->text)) { EXPECT_TRUE(o.text->rightToLeft) << scene << ": " << path; }
        // rfind with position 0 can match only at the very beginning, so this is a prefix test:
        // RtlText_Tries matches, while a name with RtlText_ further inside does not.
        if (o.name().rfind("RtlText_", 0) == 0) {
          // Inside the lambda a failed ASSERT leaves only this call. The object's remaining checks
          // are skipped, the optional text is not dereferenced when empty, and Walk carries on
          // with the children.
          ASSERT_TRUE(o.text.has_value()) << scene << ": " << path;
          EXPECT_TRUE(o.text->rightToLeft) << scene << ": " << path;
        }
        if (o.button) { EXPECT_TRUE(o.button->onClick) << scene << ": " << path; }
        // A fresh set for each parent, so equal names under different parents are allowed. insert
        // reports false in second for a name already present, which is how a duplicate sibling
        // shows. The names of the roots are not compared with each other.
        std::set<std::string> names;
        for (auto& c : o.children())
          EXPECT_TRUE(names.insert(c->name()).second) << scene << ": two " << path << "/" << c->name();
      });
    }
    // Without this, a scene that built nothing would pass, since the rules above are checked only
    // for objects that exist.
    EXPECT_GT(objects, 1) << scene;
  }
}

TEST(Scenes, MainMenuBindsEveryPanelAndOverlayToItsController) {
  Game g;
  g.Load(names::scene::MainMenu);
  auto* menu = g.h.engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu);
  ASSERT_NE(menu, nullptr);
  const std::pair<const char*, GameObject*> fields[] = {
      {names::object::UI_Shop, menu->UI_Shop},
      {"MainPanel", menu->MainPanel},
      {names::object::UI_Matchmaking, menu->UI_Matchmaking},
      {names::object::UI_SceneChange, menu->UI_SceneChange},
      {"ExitAnim", menu->ExitAnim},
      {"EnterAnim", menu->EnterAnim},
      {names::object::UI_Loading, menu->UI_Loading},
      {names::object::UI_MatchNotification, menu->UI_MatchNotification},
      {"NotifWin", menu->NotifWin},
      {"NotifLoss", menu->NotifLoss},
      {"NotifDraw", menu->NotifDraw},
      {names::object::UI_PlayerStats, menu->UI_PlayerStats},
      {"Leagues", menu->Leagues},
      {names::object::UI_Header, menu->UI_Header},
      {names::object::UI_Leaderboards, menu->UI_Leaderboards},
      {names::object::UI_Results, menu->UI_Results},
      {names::object::UI_PanelBuyAvatar, menu->UI_PanelBuyAvatar},
      {names::object::UI_OtherPlayerStats, menu->UI_OtherPlayerStats},
      {names::object::UI_PanelNoCoin, menu->UI_PanelNoCoin},
      {names::object::UI_Panel_GeneralError, menu->UI_Panel_GeneralError},
      {names::object::UI_Panel_NoConnection, menu->UI_Panel_NoConnection},
      {names::object::UI_PanelExit, menu->UI_PanelExit},
      {"ImageNotification", menu->ImageNotification},
      {names::object::UI_PanelNews, menu->UI_PanelNews},
      {names::object::UI_PanelRating, menu->UI_PanelRating},
      {"RtlText_Tries", menu->RtlText_Tries},
      {names::object::UI_PanelVideoforTry, menu->UI_PanelVideoforTry},
      {"RtlText_NoVideo", menu->RtlText_NoVideo},
      {names::object::UI_Panel_TimeError, menu->UI_Panel_TimeError},
      {"TryNumber", menu->TryNumber},
      {"Button_Mute", menu->Button_Mute},
      {"Button_Unmute", menu->Button_Unmute},
      {"UI_PanelAccountLink", menu->UI_PanelAccountLink},
      {"UI_PanelLinkRefused", menu->UI_PanelLinkRefused},
  };
  for (auto& [name, object] : fields) {
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->name(), name);
  }
  ASSERT_EQ(menu->MatchMakingPanels.size(), 4u);
  for (GameObject* variant : menu->MatchMakingPanels) {
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->parent()->parent(), menu->UI_Matchmaking);
  }
  EXPECT_TRUE(menu->TryNumber->text.has_value());
  auto* header = menu->UI_Header->GetComponent<menu::Header>();
  ASSERT_NE(header, nullptr);
  for (GameObject* text : {header->TextCoinNumber, header->PlayerName, header->Level}) {
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text.has_value()) << text->name();
  }
  ASSERT_NE(header->Avatar, nullptr);
  // The panels that ease in and out have an animator; the ones opened without one do not.
  EXPECT_TRUE(menu->UI_PanelExit->animator.has_value());
  EXPECT_FALSE(menu->UI_Matchmaking->animator.has_value());
  EXPECT_FALSE(menu->UI_Panel_GeneralError->animator.has_value());
}

// Every field a menu screen's component reads is an object of the scene, and the row and
// item templates make rows with every field their component reads.
TEST(Scenes, MenuScreensBindEveryFieldTheirComponentsRead) {
  Game g;
  g.Load(names::scene::MainMenu);
  auto* menu = g.h.engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu);
  ASSERT_NE(menu, nullptr);
  // Uses EXPECT rather than ASSERT, so a single run reports several unbound fields instead of
  // stopping at the first.
  auto expectAll = [](std::initializer_list<const GameObject*> objects, const char* what) {
    int i = 0;
    for (const GameObject* o : objects) EXPECT_NE(o, nullptr) << what << " #" << i++;
  };

  auto* swipe = menu->Leagues->GetComponent<menu::SwipMenu>();
  ASSERT_NE(swipe, nullptr);
  ASSERT_EQ(swipe->Leagues.size(), 3u);
  for (const auto& card : swipe->Leagues) {
    expectAll({card.leagues, card.LeagueEffects, card.Reward, card.Entrance, card.RewardScoreNumber}, "league card");
    EXPECT_TRUE(card.Reward->text && card.Entrance->text && card.RewardScoreNumber->text);
  }
  EXPECT_TRUE(menu->Leagues->scroll && menu->Leagues->scroll->horizontal);

  auto* board = menu->UI_Leaderboards->GetComponent<menu::LeaderBoard>();
  ASSERT_NE(board, nullptr);
  expectAll(
      {board->BestScoreUserLeaderboardParent, board->BestScoreUserList, board->ButtonPlayersScore,
       board->BestWeeklyScoreUserLeaderboardParent, board->BestWeeklyScoreUserList, board->ButtonWeeklyPlayersScore},
      "leaderboard");
  // The five lists must agree in length, two entries each, so that an index valid in one is valid
  // in the others. The ASSERT here stops the test if one of them is shorter or longer.
  for (auto* tabs : {&board->Tbs, &board->DeTbs, &board->Listobj, &board->Player, &board->EmptyNote})
    ASSERT_EQ(tabs->size(), 2u);
  // A template is a callable that may be empty, so it is checked before the engine is asked to
  // build a row from it.
  ASSERT_TRUE(board->BetScoreUserBtn);
  // The test builds a row itself, under the real parent, because the lists hold none to inspect
  // until leaderboard data arrives. The engine owns the new object and the test keeps only a
  // reference.
  GameObject& row = g.h.engine().Instantiate(board->BetScoreUserBtn, "Row", board->BestScoreUserLeaderboardParent);
  // The same component sits on the rows made from the template and on the fixed row in
  // ButtonPlayersScore, which the scene builds separately. Both go through one list of fields, so
  // a field added to one and forgotten in the other is noticed.
  for (auto* b :
       {row.GetComponent<menu::LeaderboardBtn>(), board->ButtonPlayersScore->GetComponent<menu::LeaderboardBtn>()}) {
    ASSERT_NE(b, nullptr);
    expectAll({b->Name, b->Rank, b->ScoreNumber, b->Level, b->Avatar, b->ImageBack1st, b->ImageBack2nd, b->ImageBack3rd,
               b->ChampionRewardText1, b->ChampionRewardText2, b->ChampionRewardText3, b->CoinIcon1, b->CoinIcon2,
               b->CoinIcon3},
              "leaderboard row");
    EXPECT_NE(b->Avatar->GetComponent<menu::AvatarPicture>(), nullptr);
  }

  auto* history = menu->UI_Results->GetComponent<menu::UI_Results>();
  ASSERT_NE(history, nullptr);
  expectAll({history->ResultParent, history->ResultList, history->EmptyNote}, "history");
  // As with the leaderboard, a history row exists only once it is made from its template, so one
  // is made here to see which fields the template binds.
  GameObject& result = g.h.engine().Instantiate(history->ResultBtn, "Row", history->ResultParent);
  auto* e = result.GetComponent<menu::ResultElement>();
  ASSERT_NE(e, nullptr);
  expectAll({e->ImageBackDraw, e->ImageBackWin, e->ImageBackLose, e->RtlText_AnswerWord, e->RtlText_Playername,
             e->RtlText_LevelNumber, e->GeneralAvatar},
            "history row");

  auto* stats = menu->UI_PlayerStats->GetComponent<menu::UI_State>();
  ASSERT_NE(stats, nullptr);
  expectAll({stats->PlayerName, stats->RtlText_PlayNumber, stats->RtlText_WinrateNumber, stats->RtlText_LevelNumberNow,
             stats->RtlText_LevelNumberNext, stats->RtlText_Notice, stats->Button_Login, stats->ImageRegistered,
             stats->Button_Registername, stats->slider, stats->avatar},
            "stats");
  EXPECT_TRUE(stats->PlayerName->input.has_value());
  EXPECT_TRUE(stats->slider->slider.has_value());
  auto* other = menu->UI_OtherPlayerStats->GetComponent<menu::UI_OtherPlayerStats>();
  ASSERT_NE(other, nullptr);
  expectAll({other->PlayerName, other->RtlText_PlayNumber, other->RtlText_WinrateNumber, other->RtlText_LevelNumberNow,
             other->Avatar},
            "rival");

  auto* shop = menu->UI_Shop->GetComponent<avatars::Shop>();
  ASSERT_NE(shop, nullptr);
  EXPECT_NE(shop->list, nullptr);
  // The active tabs, inactive tabs and panels are separate lists of the same length, so one tab
  // number selects an entry in each of them.
  for (auto* tabs : {&shop->TabsActive, &shop->TabsDeActive, &shop->Panels}) ASSERT_EQ(tabs->size(), 2u);
  GameObject& item = g.h.engine().Instantiate(shop->Button_AvatarShopItem, "Item", shop->list);
  auto* i = item.GetComponent<avatars::Button_AvatarShopItem>();
  ASSERT_NE(i, nullptr);
  expectAll({i->AvatarPlace, i->AvatarPrice, i->ImageSelect, i->ImageSelected}, "shop item");
  auto* buy = menu->UI_PanelBuyAvatar->GetComponent<avatars::UI_PanelBuyAvatar>();
  ASSERT_NE(buy, nullptr);
  expectAll({buy->Picture, buy->Price}, "buy panel");

  auto* news = menu->UI_PanelNews->GetComponent<menu::NewsPanel>();
  ASSERT_NE(news, nullptr);
  expectAll({news->RtlText, news->LinkBtn, news->Okbtn}, "news");
  EXPECT_NE(menu->UI_PanelRating->GetComponent<menu::RateSystem>(), nullptr);
  EXPECT_NE(menu->UI_PanelAccountLink->GetComponent<menu::AccountLinkPanel>(), nullptr);
  // Builds the paths Button_Rate1 to Button_Rate5. The number is part of the object name, so
  // renaming or renumbering the buttons breaks the lookup.
  for (int value = 1; value <= 5; ++value)
    EXPECT_NE(g.At("Canvas_MainMenu/SafeArea/UI_PanelRating/Box/Button_Rate" + std::to_string(value)), nullptr);
}

// Follows panels by real button presses, there and back, and uses the controller's stack of open
// panels to show that each way back was complete. Since Tap refuses hidden buttons, every press
// also proves that the previous step left the right panel on the screen.
TEST(Scenes, MenuButtonsReachTheirPanelsAndBack) {
  Game g;
  g.Load(names::scene::MainMenu);
  auto* menu = g.h.engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu);
  g.h.RunFor(1.1);  // the enter veil lifts
  g.Tap("Canvas_MainMenu/SafeArea/MainPanel/MenuBar/Button_Exit");
  // Waits slightly longer than one transition, because the panel being left is switched off only
  // when its animation is over. Taking the length from the controller keeps the test right if
  // AnimTime changes.
  g.h.RunFor(menu->AnimTime + 0.05);
  EXPECT_TRUE(menu->UI_PanelExit->activeSelf());
  EXPECT_FALSE(menu->MainPanel->activeSelf());
  g.Tap("Canvas_MainMenu/SafeArea/UI_PanelExit/Box/Button_Back");
  g.h.RunFor(menu->AnimTime + 0.05);
  EXPECT_FALSE(menu->UI_PanelExit->activeSelf());
  EXPECT_TRUE(menu->MainPanel->activeSelf());
  EXPECT_TRUE(menu->OpenPanelStack.empty());

  // Own stats, and from its avatar the shop on its avatar tab.
  g.Tap("Canvas_MainMenu/SafeArea/MainPanel/MenuBar/Button_Stats");
  g.h.RunFor(menu->AnimTime + 0.05);
  EXPECT_TRUE(menu->UI_PlayerStats->activeSelf());
  g.Tap("Canvas_MainMenu/SafeArea/UI_PlayerStats/Button_Avatar");
  g.h.RunFor(menu->AnimTime + 0.05);
  EXPECT_TRUE(menu->UI_Shop->activeSelf());
  EXPECT_TRUE(menu->UI_Header->activeSelf()) << "the shop shows the gold";
  EXPECT_TRUE(g.At("Canvas_MainMenu/SafeArea/UI_Shop/Panel_Avatars")->activeSelf());
  // No time is run between this press and the check after it: the tab changes within the click
  // itself, unlike the panels, which need a transition. Tap also demands that Tab0_Plain is
  // showing at this moment.
  g.Tap("Canvas_MainMenu/SafeArea/UI_Shop/Tab0_Plain");
  EXPECT_TRUE(g.At("Canvas_MainMenu/SafeArea/UI_Shop/Panel_Gold")->activeSelf());
  // Panels close in the reverse of the order they were opened: the first pass goes back from the
  // shop to the stats, the second from the stats to the main panel. The opposite order would fail
  // in Tap.
  for (int i = 0; i < 2; ++i) {
    g.Tap("Canvas_MainMenu/SafeArea/" + std::string(i ? "UI_PlayerStats" : "UI_Shop") + "/TitleBar/Button_Back");
    g.h.RunFor(menu->AnimTime + 0.05);
  }
  EXPECT_TRUE(menu->OpenPanelStack.empty());
  EXPECT_TRUE(menu->MainPanel->activeSelf());

  // Mute and unmute are two buttons. The second press works only if muting has made Button_Unmute
  // visible, so the exchange of the two is tested along with the paused sound and the stored
  // setting.
  g.Tap("Canvas_MainMenu/SafeArea/MainPanel/Button_Mute");
  EXPECT_TRUE(g.h.audio().Paused());
  EXPECT_EQ(g.h.prefs().GetInt(names::pref::Mute), 1);
  g.Tap("Canvas_MainMenu/SafeArea/MainPanel/Button_Unmute");
  EXPECT_FALSE(g.h.audio().Paused());
}

// "How to play" from the main menu: every number it shows is the settings the server
// sent; so are the league cards' clocks and the shop's prizes.
TEST(Scenes, HowToPlayShowsTheRulesWithTheServersNumbers) {
  Game g;
  GameObject& gm = g.h.engine().Instantiate(
      [](GameObject& o) {
        auto& rules = o.AddComponent<net::userInfo>();
        rules.LeaguesEnteryGold = {10, 50, 100, 0};
        rules.LeaguesWinnerGold = {20, 100, 200, 5};
        rules.LeaguesGrail = {1, 2, 3, 0};
        rules.LeaguesTime = {180, 150, 95, 300};
        rules.HintCost = {{5, 10, 20}, {10, 20, 40}, {20, 40, 80}, {4, 8, 16}};
        rules.weeklyChampions = {500, 300, 100};
        rules.SingleTryNumber = 7;
        rules.formulaX = 50;
        rules.formulaY = 100;
      },
      names::object::Gamemanager);
  g.h.engine().DontDestroyOnLoad(gm);
  g.Load(names::scene::MainMenu);
  auto* menu = g.h.engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu);
  g.h.RunFor(1.1);
  EXPECT_EQ(g.At("Canvas_MainMenu/SafeArea/MainPanel/Leagues/Content/Button_League2/Clock")->text->text,
            "1:35");
  g.Tap("Canvas_MainMenu/SafeArea/MainPanel/Button_HowToPlay");
  g.h.RunFor(menu->AnimTime + 0.05);
  ASSERT_TRUE(menu->UI_PanelHowToPlay->activeSelf());
  auto* page = menu->UI_PanelHowToPlay->GetComponent<menu::HowToPlay>();
  ASSERT_NE(page, nullptr);
  auto text = [](const GameObject* o) { return o->text->text; };
  const std::array<std::array<const char*, 4>, 4> leagues = {{
      {"10", "20", "1", "3:00"},
      {"50", "100", "2", "2:30"},
      {"100", "200", "3", "1:35"},
      {"0", "5", "0", "5:00"},
  }};
  for (std::size_t m = 0; m < 4; ++m) {
    const menu::HowToPlay::LeagueRow& row = page->Leagues[m];
    EXPECT_EQ((std::array<std::string, 4>{text(row.fee), text(row.prize), text(row.trophies), text(row.clock)}),
              (std::array<std::string, 4>{leagues[m][0], leagues[m][1], leagues[m][2], leagues[m][3]}))
        << "match type " << m;
  }
  EXPECT_EQ(text(page->HintPrices[2][3]), "16") << "a correct letter alone";
  EXPECT_EQ(text(page->HintPrices[0][1]), "10") << "wrong letters in the silver league";
  EXPECT_NE(text(page->RtlText_Tries).find("7 فرصت"), std::string::npos) << text(page->RtlText_Tries);
  EXPECT_NE(text(page->RtlText_Experience).find("150"), std::string::npos) << "level 1 needs 50 x 1 + 100";
  EXPECT_NE(text(page->RtlText_Weekly).find("اول 500"), std::string::npos) << text(page->RtlText_Weekly);
  g.Tap("Canvas_MainMenu/SafeArea/UI_PanelHowToPlay/TitleBar/Button_Back");
  g.h.RunFor(menu->AnimTime + 0.05);
  EXPECT_TRUE(menu->OpenPanelStack.empty());

  g.Tap("Canvas_MainMenu/SafeArea/MainPanel/MenuBar/Button_Shop");
  g.h.RunFor(menu->AnimTime + 0.05);
  g.Tap("Canvas_MainMenu/SafeArea/UI_Shop/Tab0_Plain");
  const std::string gold = text(g.At("Canvas_MainMenu/SafeArea/UI_Shop/Panel_Gold/RtlText_Message"));
  EXPECT_NE(gold.find("طلا 200"), std::string::npos) << gold;
}

TEST(GameRules, TheRulesReadTheSettingsAndSayWhatIsMissing) {
  EXPECT_EQ(menu::ClockText(180), "3:00");
  EXPECT_EQ(menu::ClockText(65), "1:05");
  EXPECT_EQ(menu::ClockText(0), "-") << "no length sent";
  net::userInfo none;  // before any settings answer
  EXPECT_EQ(menu::HintPriceText(none, 3, 2), "-");
  EXPECT_EQ(menu::SettingAt(none.LeaguesEnteryGold, 0), "-");
  EXPECT_EQ(menu::WeeklyRule(none), "سه نفر اول جدول هفتگی سکهٔ جایزه می‌گیرند.");
  EXPECT_EQ(menu::ExperienceRule(none),
            "هر برد تجربه می‌آورد و با تجربه سطح بالا می‌رود.");
  net::userInfo flat;
  flat.formulaY = 80;  // every level needs the same
  EXPECT_EQ(menu::ExperienceRule(flat),
            "هر برد تجربه می‌آورد. برای گذشتن از سطح 1، 80 تجربه لازم است؛ از سطح 2، 80 و از سطح 3، "
            "80.");
}

// The selector opens on league 0 and, once its opening snap is over, goes back to the
// league a match was last asked from.
TEST(Scenes, TheLeagueSelectorComesBackToTheLeagueLastChosen) {
  const std::string leagues = "Canvas_MainMenu/SafeArea/MainPanel/Leagues";
  for (int chosen : {0, 2}) {
    SCOPED_TRACE(chosen);
    Game g;
    g.h.prefs().SetInt(names::pref::ChosenLeague, chosen);
    g.Load(names::scene::MainMenu);
    g.h.RunFor(1);
    GameObject* view = g.At(leagues);
    ASSERT_TRUE(view && view->scroll);
    auto* selector = view->GetComponent<menu::SwipMenu>();
    EXPECT_EQ(selector->index, chosen);
    EXPECT_NEAR(view->scroll->normalizedPosition.x, chosen * 0.5f, 0.01f) << "in its slot";
    g.h.RunFor(1.1);  // past the menu's enter blocker
    g.Tap(leagues + "/Content/Button_League1");
    EXPECT_EQ(g.h.prefs().GetInt(names::pref::ChosenLeague), 1);
  }
}

TEST(Scenes, LoadingBindsItsPanelsAndItsRetryRestartsWithoutLongLivedObjects) {
  Game g;
  g.h.prefs().SetInt(names::pref::TutorialPassed, 1);
  g.Load(names::scene::Loading);
  g.h.Frame();
  auto* canvas = g.h.engine().FindComponent<menu::Canvas_Loading>(names::object::Canvas_Loading);
  ASSERT_NE(canvas, nullptr);
  for (GameObject* o : {canvas->UI_Panel_NoConnection, canvas->UI_Panel_GeneralError, canvas->UI_Panel_Update,
                        canvas->UI_Panel_ServerDown, canvas->UI_Panel_SavedAccount, canvas->UI_SceneChange,
                        canvas->ExitAnim, canvas->EnterAnim})
    ASSERT_NE(o, nullptr);
  ASSERT_NE(g.h.engine().Find(names::object::Gamemanager), nullptr);

  canvas->OpenUI_Panel_GeneralError();
  g.Tap("Canvas-Loading/SafeArea/UI_Panel_GeneralError/Box/Button_Retry");
  EXPECT_EQ(g.h.engine().Find(names::object::Gamemanager), nullptr);
  g.h.Frame();
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Start);
  g.h.Frame();
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Loading);
  EXPECT_NE(g.h.engine().Find(names::object::Gamemanager), nullptr);  // a fresh one: start-up runs again
}

// The start makes the run's services once, a restart through the start scene keeps
// them, and every start of the loading scene initialises analytics.
TEST(Scenes, TheStartMakesTheRunsServicesOnceAndEachLoadingStartInitialisesAnalytics) {
  testing::TempDir dir("wr-scenes");
  SceneContext context;
  context.trackingFile = dir.path() / "tracking.jsonl";
  testing::EngineHarness h;
  // The harness is used directly because the services need a context with a tracking file, which
  // Game does not pass. Only Gamemanager is then replaced, so the services counted below are the
  // real ones.
  RegisterAll(h.engine(), context);
  h.engine().RegisterTemplate(names::object::Gamemanager, [](GameObject&) {});
  h.prefs().SetInt(names::pref::TutorialPassed, 1);
  // Counts instead of using Find, since finding one object by name would hide a second copy. The
  // comparison gives 0 or 1, which is added to n; objects already destroyed but still in the list
  // are left out.
  auto count = [&](const std::string& name) {
    int n = 0;
    for (auto& root : h.engine().SurvivingRoots()) n += root->name() == name && !root->Destroyed();
    return n;
  };
  // The second pass loads the start scene again in the same engine, which is what a restart does.
  // If the services were made again, the counts would rise to 2.
  for (int start = 0; start < 2; ++start) {
    h.LoadScene(names::scene::Start);
    h.RunFor(0.1);
    ASSERT_EQ(h.engine().ActiveSceneName(), names::scene::Loading);
    EXPECT_EQ(count(names::object::AdNetworks), 1);
    EXPECT_EQ(count(names::object::TrackingServices), 1);
    EXPECT_EQ(count(names::object::BannerManager), 1);
  }
  // The banner's strip is left free by the screens.
  EXPECT_EQ(h.engine().screen().safeArea.height, 1280 - kBannerHeight);
  h.engine().Destroy(h.engine().Find(names::object::TrackingServices));
  h.Frame();  // the recorder writes what it holds and its writer ends
  std::ifstream in(context.trackingFile);
  int initialisations = 0;
  // Counts lines that contain the word with its quotation marks, so a longer word that merely
  // includes it does not match. Two passes of the loop above must give exactly 2, even though the
  // services themselves were made once.
  for (std::string line; std::getline(in, line);) initialisations += line.find("\"initialize\"") != std::string::npos;
  EXPECT_EQ(initialisations, 2);
}

// A first start goes through the start scene to the tutorial, whose start reaches the
// analytics service after the loading scene initialised it.
TEST(Scenes, TheTutorialsDesignEventsReachTheAnalyticsService) {
  // The tutorial flag is left unset here on purpose, as that is what makes the start end in the
  // tutorial scene.
  testing::TempDir dir("wr-scenes");
  SceneContext context;
  context.trackingFile = dir.path() / "tracking.jsonl";
  testing::EngineHarness h;
  RegisterAll(h.engine(), context);
  h.LoadScene(names::scene::Start);
  h.RunFor(2);
  ASSERT_EQ(h.engine().ActiveSceneName(), names::scene::Tutorial);
  h.engine().Destroy(h.engine().Find(names::object::TrackingServices));
  h.Frame();  // the recorder writes what it holds and its writer ends
  std::ifstream in(context.trackingFile);
  // Lines are read in the order they were written and matches are appended in that order.
  // Comparing the whole vector therefore checks three things together: both calls are present,
  // each appears once, and initialisation comes first.
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);)
    for (const char* call : {"\"initialize\"", "\"Totorial:Start\""})
      if (line.find(call) != std::string::npos) calls.push_back(call);
  EXPECT_EQ(calls, (std::vector<std::string>{"\"initialize\"", "\"Totorial:Start\""}));
}

// A stored token that cannot be opened stops the boot on its panel before any request; its
// new-guest button keeps the old account aside and boots afresh, with no account.
TEST(Scenes, ASavedAccountThatCannotBeOpenedAsksAndANewGuestStartsOver) {
  Game g;
  int requests = 0;
  g.h.engine().RegisterTemplate(names::object::Gamemanager, [&requests](GameObject& o) {
    o.AddComponent<net::NetHandler>(net::NetOptions{"https://game.test/", "", 1})
        .SetRequestSink([&requests](const net::HttpRequest&, net::HttpCompletion) { ++requests; });
  });
  g.h.prefs().SetInt(names::pref::TutorialPassed, 1);
  g.h.prefs().SetString(names::pref::Token, "t-old");
  g.h.prefs().MakeUnreadable(names::pref::Token);
  g.Load(names::scene::Loading);
  g.h.RunFor(0.5);
  const std::string panel = "Canvas-Loading/SafeArea/UI_Panel_SavedAccount";
  ASSERT_TRUE(g.At(panel)->activeSelf());
  EXPECT_FALSE(g.At("Canvas-Loading/SafeArea/UI_Loading")->activeSelf()) << "not busy: it waits for the player";
  g.h.RunFor(2);
  EXPECT_EQ(requests, 0) << "no launch, no guest over the saved account";
  g.Tap(panel + "/Box/Button_NewGuest");
  EXPECT_EQ(g.h.prefs().SetAsideValues().at(names::pref::Token), "t-old");
  EXPECT_FALSE(g.h.prefs().HasKey(names::pref::Token));
  g.h.RunFor(3);
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Loading);
  EXPECT_FALSE(g.At(panel)->activeSelf());
  EXPECT_EQ(requests, 1) << "the boot goes on: its launch";
}

// A boot that stops on the update, server-down or error notice leaves the busy overlay's
// watchdog quiet: no no-connection panel appears over the notice half a minute later.
TEST(Scenes, BootNoticesStopTheBusyWatchdog) {
  struct Case {
    const char* label;
    void (menu::Canvas_Loading::*open)();
    bool quiet;
  };
  const Case cases[] = {
      {"update", &menu::Canvas_Loading::OpenUI_Panel_Update, true},
      {"server down", &menu::Canvas_Loading::OpenUI_Panel_ServerDown, true},
      {"general error", &menu::Canvas_Loading::OpenUI_Panel_GeneralError, true},
      {"saved account", &menu::Canvas_Loading::OpenUI_Panel_SavedAccount, true},
      {"nothing (still busy)", nullptr, false},
  };
  for (const Case& c : cases) {
    Game g;
    g.h.prefs().SetInt(names::pref::TutorialPassed, 1);
    g.Load(names::scene::Loading);
    auto* canvas = g.h.engine().FindComponent<menu::Canvas_Loading>(names::object::Canvas_Loading);
    ASSERT_NE(canvas, nullptr);
    if (c.open) (canvas->*c.open)();
    g.h.RunFor(31, 0.5);
    EXPECT_EQ(canvas->UI_Panel_NoConnection->activeSelf(), !c.quiet) << c.label;
  }
}

// Plays the whole first start: start scene, tutorial, a won round, then the loading scene.
// Gamemanager must be absent during the tutorial and present afterwards, while the deep-link
// object exists from the first scene to the last.
TEST(Scenes, ANewPlayerGetsThroughTheTutorialToTheBoot) {
  Game g;
  g.Load(names::scene::Start);
  g.h.RunFor(1.5);
  ASSERT_EQ(g.h.engine().ActiveSceneName(), names::scene::Tutorial);
  EXPECT_EQ(g.h.engine().Find(names::object::Gamemanager), nullptr);
  ASSERT_NE(net::LoginDeepLink::Instance, nullptr);  // made by the first scene, kept
  // The answer drawn, typed on the keyboard and submitted: the tutorial is won.
  const std::string answer = g.At("Canvas_Tutorial/ActiveWord")->text->text;
  auto* board = g.h.engine().FindComponent<board::GameHandler>(names::object::GameHandler);
  ASSERT_NE(board, nullptr);
  // The answer is split into letters, not bytes, because a Persian letter takes two bytes in
  // UTF-8. Each letter presses the key whose KeyWOrd equals it. A letter with no key is passed
  // over silently and shows up later, when the round is not won.
  for (const std::string& letter : tutorial::SplitLetters(answer))
    for (board::KeyboardKey* key : board->AllKeys())
      if (key->KeyWOrd == letter) key->KeySelected();
  // The board gets one frame to take in the typed letters, because Tap accepts Button_Submitte
  // only while it is visible.
  g.h.Frame();
  g.Tap("Canvas_Tutorial/SafeArea/GameHandler/UI_Keyboard/Button_Submitte");
  // Read before the Play button is pressed: the win itself stores the flag, so a player who quits
  // on the result panel does not get the tutorial again.
  EXPECT_EQ(g.h.prefs().GetInt(names::pref::TutorialPassed), 1);
  g.Tap("Canvas_Tutorial/SafeArea/UI_ResultWinSingleplayer/Box/Button_Play");
  g.h.RunFor(1.2);
  EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Loading);
  EXPECT_NE(g.h.engine().Find(names::object::Gamemanager), nullptr);
  EXPECT_NE(g.h.engine().Find(names::object::DeepLink), nullptr);
}

// Every object the match screens name: the controller's panels, the board's rows, cells
// and keys, the keyboard's buttons, the headers' texts and lists, each result panel's
// fields, and the hint panels' contents.
// Online, the rival's avatar in the match header opens the rival's profile, filled from
// the match state.
TEST(Scenes, TheRivalsAvatarInAMatchOpensTheRivalsProfile) {
  wr::testing::TransportScript transport;  // outlives the engine's link
  Game g;
  // The link is refused its connection, so the rival shown comes from the state written below and
  // not from server messages.
  transport.acceptConnect = false;
  // Built from a function instead of by name, because Game has put an empty object under the
  // socket's name and this test needs a working SocketHandler.
  GameObject& socket = g.h.engine().Instantiate(
      [&transport](GameObject& o) { wr::testing::AddScriptedLink(o, transport); }, names::object::socket);
  // Must come before the scene is loaded; an ordinary object would be removed by the scene change,
  // and its match state with it.
  g.h.engine().DontDestroyOnLoad(socket);
  socket.GetComponent<match::SocketHandler>()->WithState(
      [](match::MatchState& s) { s.OtherPlayer = {"bot-1", "Reza", 7, "1Z", 3, 1, 4}; });
  g.Load(names::scene::Multiplayer);
  auto* canvas = g.h.engine().FindComponent<board::Canvas_MultiPlayer>(names::object::Canvas_Multiplayer);
  auto* header = g.h.engine().FindComponent<board::UI_Header_Multiplayer>(names::object::UI_Header_Multiplayer);
  ASSERT_TRUE(canvas && header && header->RivalPlayerAvatar);
  ASSERT_TRUE(header->RivalPlayerAvatar->button && header->RivalPlayerAvatar->button->onClick);
  header->RivalPlayerAvatar->button->onClick();
  g.h.RunFor(1);
  ASSERT_TRUE(canvas->UI_OtherPlayerStats->activeSelf());
  auto* rival = canvas->UI_OtherPlayerStats->GetComponent<menu::UI_OtherPlayerStats>();
  ASSERT_NE(rival, nullptr);
  EXPECT_EQ(rival->PlayerName->text->text, "Reza");
  EXPECT_EQ(rival->RtlText_PlayNumber->text->text, "4");
  // The rate is worked out from the stored counts: 3 out of 4 games gives 3 * 100 / 4 = 75, shown
  // without a percent sign.
  EXPECT_EQ(rival->RtlText_WinrateNumber->text->text, "75");
  EXPECT_EQ(rival->RtlText_LevelNumberNow->text->text, "7");
}

TEST(Scenes, MatchScenesBindEveryObjectTheirScreensUse) {
  struct Case {
    const char* scene;
    const char* canvas;
    const char* header;
    bool online;
  };
  for (const Case& c :
       {Case{names::scene::Multiplayer, names::object::Canvas_Multiplayer, names::object::UI_Header_Multiplayer, true},
        Case{names::scene::Singleplayer, names::object::Canvas_Singleplayer, names::object::UI_Header_Singleplayer,
             false}}) {
    SCOPED_TRACE(c.scene);
    Game g;
    g.Load(c.scene);
    auto* canvas = g.h.engine().FindComponent<board::Canvas_MultiPlayer>(c.canvas);
    ASSERT_NE(canvas, nullptr);
    const std::pair<const char*, GameObject*> panels[] = {
        {"UI_Shop", canvas->UI_Shop},
        {c.header, canvas->UI_Header_Multiplayer},
        {"UI_WrongWord", canvas->UI_WrongWord},
        {"UI_MatchNotification", canvas->UI_MatchNotification},
        {"NotifWin", canvas->NotifWin},
        {"NotifLoss", canvas->NotifLoss},
        {"NotifDraw", canvas->NotifDraw},
        {"UI_ResultWin", canvas->UI_ResultWin},
        {"UI_ResultLose2", canvas->UI_ResultLose2},
        {"UI_ResultLose", canvas->UI_ResultLose},
        {"UI_ResultDraw", canvas->UI_ResultDraw},
        {"UI_OtherPlayerStats", canvas->UI_OtherPlayerStats},
        {"UI_Panel_ability", canvas->UI_Panel_ability},
        {"UI_Panel_abilityNoCoin", canvas->UI_Panel_abilityNoCoin},
        {"UI_PanelExitMatch", canvas->UI_PanelExitMatch},
        {"UI_ResultNoMoreTries", canvas->UI_ResultNoMoreTries},
        {"UI_ResultFindWord", canvas->UI_ResultFindWord},
        {"UI_Loading", canvas->UI_Loading},
        {"UI_Panel_GeneralError", canvas->UI_Panel_GeneralError},
        {"UI_Panel_NoConnection", canvas->UI_Panel_NoConnection},
        {"UI_SceneChange", canvas->UI_SceneChange},
        {"ExitAnim", canvas->ExitAnim},
        {"EnterAnim", canvas->EnterAnim},
        {"UI_ResultLoseFindWord", canvas->UI_ResultLoseFindWord},  // alone too: a loss can be played on
    };
    for (auto& [name, object] : panels) {
      ASSERT_NE(object, nullptr) << name;
      EXPECT_EQ(object->name(), name);
    }
    ASSERT_EQ(canvas->UI_Header_MultiplayerExtended != nullptr, c.online);
    ASSERT_NE(canvas->Header(), nullptr);
    EXPECT_NE(canvas->UI_Panel_NoConnection->GetComponent<menu::ConnectionError>(), nullptr);
    EXPECT_NE(canvas->UI_Loading->GetComponent<menu::LoadingPanel>(), nullptr);
    EXPECT_FALSE(canvas->UI_Panel_GeneralError->animator.has_value());
    EXPECT_TRUE(canvas->UI_PanelExitMatch->animator.has_value());
    // A dialog opened while the wrong-word notice shows is drawn over it.
    ASSERT_EQ(canvas->UI_WrongWord->parent(), canvas->UI_Panel_ability->parent());
    EXPECT_LT(canvas->UI_WrongWord->SiblingIndex(), canvas->UI_Panel_ability->SiblingIndex());

    auto* board = g.h.engine().FindComponent<board::GameHandler>(names::object::GameHandler);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->wordlist, nullptr);
    EXPECT_TRUE(board->wordlist->scroll.has_value());
    ASSERT_EQ(board->WordList.size(), 10u);
    for (GameObject* row : board->WordList) {
      auto* element = row->GetComponent<board::WordElement>();
      ASSERT_NE(element, nullptr);
      ASSERT_EQ(element->WordFrames.size(), 5u);
      for (board::WordFrame* cell : element->WordFrames)
        for (GameObject* o : {cell->ImageEnter, cell->ImageWrong, cell->ImageIncluded, cell->ImageCorrect,
                              cell->RtlText_WordCurrectHint, cell->character})
          ASSERT_NE(o, nullptr) << row->name();
    }
    std::set<std::string> letters;
    for (board::KeyboardKey* key : board->AllKeys()) {
      EXPECT_TRUE(letters.insert(key->KeyWOrd).second) << "two keys type " << key->KeyWOrd;
      for (GameObject* o :
           {key->KeyWord, key->Button_General, key->Button_Correct, key->Button_Included, key->Button_Wrong})
        ASSERT_NE(o, nullptr) << key->KeyWOrd;
    }
    EXPECT_EQ(letters.size(), 33u) << "the 32 letters and alef madda";
    ASSERT_NE(board->UI_Keyboard, nullptr);
    const board::UI_Keyboard& k = *board->UI_Keyboard;
    for (GameObject* o :
         {k.Button_Submitte, k.Button_Submitte_NotActive, k.Image_Notactive_WrongWords, k.Image_Notactive_IncludedWords,
          k.Image_Notactive_CorrectWords, k.Button_Ability_WrongWords, k.Button_Ability_CorrectWords,
          k.Button_Ability_IncludedWords, k.CorrectHintPrice, k.InCludedHintPrice, k.WrongHintPrice})
      ASSERT_NE(o, nullptr);

    auto* header = canvas->UI_Header_Multiplayer->GetComponent<board::UI_Header_Multiplayer>();
    for (GameObject* o : {header->OwnPlayerName, header->OwnPlayerAvatar, header->TimeMask, header->Min, header->Sec})
      ASSERT_NE(o, nullptr);
    EXPECT_NE(header->OwnPlayerAvatar->GetComponent<avatars::Avatar>(), nullptr);
    if (c.online) {
      for (GameObject* o : {header->RivalPlayerName, header->RivalPlayerAvatar, header->OwnPlayerTrys,
                            header->RivalPlayerTrys, header->OwnList, header->RivalList})
        ASSERT_NE(o, nullptr);
      EXPECT_TRUE(header->IndicatorElement);
      auto* extended = canvas->UI_Header_MultiplayerExtended->GetComponent<board::UI_Header_MultiplayerExtended>();
      ASSERT_NE(extended, nullptr);
      for (GameObject* o :
           {extended->OwnPlayerName, extended->OwnPlayerLevel, extended->OwnPlayerAvatar, extended->RivalPlayerName,
            extended->RivalPlayerLevel, extended->RtlText_CoinNumber, extended->RivalPlayerAvatar, extended->OwnList,
            extended->RivalList, extended->TimeMask, extended->Min, extended->Sec})
        ASSERT_NE(o, nullptr);
    } else {
      ASSERT_NE(header->Coin, nullptr);
      ASSERT_NE(header->PlayerLevel, nullptr);
    }

    for (GameObject* panel : {canvas->UI_ResultWin, canvas->UI_ResultLose, canvas->UI_ResultLose2,
                              canvas->UI_ResultDraw, canvas->UI_ResultNoMoreTries, canvas->UI_ResultFindWord}) {
      auto* result = panel->GetComponent<board::Result>();
      ASSERT_NE(result, nullptr) << panel->name();
      for (GameObject* o : {result->OwnPlayerName, result->OwnPlayerAvatar, result->OwnLevel, result->AnswerWord})
        ASSERT_NE(o, nullptr) << panel->name();
      EXPECT_EQ(result->RivalPlayerName != nullptr, c.online) << panel->name();
      EXPECT_TRUE(panel->animator.has_value()) << panel->name();
    }
    auto* win = canvas->UI_ResultWin->GetComponent<board::Result>();
    for (GameObject* o : {win->RtlText_CoinNumber, win->RtlText_LevelNumberNow, win->RtlText_LevelNumberNext,
                          win->slider, win->Text_CurrentLevelEffect})
      ASSERT_NE(o, nullptr);
    EXPECT_TRUE(win->slider->slider.has_value());
    for (GameObject* panel : {canvas->UI_Panel_ability, canvas->UI_Panel_abilityNoCoin}) {
      auto* ability = panel->GetComponent<board::UI_Panel_ability>();
      ASSERT_NE(ability, nullptr);
      for (GameObject* o : {ability->WrongWords, ability->IncludedWords, ability->CorrectWords,
                            ability->RtlTextPriceNumber_Need, ability->RtlTextPriceNumber_Have})
        ASSERT_NE(o, nullptr);
    }
  }
}

// Leaves a match in both modes by way of the question panel. The path of the exit button depends
// on the mode, because the two headers have different object names.
TEST(Scenes, AMatchIsLeftThroughTheExitQuestion) {
  for (const char* canvasName : {names::object::Canvas_Multiplayer, names::object::Canvas_Singleplayer}) {
    Game g;
    // One side is made a std::string so that the text is compared; two const char pointers would
    // compare addresses.
    const bool online = std::string(canvasName) == names::object::Canvas_Multiplayer;
    g.Load(online ? names::scene::Multiplayer : names::scene::Singleplayer);
    g.h.RunFor(1.1);  // the enter blocker lifts
    const std::string header =
        std::string(canvasName) + (online ? "/SafeArea/UI_Header_Multiplayer" : "/SafeArea/UI_Header_Singleplayer");
    g.Tap(header + "/Button_Exit");
    g.h.Frame();
    g.Tap(std::string(canvasName) + "/SafeArea/UI_PanelExitMatch/Box/Button_Leave");
    g.h.RunFor(0.4);
    EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::MainMenu) << canvasName;
  }
}

// The real templates, made but never run a frame: no request and no connection starts.
TEST(Templates, LongLivedObjectsCarryTheirComponents) {
  // Uses a bare harness, because Game would put empty objects in place of the two templates tested
  // here. Frame and RunFor must not be called in this test, as components would then start their
  // work.
  testing::EngineHarness h;
  SceneContext context;
  // A loopback address, so that even a request started by mistake would stay on this machine. The
  // value is compared with the component's own further down to show that the context reaches it.
  context.serverAddress = "https://127.0.0.1:9/";
  // An arbitrary small count that is easy to recognise: the avatar list below must have exactly
  // this size, which shows that it comes from the context and not from a constant in the template.
  context.avatarCount = 7;
  RegisterAll(h.engine(), context);
  GameObject& gm = h.engine().Instantiate(names::object::Gamemanager, names::object::Gamemanager);
  auto* api = gm.GetComponent<net::NetHandler>();
  ASSERT_NE(api, nullptr);
  EXPECT_FALSE(api->enabled());  // the watchdog enables it when the network is there
  EXPECT_EQ(api->ServerAddress, context.serverAddress);
  EXPECT_NE(gm.GetComponent<net::userInfo>(), nullptr);
  EXPECT_NE(gm.GetComponent<net::leaderboards>(), nullptr);
  EXPECT_NE(gm.GetComponent<net::HistoryLists>(), nullptr);
  EXPECT_NE(gm.GetComponent<net::News>(), nullptr);
  EXPECT_NE(gm.GetComponent<match::CheckInternetConnection>(), nullptr);
  ASSERT_NE(gm.GetComponent<ads::AdAdmin>(), nullptr);
  EXPECT_EQ(gm.GetComponent<ads::AdAdmin>()->Agency, context.ads.agency);
  ASSERT_NE(gm.GetComponent<ads::AdiveryHandler>(), nullptr);
  EXPECT_EQ(gm.GetComponent<ads::AdiveryHandler>()->Reward, context.ads.adiveryReward);
  ASSERT_NE(gm.GetComponent<ads::TapsellManager>(), nullptr);
  EXPECT_EQ(gm.GetComponent<ads::TapsellManager>()->Reward, context.ads.tapsellReward);
  // The HTTP client's profile answer and the ad coordinator reach the push wrapper.
  EXPECT_NE(gm.GetComponent<net::PushLogin>(), nullptr);
  EXPECT_NE(gm.GetComponent<ads::PushAttributes>(), nullptr);
  ASSERT_NE(gm.GetComponent<net::AvatarsStatus>(), nullptr);
  EXPECT_EQ(gm.GetComponent<net::AvatarsStatus>()->avatars.size(), 7u);

  GameObject& socket = h.engine().Instantiate(names::object::socket, names::object::socket);
  auto* link = socket.GetComponent<match::SocketHandler>();
  auto* dispatcher = socket.GetComponent<match::WebsocktResposeAction>();
  ASSERT_NE(link, nullptr);
  ASSERT_NE(dispatcher, nullptr);
  // The dispatcher must point at the handler on its own object. Both are made by the same
  // template, so this checks the wiring between them and not just that they exist.
  EXPECT_EQ(dispatcher->socket, link);
}

// Every clip a screen asks for is one the set-up makes (scripts/make-sounds): a missing
// one plays nothing at all.
TEST(Scenes, EverySoundTheScreensPlayIsMade) {
  // A set, because many buttons share a sound and each file needs checking once. An empty clip
  // name means that no sound is set, so add leaves it out.
  std::set<std::string> clips;
  auto add = [&](const std::string& clip) {
    if (!clip.empty()) clips.insert(clip);
  };
  for (const char* scene : {names::scene::Start, names::scene::Loading, names::scene::Tutorial, names::scene::MainMenu,
                            names::scene::Multiplayer, names::scene::Singleplayer}) {
    Game g;
    g.Load(scene);
    for (auto& root : g.h.engine().SceneRoots())
      Walk(*root, root->name(), [&](const GameObject& o, const std::string&) {
        if (o.button) add(o.button->sound);
        // Separate ifs, not a chain, since one object may have a button and a component with clips
        // of its own. A component that gains a new clip field has to be added here, or its missing
        // file goes unnoticed.
        if (auto* b = o.GetComponent<board::GameHandler>())
          for (const std::string* clip : {&b->keySelectedClip, &b->RemoveKeyClip, &b->IncludedAbilityClip,
                                          &b->CorrectClip, &b->WrongAbilityClip, &b->SubmitClip, &b->WrongWordClip})
            add(*clip);
        if (auto* r = o.GetComponent<board::Result>()) {
          add(r->LevelEffectClip);
          add(r->OpenClip);
        }
        if (auto* header = o.GetComponent<board::MatchHeaderBase>()) add(header->TickClip);
      });
  }
  // The scenes above were built with an empty Gamemanager, which has no userInfo. Its sound is
  // therefore read from an object made with the real template in a second engine, where no frame
  // runs.
  testing::EngineHarness h;
  RegisterAll(h.engine(), SceneContext{});
  auto gm = h.engine().InstantiateDetached(names::object::Gamemanager);
  add(gm->GetComponent<net::userInfo>()->GoldLessSound);
  // Guards the loop below, which would pass without checking anything if the collection above
  // found no clips. The bound is a minimum, so adding sounds does not break it.
  EXPECT_GE(clips.size(), 12u);
  for (const std::string& clip : clips)
    EXPECT_TRUE(std::filesystem::exists(std::string(WR_SOUNDS_DIR) + "/" + clip + ".wav")) << clip;
}

}  // namespace
}  // namespace wr::scenes
