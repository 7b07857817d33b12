#include "scenes/MainMenuSceneBuilder.h"

#include <array>

#include "avatars/Avatar.h"
#include "menu/AccountRecoverPanel.h"
#include "menu/ConnectionError.h"
#include "menu/Header.h"
#include "menu/HideOnShow.h"
#include "menu/LoadingPanel.h"
#include "menu/MainMenuHandler.h"
#include "menu/MenuBackdrop.h"
#include "menu/SafeArea.h"
#include "menu/TextOnShow.h"
#include "menu/TriesRefill.h"
#include "names/Names.h"
#include "platform/Engine.h"
#include "scenes/MainMenuParts.h"
#include "scenes/MatchNames.h"
#include "scenes/Scenes.h"
#include "scenes/Templates.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

using ui::GameObject;
using ui::Vec2;
namespace colors = ui::colors;

namespace {

// The header strip: avatar, name, level and gold.
GameObject& BuildHeader(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& header = ui::Image(parent, names::object::UI_Header, "header", colors::Header);
  // The main panel leaves out the same kHeaderHeight at its top, so the two meet without
  // overlapping; change the height through the constant.
  ui::Strip(header, true, kHeaderHeight);
  header.animator = platform::Animator{};
  auto& view = header.AddComponent<menu::Header>();

  GameObject& avatar = ui::Button(
      header, "Avatar", "", [&menu] { menu.OpenUI_PlayerStats(); }, colors::Picture);
  avatar.image->picture = "avatar_0";
  // Half of the 120 side, which makes the picture a circle.
  avatar.image->cornerRadius = 60;
  avatar.AddComponent<avatars::Avatar>().ImageAvatar = &avatar;
  ui::Place(avatar, {1, 0.5f}, {-20, 0}, {120, 120});
  view.Avatar = &avatar;

  GameObject& name = ui::RtlText(header, "PlayerName", "", 36, colors::LightText);
  name.text->align = platform::TextAlign::Right;
  ui::Place(name, {1, 0.5f}, {-160, 25}, {300, 56});
  view.PlayerName = &name;

  GameObject& levelLabel = ui::RtlText(header, "RtlText_Level", "سطح", 28, colors::LightText);
  levelLabel.text->align = platform::TextAlign::Right;
  ui::Place(levelLabel, {1, 0.5f}, {-160, -30}, {80, 44});
  // The word and the number are separate texts, so the number can change alone. The 80 wide label
  // is set 160 from the right edge and the number 250, which leaves a gap of 10.
  GameObject& level = ui::Text(header, "Level", "", 28, colors::LightText);
  level.text->align = platform::TextAlign::Right;
  ui::Place(level, {1, 0.5f}, {-250, -30}, {80, 44});
  view.Level = &level;

  GameObject& coins = ui::Image(header, "Coins", "", colors::Card);
  coins.image->cornerRadius = 30;
  ui::Place(coins, {0, 0.5f}, {20, 0}, {220, 70});
  GameObject& coin = ui::Image(coins, "Coin", "coin", colors::GoldColor);
  coin.image->cornerRadius = 25;
  ui::Place(coin, {1, 0.5f}, {-10, 0}, {50, 50});
  GameObject& gold = ui::Text(coins, "TextCoinNumber", "0", 32, colors::Text);
  ui::Place(gold, {0, 0.5f}, {10, 0}, {140, 56});
  view.TextCoinNumber = &gold;

  menu.UI_Header = &header;
  return header;
}

// The main panel: leagues, single player, tries, and the menu bar.
GameObject& BuildMainPanel(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& main = ui::Group(parent, "MainPanel");
  main.rect.sizeDelta = {0, -kHeaderHeight};
  main.rect.anchoredPosition = {0, -kHeaderHeight / 2};
  // No animator: the main panel stays as it is until a panel covers it, and the panels
  // draw it beneath them (MenuBackdrop) while it is hidden, so the menu never blinks.
  menu.MainPanel = &main;

  GameObject& leagues = main.AddChild("Leagues");
  BuildLeagueSelector(leagues, menu);
  menu.Leagues = &leagues;

  GameObject& single = ui::Button(
      main, "Button_Singleplayer", kMatchNames[3], [&menu] { menu.StartMatchReq(3); }, colors::Primary, 38);
  ui::Place(single, {0.5f, 1}, {0, -520}, {520, 110});

  GameObject& tries = ui::RtlText(main, "RtlText_Tries", "فرصت باقی‌مانده:", 30, colors::Text);
  ui::Place(tries, {0.5f, 1}, {30, -650}, {230, 50});
  tries.SetActive(false);
  GameObject& tryNumber = ui::Text(tries, "TryNumber", "", 30, colors::Text);
  ui::Place(tryNumber, {0, 0.5f}, {-60, 0}, {60, 50});
  menu.RtlText_Tries = &tries;
  menu.TryNumber = &tryNumber;
  // In its place once the tries are spent: when they come back.
  GameObject& spent = ui::RtlText(main, "RtlText_TriesSpent", "", 28, colors::TextMuted);
  ui::Place(spent, {0.5f, 1}, {0, -650}, {640, 50});
  spent.SetActive(false);
  menu.RtlText_TriesSpent = &spent;

  // The menu bar along the bottom, right to left.
  GameObject& bar = ui::Image(main, "MenuBar", "", colors::Card);
  ui::Strip(bar, false, 150);
  struct Item {
    const char* name;
    const char* label;
    std::function<void()> click;
  };
  const std::array<Item, 5> items = {{
      {"Button_Leaderboard", "رتبه‌ها", [&menu] { menu.reqLeaderBoard(); }},
      {"Button_History", "تاریخچه", [&menu] { menu.HistoriReq(); }},
      {"Button_Shop", "فروشگاه", [&menu] { menu.OpenUI_Shop(); }},
      {"Button_Stats", "پروفایل", [&menu] { menu.OpenUI_PlayerStats(); }},
      {"Button_Exit", "خروج", [&menu] { menu.OpenUI_PanelExit(); }},
  }};
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject& b = ui::Button(bar, items[i].name, items[i].label, items[i].click, colors::Header, 26);
    ui::Place(b, {1, 0.5f}, {-12.f - 140.f * static_cast<float>(i), 0}, {128, 120});
    if (std::string(items[i].name) == "Button_History") {
      GameObject& badge = ui::Image(b, "ImageNotification", "badge", colors::Danger);
      badge.image->cornerRadius = 14;
      ui::Place(badge, {1, 1}, {4, 4}, {28, 28});
      badge.SetActive(false);
      menu.ImageNotification = &badge;
    }
  }

