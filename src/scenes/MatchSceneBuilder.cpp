#include "scenes/MatchSceneBuilder.h"
#include "names/Names.h"

#include <array>

#include "board/Canvas_MultiPlayer.h"
#include "board/KeyboardInput.h"
#include "board/LeaveMatchText.h"
#include "board/RowNotice.h"
#include "match/SocketHandler.h"
#include "menu/ConnectionError.h"
#include "menu/LoadingPanel.h"
#include "menu/SafeArea.h"
#include "menu/TextOnShow.h"
#include "menu/TriesRefill.h"
#include "names/PrefKeys.h"
#include "net/userInfo.h"
#include "platform/PreferenceStore.h"
#include "scenes/AbilityPanelBuilder.h"
#include "scenes/BoardBuilder.h"
#include "scenes/MatchHeaderBuilder.h"
#include "scenes/ResultPanelBuilder.h"
#include "scenes/RivalProfileView.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

using board::Canvas_MultiPlayer;
using ui::GameObject;
namespace colors = ui::colors;

namespace {

// A dialog with one button that closes the top panel.
GameObject& Notice(GameObject& parent, std::string name, std::string title, std::string message, bool animated,
                   Canvas_MultiPlayer& canvas) {
  GameObject* box = nullptr;
  GameObject& panel = ui::Dialog(parent, std::move(name), std::move(title), std::move(message), animated, &box);
  ui::DialogButton(
      *box, "Button_Back", "باشه", [&canvas] { canvas.BackBtn(); }, 0, 1);
  return panel;
}

void BuildResults(GameObject& parent, Canvas_MultiPlayer& canvas, bool online) {
  const ResultButton menu{"Button_MainMenu", "منوی اصلی", [&canvas] { canvas.MainMenuOpen(); }};
  const ResultButton playOn{"Button_PlayOn", "ادامه بازی", [&canvas] { canvas.BackBtn(); }};
  const ResultButton waitFound{"Button_Wait", "منتظر می‌مانم", [&canvas] { canvas.WatingModeEnable(); }};
  const ResultButton waitNoMore{"Button_Wait", "منتظر می‌مانم",
                                [&canvas] { canvas.WatingModeEnableNoMoreTy(); }};
  auto make = [&](ResultPanelLayout layout) {
    layout.online = online;
    return &BuildResultPanel(parent, layout).gameObject();
  };
  canvas.UI_ResultWin = make({.name = names::object::UI_ResultWin,
                              .title = "بردی!",
                              .message = online ? "حریف را شکست دادی" : "آفرین، کلمه را پیدا کردی",
                              .prize = true,
                              .buttons = {menu},
                              .clip = "win",
                              .share = true});
  canvas.UI_ResultLose = make({.name = names::object::UI_ResultLose,
                               .title = "باختی",
                               .message = "کلمه این بود",
                               .buttons = {menu},
                               .clip = "lose",
                               .share = true});
  canvas.UI_ResultLose2 = make({.name = names::object::UI_ResultLose2,
                                .title = online ? "حریف برنده شد" : "باختی",
                                .message = "هنوز وقت داری؛ ادامه بده و کلمه را پیدا کن",
                                .hiddenAnswer = "؟ ؟ ؟ ؟ ؟",
                                .buttons = {playOn, menu},
                                .clip = "lose"});
  canvas.UI_ResultDraw = make({.name = names::object::UI_ResultDraw,
                               .title = "مساوی",
                               .message = "کلمه این بود",
                               .buttons = {menu},
                               .clip = "notify",
                               .share = true});
  canvas.UI_ResultNoMoreTries = make({.name = names::object::UI_ResultNoMoreTries,
                                      .title = "فرصت‌ها تمام شد",
                                      .message = "منتظر نتیجه حریف باش",
                                      .buttons = {waitNoMore, menu},
                                      .clip = "notify"});
  // No own-tries text: the rival's tries keep their "¿" while the rival plays.
  canvas.UI_ResultFindWord = make({.name = names::object::UI_ResultFindWord,
                                   .title = "کلمه را پیدا کردی!",
                                   .message = "منتظر نتیجه حریف باش",
                                   .ownTries = false,
                                   .buttons = {waitFound, menu},
                                   .clip = "win"});
  // The word found while playing on after a loss.
  canvas.UI_ResultLoseFindWord =
      make({.name = names::object::UI_ResultLoseFindWord,
            .title = "کلمه را پیدا کردی",
            .message = online ? "حریف زودتر رسید، ولی پیدایش کردی" : "بازی را باختی، ولی پیدایش کردی",
            .buttons = {menu},
            .clip = "notify",
            .share = true});
}

// The wrong-word notice, over an empty row of the board; made before the panels, so a
// dialog opened while it shows covers it.
void BuildWrongWord(GameObject& parent, Canvas_MultiPlayer& canvas, board::GameHandler& board) {
  GameObject& wrong = ui::Image(parent, names::object::UI_WrongWord, "", colors::Danger);
  wrong.image->cornerRadius = 24;
  ui::Place(wrong, {0.5f, 1}, {0, -kMatchHeaderHeight - 12}, {520, 60});
  wrong.AddComponent<board::RowNotice>(board);
  GameObject& wrongText = ui::RtlText(wrong, "RtlText_Message", "این کلمه در فهرست نیست", 30, colors::TextOnDanger);
  ui::Stretch(wrongText, 8);
  wrong.SetActive(false);
  canvas.UI_WrongWord = &wrong;
}

void BuildNotices(GameObject& parent, Canvas_MultiPlayer& canvas) {
  GameObject* box = nullptr;
  GameObject& notification =
      ui::Dialog(parent, names::object::UI_MatchNotification, "نتیجه بازی قبلی", "", false, &box);
  const std::array<std::pair<const char*, const char*>, 3> badges = {
      {{"NotifWin", "بردی!"}, {"NotifLoss", "باختی"}, {"NotifDraw", "مساوی"}}};
  const std::array<ui::Color, 3> inks = {colors::TextSuccess, colors::TextDanger, colors::TextMuted};
  std::array<GameObject*, 3> made{};
  for (std::size_t i = 0; i < badges.size(); ++i) {
    GameObject& badge = ui::RtlText(*box, badges[i].first, badges[i].second, 48, inks[i]);
    ui::Place(badge, {0.5f, 0.5f}, {0, 40}, {500, 80});
    badge.SetActive(false);
    made[i] = &badge;
  }
  canvas.NotifWin = made[0];
  canvas.NotifLoss = made[1];
  canvas.NotifDraw = made[2];
  ui::DialogButton(
      *box, "Button_Close", "باشه", [&notification] { notification.SetActive(false); }, 0, 1);
  canvas.UI_MatchNotification = &notification;
}

// What leaving costs now: the tries left after this match's, or the league's entry fee.
board::LeaveCost LeaveCostNow(platform::Engine& engine, bool online) {
  board::LeaveCost cost;
  cost.singleplayer = !online;
  cost.triesLeft = engine.preferences().GetInt(names::pref::SinglePlayTry);
  cost.untilRefill = menu::SecondsUntilRefill(engine.preferences(), engine.Now());
  const auto* socket = engine.FindComponent<match::SocketHandler>(names::object::socket);
  const auto* profile = engine.FindComponent<net::userInfo>(names::object::Gamemanager);
  if (socket && profile) {
    const int league = socket->WithState([](const match::MatchState& s) { return s.ActiveLeagueIndex; });
    if (league >= 0 && league < static_cast<int>(profile->LeaguesEnteryGold.size()))
      cost.entryFee = profile->LeaguesEnteryGold[static_cast<std::size_t>(league)];
  }
  return cost;
}

void BuildPanels(platform::Engine& engine, GameObject& parent, Canvas_MultiPlayer& canvas, board::GameHandler& board,
                 bool online) {
  BuildWrongWord(parent, canvas, board);
  if (online) BuildExtendedHeader(parent, canvas, engine.appearance().scoreMarks);
  GameObject& shop = ui::Panel(parent, names::object::UI_Shop, true);
  ui::TitleBar(shop, "فروشگاه", [&canvas] { canvas.BackBtn(); });
  canvas.UI_Shop = &shop;
  GameObject& rival = ui::Panel(parent, names::object::UI_OtherPlayerStats, true);
  ui::TitleBar(rival, "پروفایل بازیکن", [&canvas] { canvas.BackBtn(); });
  RivalProfileView(rival);  // filled from the match state when first shown
  canvas.UI_OtherPlayerStats = &rival;
  canvas.UI_Panel_ability = &BuildAbilityPanel(parent, {.confirm = true});
  canvas.UI_Panel_abilityNoCoin = &BuildAbilityPanel(parent, {.confirm = false});

  GameObject* box = nullptr;
  GameObject& exit = ui::Dialog(parent, names::object::UI_PanelExitMatch, "خروج از بازی", "", true, &box);
  GameObject& question = *box->Child("RtlText_Message");
  question.text->fontSize = 30;
  exit.AddComponent<menu::TextOnShow>(
      &question, [online](platform::Engine& e) { return LeaveMatchText(LeaveCostNow(e, online)); });
  ui::DialogButton(
      *box, "Button_Leave", "خروج", [&canvas] { canvas.MainMenuOpen(); }, 0, 2, colors::Danger);
  ui::DialogButton(
      *box, "Button_Back", "ادامه بازی", [&canvas] { canvas.BackBtn(); }, 1, 2, colors::Neutral);
  canvas.UI_PanelExitMatch = &exit;

  BuildResults(parent, canvas, online);

  canvas.UI_Panel_GeneralError = &Notice(parent, names::object::UI_Panel_GeneralError, "خطا در اتصال",
                                         "ارتباط با سرور برقرار نشد. دوباره تلاش کن", false, canvas);
  GameObject& offline = ui::Dialog(parent, names::object::UI_Panel_NoConnection, "اتصال به اینترنت برقرار نیست",
                                   "اتصال اینترنت دستگاهت را بررسی کن", false, &box);
  auto& restart = offline.AddComponent<menu::ConnectionError>();
  ui::DialogButton(
      *box, "Button_Ok", "تلاش دوباره", [&restart] { restart.OkBtn(); }, 0, 1);
  canvas.UI_Panel_NoConnection = &offline;

  BuildNotices(parent, canvas);
}

}  // namespace

