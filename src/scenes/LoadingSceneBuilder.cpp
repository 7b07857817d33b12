#include "scenes/LoadingSceneBuilder.h"

#include "ads/BannerManager.h"
#include "menu/Canvas_Loading.h"
#include "menu/ConnectionError.h"
#include "menu/HideOnShow.h"
#include "menu/LoadingPanel.h"
#include "menu/SafeArea.h"
#include "names/Names.h"
#include "scenes/MatchNames.h"
#include "scenes/Templates.h"
#include "scenes/UiKit.h"
#include "tracking/GameAnalytics.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

namespace {

// The retry of a boot panel restarts from the start scene without any long-lived object:
// reloading "Loading" while "Gamemanager" lives would not run the start-up again.
GameObject& RetryPanel(GameObject& parent, std::string name, std::string title, std::string message,
                       menu::Canvas_Loading& canvas) {
  GameObject* box = nullptr;
  GameObject& panel = ui::Dialog(parent, std::move(name), std::move(title), std::move(message), false, &box);
  auto& restart = panel.AddComponent<menu::ConnectionError>();
  ui::DialogButton(
      *box, "Button_Retry", "تلاش دوباره", [&restart] { restart.OkBtn(); }, 0, 2);
  ui::DialogButton(
      *box, "Button_Exit", "خروج", [&canvas] { canvas.ExitGame(); }, 1, 2, colors::Danger);
  return panel;
}

}  // namespace

void BuildLoadingScene(platform::Engine& engine, std::vector<std::unique_ptr<GameObject>>& roots,
                       const SceneContext& context) {
  GameObject& root = ui::Canvas(roots, names::object::Canvas_Loading, colors::Header);
  auto& canvas = root.AddComponent<menu::Canvas_Loading>();
  canvas.GameManager = names::object::Gamemanager;
  canvas.StoreWebHost = context.storeWebHost;
  canvas.initAnalytics = [&engine] { tracking::GameAnalytics::Initialize(engine); };

  // The banner's owner lives from the first boot until a restart discards it.
  if (!engine.Find(names::object::BannerManager)) {
    auto banner = std::make_unique<GameObject>(names::object::BannerManager);
    banner->AddComponent<ads::BannerManager>().banner = context.ads.adiveryBanner;
    roots.push_back(std::move(banner));
  }

  GameObject& safe = ui::Group(root, names::object::SafeArea);
  safe.AddComponent<menu::SafeArea>();

  GameObject& logo = ui::Image(safe, "Logo", "logo");
  ui::Place(logo, {0.5f, 0.5f}, {0, 120}, {320, 320});
  GameObject& title = ui::RtlText(safe, "RtlText_Title", kGameTitle, 64, colors::LightText);
  title.text->bold = true;
  ui::Place(title, {0.5f, 0.5f}, {0, -110}, {600, 100});

  // The busy overlay of the boot: a spinner and a line of text; after 30 s without the
  // main menu the no-connection panel opens.
  GameObject& busy = ui::Group(safe, names::object::UI_Loading);
  busy.AddComponent<menu::LoadingPanel>();
  GameObject& spinner = ui::Image(busy, "Spinner", "spinner", colors::LightText);
  ui::Place(spinner, {0.5f, 0}, {0, 260}, {96, 96});
  GameObject& wait = ui::RtlText(busy, "RtlText_Loading", "در حال بارگذاری...", 32, colors::LightText);
  ui::Place(wait, {0.5f, 0}, {0, 170}, {600, 60});

  canvas.UI_Panel_NoConnection = &RetryPanel(safe, names::object::UI_Panel_NoConnection, "اتصال به اینترنت برقرار نیست",
                                             "اتصال اینترنت دستگاهت را بررسی کن و دوباره تلاش کن", canvas);
  canvas.UI_Panel_GeneralError = &RetryPanel(safe, names::object::UI_Panel_GeneralError, "خطا در اتصال",
                                             "ارتباط با سرور برقرار نشد. دوباره تلاش کن", canvas);
  canvas.UI_Panel_ServerDown = &RetryPanel(safe, names::object::UI_Panel_ServerDown, "سرور در حال بروزرسانی است",
                                           "کمی بعد دوباره وارد بازی شو", canvas);

  GameObject* box = nullptr;
  GameObject& update = ui::Dialog(
      safe, names::object::UI_Panel_Update, "نسخه جدید",
      "نسخهٔ تازهٔ بازی آمده است. برای ادامه، بازی را به‌روز کن", false,
      &box);
  ui::DialogButton(
      *box, "Button_Update", "بروزرسانی", [&canvas] { canvas.UpdateBtn(); }, 0, 2);
  ui::DialogButton(
      *box, "Button_Exit", "خروج", [&canvas] { canvas.ExitGame(); }, 1, 2, colors::Danger);
  canvas.UI_Panel_Update = &update;

  // The stored account's key is missing or damaged: wait for it (a key file put back, a
  // secret store started) and try again, or start over as a new guest; the old account is
  // kept on the device either way.
  GameObject& saved = ui::Dialog(safe, names::object::UI_Panel_SavedAccount, "حساب ذخیره‌شده باز نشد",
                                 "کلید حسابت روی این دستگاه پیدا نشد یا آسیب دیده است. اگر آن را برمی‌گردانی، "
                                 "بعد دوباره تلاش کن؛ یا با یک حساب مهمان تازه شروع کن. حساب قبلی روی "
                                 "دستگاه نگه داشته می‌شود.",
                                 false, &box);
  auto& restart = saved.AddComponent<menu::ConnectionError>();
  ui::DialogButton(
      *box, "Button_Retry", "تلاش دوباره", [&restart] { restart.OkBtn(); }, 0, 2);
  ui::DialogButton(
      *box, "Button_NewGuest", "حساب مهمان تازه", [&canvas] { canvas.NewGuest(); }, 1, 2, colors::Neutral);
  canvas.UI_Panel_SavedAccount = &saved;

  // A boot that waits on the player's answer is no longer busy. The no-connection panel
  // leaves the overlay up: its watchdog only opens that same panel again.
  for (GameObject* panel : {canvas.UI_Panel_GeneralError, canvas.UI_Panel_Update, canvas.UI_Panel_ServerDown,
                            canvas.UI_Panel_SavedAccount})
    panel->AddComponent<menu::HideOnShow>(&busy);

  canvas.UI_SceneChange = &ui::Overlay(root, names::object::UI_SceneChange, colors::Veil);
  canvas.ExitAnim = &ui::Overlay(root, "ExitAnim", colors::Header);
  canvas.ExitAnim->animator = platform::Animator{};
  canvas.EnterAnim = &ui::Overlay(root, "EnterAnim", colors::Header);
  canvas.EnterAnim->animator = platform::Animator{};
}

}  // namespace wr::scenes