  GameObject& muteButton = ui::Button(
      main, "Button_Mute", "", [&menu] { menu.mute(); }, colors::TextMuted);
  muteButton.image->picture = "sound_on";
  ui::Place(muteButton, {0, 0}, {20, 170}, {90, 90});
  menu.Button_Mute = &muteButton;
  GameObject& unmuteButton = ui::Button(
      main, "Button_Unmute", "", [&menu] { menu.unmute(); }, colors::TextMuted);
  unmuteButton.image->picture = "sound_off";
  ui::Place(unmuteButton, {0, 0}, {20, 170}, {90, 90});
  unmuteButton.SetActive(false);
  menu.Button_Unmute = &unmuteButton;

  GameObject& settings = ui::Button(
      main, "Button_Settings", "", [&menu] { menu.OpenUI_PanelSettings(); }, colors::TextMuted);
  settings.image->picture = "settings";
  ui::Place(settings, {0, 0}, {130, 170}, {90, 90});

  GameObject& news = ui::Button(
      main, "Button_News", "اخبار", [&menu] { menu.OpenUI_PanelNews(); }, colors::Secondary, 28);
  ui::Place(news, {1, 0}, {-20, 170}, {140, 90});
  GameObject& howTo = ui::Button(
      main, "Button_HowToPlay", "راهنمای بازی", [&menu] { menu.OpenUI_PanelHowToPlay(); }, colors::Secondary, 28);
  ui::Place(howTo, {1, 0}, {-180, 170}, {200, 90});
  return main;
}