void BuildMatchScene(platform::Engine& engine, std::vector<std::unique_ptr<GameObject>>& roots, bool singleplayer) {
  GameObject& root =
      ui::Canvas(roots, singleplayer ? names::object::Canvas_Singleplayer : names::object::Canvas_Multiplayer);
  auto& canvas = root.AddComponent<Canvas_MultiPlayer>();
  canvas.AnimTime = kAnimTime;
  GameObject& safe = ui::Group(root, names::object::SafeArea);
  safe.AddComponent<menu::SafeArea>();

  const bool marks = engine.appearance().scoreMarks;
  board::GameHandler& board = BuildBoard(safe, BoardLayout{kMatchHeaderHeight, true, marks});
  board.gameObject().AddComponent<board::KeyboardInput>();
  board::UI_Header_Multiplayer& header = BuildMatchHeader(safe, singleplayer, canvas, marks);
  BuildPanels(engine, safe, canvas, board, !singleplayer);
  // Online, the rival's avatar opens the rival's profile.
  if (!singleplayer && header.RivalPlayerAvatar) {
    header.RivalPlayerAvatar->button = platform::ButtonWidget{};
    header.RivalPlayerAvatar->button->onClick = [&canvas] { canvas.OpenUI_OtherPlayerStats(); };
    header.RivalPlayerAvatar->button->sound = "click";
  }

  GameObject& busy = ui::BusyOverlay(safe, names::object::UI_Loading);
  busy.AddComponent<menu::LoadingPanel>();
  canvas.UI_Loading = &busy;

  // The scene enters behind a clear input blocker and a veil that fades out; both go
  // after a second. The exit veil fades in when the player leaves.
  canvas.UI_SceneChange = &ui::Overlay(root, names::object::UI_SceneChange, colors::Clear);
  canvas.UI_SceneChange->SetActive(true);
  canvas.EnterAnim = &ui::Overlay(root, names::object::EnterAnim, colors::Header);
  canvas.EnterAnim->animator = platform::Animator{};
  canvas.EnterAnim->animator->SetBool("Exit", true, engine.time().realTime);
  canvas.EnterAnim->SetActive(true);
  canvas.ExitAnim = &ui::Overlay(root, names::object::ExitAnim, colors::Header);
  canvas.ExitAnim->animator = platform::Animator{};
}

}  // namespace wr::scenes