void BuildPanels(GameObject& parent, menu::MainMenuHandler& menu, const SceneContext& context, bool marks) {
  GameObject* box = nullptr;

  // Matchmaking: one waiting variant per MatchType, and the cancel control (the panel
  // closes when the server confirms the cancel).
  GameObject& matchmaking = ui::Dialog(parent, names::object::UI_Matchmaking, "در انتظار حریف...", "", false, &box);
  for (int i = 0; i < 4; ++i) {
    GameObject& variant =
        ui::RtlText(*box, "MatchMaking_" + std::to_string(i), kMatchNames[static_cast<size_t>(i)], 36);
    ui::Place(variant, {0.5f, 0.5f}, {0, 60}, {500, 70});
    variant.SetActive(false);
    menu.MatchMakingPanels.push_back(&variant);
  }
  GameObject& spinner = ui::Image(*box, "Spinner", "spinner", colors::Primary);
  ui::Place(spinner, {0.5f, 0.5f}, {0, -40}, {90, 90});
  ui::DialogButton(
      *box, "Button_Cancel", "انصراف", [&menu] { menu.Cancel(); }, 0, 1, colors::Danger);
  menu.UI_Matchmaking = &matchmaking;

  BuildRecordScreens(parent, menu);
  BuildProfileScreens(parent, menu);
  BuildShop(parent, menu);
  BuildPrompts(parent, menu, context);
  BuildSettings(parent, menu);
  BuildHowToPlay(parent, menu, marks);
  menu.UI_PanelNoCoin = &MenuNotice(
      parent, names::object::UI_PanelNoCoin, "سکه کافی نیست",
      "سکه‌ات برای این کار کافی نیست. با بردن مسابقه‌ها سکه جمع کن",
      true, menu);
  menu.UI_Panel_GeneralError = &MenuNotice(parent, names::object::UI_Panel_GeneralError, "خطا در اتصال",
                                           "ارتباط با سرور برقرار نشد. دوباره تلاش کن", false, menu);

  // No connection: its OK restarts the client from the start scene.
  GameObject& offline = ui::Dialog(parent, names::object::UI_Panel_NoConnection, "اتصال به اینترنت برقرار نیست",
                                   "اتصال اینترنت دستگاهت را بررسی کن", false, &box);
  auto& restart = offline.AddComponent<menu::ConnectionError>();
  ui::DialogButton(
      *box, "Button_Ok", "تلاش دوباره", [&restart] { restart.OkBtn(); }, 0, 1);
  menu.UI_Panel_NoConnection = &offline;

  GameObject& exit =
      ui::Dialog(parent, names::object::UI_PanelExit, "خروج", "از بازی خارج می‌شوی؟", true, &box);
  ui::DialogButton(
      *box, "Button_Quit", "خروج", [&menu] { menu.QuitGame(); }, 0, 2, colors::Danger);
  ui::DialogButton(
      *box, "Button_Back", "انصراف", [&menu] { menu.BackBtn(); }, 1, 2, colors::Neutral);
  menu.UI_PanelExit = &exit;

  GameObject& video = ui::Dialog(parent, names::object::UI_PanelVideoforTry, "فرصت بازی تمام شد", "", true, &box);
  GameObject& offer = *box->Child("RtlText_Message");
  offer.text->fontSize = 30;
  video.AddComponent<menu::TextOnShow>(&offer, [](platform::Engine& engine) {
    const std::string when = menu::RefillPhrase(menu::SecondsUntilRefill(engine.preferences(), engine.Now()));
    return "فرصت‌های بازی تک‌نفره تمام شد" +
           (when.empty() ? std::string(".") : " و " + when + " دوباره پر می‌شود.") +
           " با دیدن یک ویدیو همین حالا پرشان کن.";
  });
  ui::DialogButton(
      *box, "Button_Video", "دیدن ویدیو", [&menu] { menu.reqRewardVideo(); }, 0, 2);
  ui::DialogButton(
      *box, "Button_Back", "انصراف", [&menu] { menu.BackBtn(); }, 1, 2, colors::Neutral);
  GameObject& noVideo = ui::RtlText(*box, "RtlText_NoVideo", "فعلاً ویدیویی برای نمایش نیست. کمی بعد دوباره امتحان کن",
                                    28, colors::TextDanger);
  ui::Place(noVideo, {0.5f, 0}, {0, 160}, {580, 50});
  noVideo.SetActive(false);
  video.AddComponent<menu::HideOnShow>(&noVideo);
  menu.RtlText_NoVideo = &noVideo;
  menu.UI_PanelVideoforTry = &video;

  // The device clock is off: a fresh start-up rewrites the server time.
  GameObject& timeError = ui::Dialog(parent, names::object::UI_Panel_TimeError, "ساعت دستگاه درست نیست",
                                     "ساعت دستگاهت را تنظیم کن و دوباره وارد شو", true, &box);
  ui::DialogButton(
      *box, "Button_Retry", "تلاش دوباره", [&menu] { menu.OpenLoading(); }, 0, 2);
  ui::DialogButton(
      *box, "Button_Back", "انصراف", [&menu] { menu.BackBtn(); }, 1, 2, colors::Neutral);
  menu.UI_Panel_TimeError = &timeError;

  // The match-result notification: outside the stack; its own control closes it.
  GameObject& notification = ui::Dialog(parent, names::object::UI_MatchNotification, "نتیجه بازی", "", false, &box);
  const std::array<std::pair<const char*, const char*>, 3> badges = {
      {{"NotifWin", "بردی!"}, {"NotifLoss", "باختی"}, {"NotifDraw", "مساوی"}}};
  std::array<GameObject*, 3> made{};
  for (size_t i = 0; i < badges.size(); ++i) {
    GameObject& badge = ui::RtlText(*box, badges[i].first, badges[i].second, 48,
                                    i == 0   ? colors::TextSuccess
                                    : i == 1 ? colors::TextDanger
                                             : colors::TextMuted);
    ui::Place(badge, {0.5f, 0.5f}, {0, 40}, {500, 80});
    badge.SetActive(false);
    made[i] = &badge;
  }
  menu.NotifWin = made[0];
  menu.NotifLoss = made[1];
  menu.NotifDraw = made[2];
  ui::DialogButton(
      *box, "Button_Close", "باشه", [&notification] { notification.SetActive(false); }, 0, 1);
  menu.UI_MatchNotification = &notification;

  // Account recovery: shown with a candidate account once something fills it (setInfo);
  // confirming adopts that account's token and restarts.
  GameObject& recover = ui::Dialog(parent, names::object::UI_AccountRecover, "بازیابی حساب",
                                   "با این حساب ادامه می‌دهی؟", true, &box);
  auto& recovery = recover.AddComponent<menu::AccountRecoverPanel>();
  box->Child("RtlText_Message")->rect.anchoredPosition = {0, 110};
  GameObject& name = ui::RtlText(*box, "RtlTextName", "", 38);
  ui::Place(name, {0.5f, 0.5f}, {0, 0}, {500, 60});
  GameObject& level = ui::Text(*box, "Level", "", 32);
  ui::Place(level, {0.5f, 0.5f}, {0, -60}, {200, 50});
  recovery.RtlTextName = &name;
  recovery.Level = &level;
  ui::DialogButton(
      *box, "Button_Ok", "بله", [&recovery] { recovery.OkBtn(); }, 0, 2);
  ui::DialogButton(
      *box, "Button_NoThanks", "نه، ممنون",
      [&recovery, &recover] {
        recovery.NoThanks();
        recover.SetActive(false);
      },
      1, 2, colors::Neutral);
}

}  // namespace

void BuildMainMenuScene(platform::Engine& engine, std::vector<std::unique_ptr<GameObject>>& roots,
                        const SceneContext& context) {
  GameObject& root = ui::Canvas(roots, names::object::Canvas_MainMenu);
  auto& menu = root.AddComponent<menu::MainMenuHandler>();
  menu.socketObject = names::object::socket;
  menu.AnimTime = kAnimTime;

  GameObject& safe = ui::Group(root, names::object::SafeArea);
  safe.AddComponent<menu::SafeArea>();
  BuildMainPanel(safe, menu);
  BuildHeader(safe, menu);
  BuildPanels(safe, menu, context, engine.appearance().scoreMarks);
  for (GameObject* screen : {menu.UI_Shop, menu.UI_PlayerStats, menu.UI_Leaderboards, menu.UI_Results,
                             menu.UI_OtherPlayerStats, menu.UI_PanelHowToPlay, menu.UI_PanelSettings})
    if (screen) screen->AddComponent<menu::MenuBackdrop>(menu, false);
  for (GameObject* dialog : {menu.UI_Matchmaking, menu.UI_PanelBuyAvatar, menu.UI_PanelNoCoin,
                             menu.UI_Panel_GeneralError, menu.UI_Panel_NoConnection, menu.UI_PanelExit,
                             menu.UI_PanelNews, menu.UI_PanelRating, menu.UI_PanelVideoforTry, menu.UI_Panel_TimeError})
    if (dialog) dialog->AddComponent<menu::MenuBackdrop>(menu, true);

  GameObject& busy = ui::BusyOverlay(safe, names::object::UI_Loading);
  // The spinner sits on a dialog's row of buttons, the one just pressed, and leaves its
  // text readable.
  ui::Place(*busy.Child("Card"), {0.5f, 0.5f}, {0, -190}, {170, 170});
  busy.AddComponent<menu::LoadingPanel>();
  menu.UI_Loading = &busy;

  // The menu enters with its input blocker and enter animation up; DisableEnterAnim
  // lifts them after a second. Both are clear, so the menu is seen at once.
  menu.UI_SceneChange = &ui::Overlay(root, names::object::UI_SceneChange, colors::Clear);
  menu.UI_SceneChange->SetActive(true);
  menu.EnterAnim = &ui::Overlay(root, "EnterAnim", colors::Clear);
  menu.EnterAnim->animator = platform::Animator{};
  menu.EnterAnim->SetActive(true);
  menu.ExitAnim = &ui::Overlay(root, "ExitAnim", colors::Header);
  menu.ExitAnim->animator = platform::Animator{};
}

}  // namespace wr::scenes
