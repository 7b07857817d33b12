#include "menu/MainMenuHandler.h"

#include "match/SocketHandler.h"
#include "menu/AccountLinkPanel.h"
#include "menu/MenuSeams.h"
#include "menu/TriesRefill.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "net/NetHandler.h"
#include "net/News.h"
#include "net/userInfo.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/InvariantDate.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace wr::menu {

using platform::GameObject;
using namespace std::chrono_literals;

MainMenuHandler* MainMenuHandler::instace = nullptr;

namespace {

void Show(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

bool Active(const GameObject* o) { return o && o->ActiveInHierarchy(); }

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------

void MainMenuHandler::OnCreate() {
  if (instace && instace != this) {
    // The first menu keeps the role. The flag makes OnFirstShow do nothing on the duplicate, which
    // would otherwise create objects and send requests.
    inert_ = true;
    SetEnabled(false);
    engine().Destroy(&gameObject());
    return;
  }
  instace = this;
}

void MainMenuHandler::OnDestroy() {
  // A duplicate's destruction must not clear the pointer to the menu that stays.
  if (instace == this) instace = nullptr;
}

void MainMenuHandler::OnFirstShow() {
  if (inert_) return;
  platform::Engine& e = engine();
  // The match link survives scene changes, so a menu reached again after a match reuses the
  // existing one instead of opening a second.
  if (!e.Find(names::object::socket)) {
    GameObject& socket = e.Instantiate(socketObject, names::object::socket);
    e.DontDestroyOnLoad(socket);
  }
  e.screen().targetFrameRate = 300;
  Invoke("DisableEnterAnim", 1.0, [this] { DisableEnterAnim(); });
  // With no stored choice the sound and its two buttons stay as the scene set them.
  if (e.preferences().HasKey(names::pref::Mute)) ChangeSoundStatus(e.preferences().GetInt(names::pref::Mute));
  if (net::NetHandler* api = Api()) {
    api->NotifHistory();
    // Gold may have changed on the server while the player was in a match whose result
    // never came (a match the server closed after a crash pays its fee back).
    api->GetUserInfo();
  }
  Invoke("CheckNews", 2.0, [this] { CheckNews(); });
  Invoke("CheckRate", 1.0, [this] { CheckRate(); });
  // The refill comes first because the text shows the stored count.
  ApplyTriesRefill();
  SinglePlayTryText();
}

void MainMenuHandler::OnFrame() {
  if (!engine().input().BackKeyDown()) return;
  // During matchmaking the back key cancels the search rather than closing the panel over a search
  // still running.
  if (Active(UI_Matchmaking))
    Cancel();
  else
    BackBtn();
}

// Only input gives it work, and input wakes the frame loop by itself.
double MainMenuHandler::SecondsUntilFrameWork() const { return kNoFrameWork; }

// ---- lookups ------------------------------------------------------------------------

match::SocketHandler* MainMenuHandler::Socket() const {
  return engine().FindComponent<match::SocketHandler>(names::object::socket);
}

net::NetHandler* MainMenuHandler::Api() const {
  return engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
}

net::userInfo* MainMenuHandler::Profile() const {
  return engine().FindComponent<net::userInfo>(names::object::Gamemanager);
}

net::HeaderView* MainMenuHandler::Header() { return UI_Header ? UI_Header->GetComponent<net::HeaderView>() : nullptr; }

net::PlayerStatsView* MainMenuHandler::PlayerStats() {
  return UI_PlayerStats ? UI_PlayerStats->GetComponent<net::PlayerStatsView>() : nullptr;
}

net::OtherPlayerStatsView* MainMenuHandler::OtherPlayerStats() {
  return UI_OtherPlayerStats ? UI_OtherPlayerStats->GetComponent<net::OtherPlayerStatsView>() : nullptr;
}

net::AvatarGridView* MainMenuHandler::AvatarGrid() {
  return UI_Shop ? UI_Shop->GetComponent<net::AvatarGridView>() : nullptr;
}

void MainMenuHandler::ConfirmAccountLink(const std::string& code) {
  if (auto* panel = UI_PanelAccountLink ? UI_PanelAccountLink->GetComponent<AccountLinkPanel>() : nullptr)
    panel->Ask(code);
  else
    platform::Log::Warn("a sign-in code arrived and no panel can ask about it: dropped");
}

// Over the menu, outside the stack, like the question before a link's code is used.
void MainMenuHandler::OpenUI_PanelLinkRefused() {
  if (UI_PanelLinkRefused) UI_PanelLinkRefused->SetActive(true);
}

// ---- the panel stack ----------------------------------------------------------------

void MainMenuHandler::Animate(GameObject* panel, bool open) {
  if (!panel || !panel->animator) return;
  const double now = engine().time().realTime;
  panel->animator->SetBool("Open", open, now);
  panel->animator->SetBool("Exit", !open, now);
}

// Covers what is visible and schedules the new panel. With the stack [A, B], pushing C hides A at
// once and eases B and the main panel out; after AnimTime B is hidden, C joins the stack and is
// shown. AllowOpenMenu stays false in between, so no other gated opener can start a second push.
void MainMenuHandler::OpentPanelStackPush(GameObject* panel) {
  AllowOpenMenu = false;
  // Nothing will be scheduled for a null panel or the one already on top, so the gate has to be
  // reopened here or the menu would accept no further panel.
  if (!panel || (!OpenPanelStack.empty() && OpenPanelStack.back() == panel)) {
    AllowOpenMenu = true;
    return;
  }
  Animate(MainPanel, false);
  for (size_t i = 0; i < OpenPanelStack.size(); ++i) {
    GameObject* entry = OpenPanelStack[i];
    // Entries below the top were already covered and need no animation.
    if (i + 1 < OpenPanelStack.size()) {
      entry->SetActive(false);
    } else {
      Animate(entry, false);
      StartSequence(ClosePanel(entry));
    }
  }
  StartSequence(CloseMainPanel(panel));
}

platform::Sequence MainMenuHandler::ClosePanel(GameObject* panel) {
  co_await platform::WaitSeconds(engine().TransitionSeconds(AnimTime));
  panel->SetActive(false);
}

platform::Sequence MainMenuHandler::CloseMainPanel(GameObject* panel) {
  co_await platform::WaitSeconds(engine().TransitionSeconds(AnimTime));
  Show(MainPanel, false);
  OpenPanelStack.push_back(panel);
  panel->SetActive(true);
  AllowOpenMenu = true;
}

void MainMenuHandler::BackBtn() {
  if (OpenPanelStack.empty()) {
    OpenUI_PanelExit();
    return;
  }
  GameObject* last = OpenPanelStack.back();
  if (!last->animator) {
    Back();
    return;
  }
  Animate(last, false);
  Invoke("Back", engine().TransitionSeconds(AnimTime), [this] { Back(); });
}

void MainMenuHandler::Back() {
  // Two back presses within AnimTime schedule two pops; the second may find the stack
  // already empty.
  if (OpenPanelStack.empty()) return;
  OpentPanelStackPop(static_cast<int>(OpenPanelStack.size()) - 1);
}

// Removes the entry before choosing what to reveal, so back() is the panel underneath. With [A,
// B], popping index 1 shows A; popping A then brings the main panel back.
void MainMenuHandler::OpentPanelStackPop(int index) {
  if (index < 0 || index >= static_cast<int>(OpenPanelStack.size())) return;
  GameObject* panel = OpenPanelStack[static_cast<size_t>(index)];
  panel->SetActive(false);
  OpenPanelStack.erase(OpenPanelStack.begin() + index);
  if (OpenPanelStack.empty()) {
    Animate(MainPanel, true);
    Show(MainPanel, true);
  } else {
    // The panel went out with "Exit" when it was covered; shown again with that state it
    // would stay invisible, so it eases back in.
    OpenPanelStack.back()->SetActive(true);
    Animate(OpenPanelStack.back(), true);
  }
  // Some openers send the header away, and closing a panel is what returns it. A header that is
  // still active is not animated again.
  if (UI_Header && !UI_Header->activeSelf()) {
    UI_Header->SetActive(true);
    Animate(UI_Header, true);
  }
}

void MainMenuHandler::HeaderOut() {
  Animate(UI_Header, false);
  Invoke("CloseUI_Header", engine().TransitionSeconds(AnimTime), [this] { CloseUI_Header(); });
}

void MainMenuHandler::CloseUI_Header() { Show(UI_Header, false); }

void MainMenuHandler::ShowHeader() {
  Show(UI_Header, true);
  Animate(UI_Header, true);
}

void MainMenuHandler::DisableEnterAnim() {
  Show(UI_SceneChange, false);
  Show(EnterAnim, false);
}

// ---- openers ------------------------------------------------------------------------

void MainMenuHandler::OpenGated(GameObject* panel, bool animate, bool headerOut) {
  if (!AllowOpenMenu) return;
  OpentPanelStackPush(panel);
  if (animate) Animate(panel, true);
  if (headerOut) HeaderOut();
}

void MainMenuHandler::OpenUI_Panel_NoConnection() {
  if (!AllowOpenMenu) return;
  // Hiding the overlay stops its watchdog countdown. When the gate is closed the method returns
  // before this, so the overlay stays up and its watchdog can ask again.
  Show(UI_Loading, false);
  OpentPanelStackPush(UI_Panel_NoConnection);
}

void MainMenuHandler::OpenUI_Panel_GeneralError() {
  if (!AllowOpenMenu) return;
  Show(UI_Loading, false);
  OpentPanelStackPush(UI_Panel_GeneralError);
}

void MainMenuHandler::OpenUI_Matchmaking() { OpenGated(UI_Matchmaking, false, false); }

// Sends no request: the list is built from records already on "Gamemanager", so it is meant to
// follow the server's answer. An index other than 0 or 1 opens the panel without building a list.
void MainMenuHandler::OpenUI_Leaderboards(int index) {
  if (!AllowOpenMenu) return;
  Show(UI_Loading, false);
  OpentPanelStackPush(UI_Leaderboards);
  auto* lists = UI_Leaderboards ? UI_Leaderboards->GetComponent<LeaderboardLists>() : nullptr;
  if (!lists) return;
  if (index == 1)
    lists->createWeeklyBestScoreUserLeaderboard();
  else if (index == 0)
    lists->createBestScoreUserLeaderboard();
}

void MainMenuHandler::OpenUI_PlayerStats() { OpenGated(UI_PlayerStats, true, true); }

// A full-screen panel of our own, opened as the stats are: over the header.
void MainMenuHandler::OpenUI_PanelHowToPlay() { OpenGated(UI_PanelHowToPlay, true, true); }

void MainMenuHandler::OpenUI_OtherPlayerStats() {
  if (!AllowOpenMenu) return;
  // The gate is tested first so that a refused call leaves the overlay untouched; OpenGated then
  // tests it again.
  Show(UI_Loading, false);
  OpenGated(UI_OtherPlayerStats, true, true);
}

void MainMenuHandler::OpenUI_PanelNews() {
  if (!AllowOpenMenu) return;
  net::News* news = engine().FindComponent<net::News>(names::object::Gamemanager);
  // An empty id means there is no news item to show.
  if (!news || news->id.empty()) return;
  OpenGated(UI_PanelNews, true, true);
}

void MainMenuHandler::OpenUI_PanelRating() { OpenGated(UI_PanelRating, true, true); }

void MainMenuHandler::OpenUI_Shop() {
  if (!AllowOpenMenu) return;
  OpentPanelStackPush(UI_Shop);
  if (auto* tabs = UI_Shop ? UI_Shop->GetComponent<ShopTabs>() : nullptr) tabs->EnablePanel(1);
  Animate(UI_Shop, true);
}

void MainMenuHandler::OpenUI_PanelExit() { OpenGated(UI_PanelExit, true, false); }
void MainMenuHandler::OpenUI_PanelVideoforTry() { OpenGated(UI_PanelVideoforTry, true, false); }
void MainMenuHandler::OpenUI_Panel_TimeError() { OpenGated(UI_Panel_TimeError, true, false); }
void MainMenuHandler::OpenUI_Results() { OpenGated(UI_Results, true, false); }
void MainMenuHandler::OpenUI_PanelNoCoin() { OpenGated(UI_PanelNoCoin, true, false); }
void MainMenuHandler::OpenUI_PanelSettings() { OpenGated(UI_PanelSettings, true, true); }

void MainMenuHandler::OpenUI_PanelBuyAvatar(int id) {
  if (!AllowOpenMenu) return;
  // The id is handed over before the push, so the panel already has it when it is activated after
  // AnimTime.
  if (auto* buy = UI_PanelBuyAvatar ? UI_PanelBuyAvatar->GetComponent<BuyAvatarPanel>() : nullptr) buy->SetAvatarId(id);
  OpenGated(UI_PanelBuyAvatar, true, false);
}

// ---- matches ------------------------------------------------------------------------

std::optional<std::chrono::seconds> MainMenuHandler::SinceServerTime() const {
  const platform::PreferenceStore& prefs = engine().preferences();
  if (!prefs.HasKey(names::pref::ServerTime)) return std::nullopt;
  auto at = platform::ParseInvariant(prefs.GetString(names::pref::ServerTime));
  if (!at) return std::nullopt;
  return std::chrono::seconds(static_cast<long long>(platform::SecondsBetween(*at, engine().Now())));
}

bool MainMenuHandler::ClockTrusted() const {
  // A local clock behind the server time counts as trusted.
  auto since = SinceServerTime();
  // A server time of 12:00 is accepted with a local clock of 14:59 (10740 s) and refused at 15:01
  // (10860 s), which limits gaining tries by setting the clock forward.
  return since && *since <= 3h;
}

// Types 0 to 2 are the leagues and 3 is the single-player game. Gold is compared with the fee
// before anything opens, but nothing is deducted here. Type 3 also needs a stored try and a
// trusted clock, and leads to the video or time panel when one is missing.
void MainMenuHandler::StartMatchReq(int type) {
  if (type < 0 || type > 3) return;
  net::userInfo* profile = Profile();
  const int gold = profile ? profile->Gold : 0;
  int fee = 0;
  // A type beyond the fee list costs nothing: with three fees listed, type 3 has fee 0. With gold
  // 50 and a fee of 100, the no-coin panel opens and no match is asked for.
  if (profile && static_cast<size_t>(type) < profile->LeaguesEnteryGold.size())
    fee = profile->LeaguesEnteryGold[static_cast<size_t>(type)];
  if (gold < fee) {
    OpenUI_PanelNoCoin();
    return;
  }
  match::SocketHandler* socket = Socket();
  if (type < 3) {
    if (AllowOpenMenu) OpentPanelStackPush(UI_Matchmaking);
    if (socket) socket->start(type);
  } else if (engine().preferences().GetInt(names::pref::SinglePlayTry) <= 0) {
    OpenUI_PanelVideoforTry();
  } else if (ClockTrusted()) {
    if (AllowOpenMenu) OpentPanelStackPush(UI_Matchmaking);
    if (socket) socket->start(3);
  } else {
    OpenUI_Panel_TimeError();
  }
  // Only the panel whose index equals the type stays visible, so one left from an earlier choice
  // is hidden.
  for (size_t i = 0; i < MatchMakingPanels.size(); ++i) Show(MatchMakingPanels[i], static_cast<int>(i) == type);
}

// Starts type 3 directly, without the fee, try and clock tests of StartMatchReq.
void MainMenuHandler::StartSingle() {
  Show(UI_Loading, true);
  if (match::SocketHandler* socket = Socket()) socket->start(3);
}

void MainMenuHandler::reqRewardVideo() {
  // The message of an earlier failed attempt is cleared before a new one starts.
  Show(RtlText_NoVideo, false);
  Show(UI_Loading, true);
  if (auto* ads = engine().FindComponent<RewardedAds>(names::object::Gamemanager)) {
    ads->SetPlacementName("Reward");
    ads->ShowAdBtn();
  } else {
    platform::Log::Warn("no ad coordinator: rewarded video not shown");
    // No ad callback can follow without a coordinator, so the overlay just shown has to be taken
    // down here.
    NoVideoAvailable();
  }
}

void MainMenuHandler::NoVideoAvailable() {
  Show(UI_Loading, false);
  Show(RtlText_NoVideo, true);
}

// Only passes the wish to the match link; the matchmaking panel is not popped here.
void MainMenuHandler::Cancel() {
  if (match::SocketHandler* socket = Socket()) socket->CancelMatch();
}

void MainMenuHandler::QuitGame() { engine().Quit(); }

void MainMenuHandler::OpenMultiPlayScene() { StartSceneChange(names::scene::Multiplayer); }

void MainMenuHandler::OpenSingleplayer() {
  // One match, one try: a second "started" while the scene loads spends nothing.
  if (changingScene_) return;
  platform::PreferenceStore& prefs = engine().preferences();
  prefs.SetInt(names::pref::SinglePlayTry, prefs.GetInt(names::pref::SinglePlayTry) - 1);
  prefs.SetString(names::pref::LastEnterSinglePlayTime, platform::FormatInvariant(engine().Now()));
  StartSceneChange(names::scene::Singleplayer);
}

void MainMenuHandler::OpenLoading() {
  // Tested before the objects are destroyed: a scene already being loaded may depend on them.
  if (changingScene_) return;
  platform::Engine& e = engine();
  // Without a game manager the loading scene creates a fresh one, which is what makes the
  // handshake run again.
  if (GameObject* gm = e.Find(names::object::Gamemanager)) e.Destroy(gm);
  if (GameObject* socket = e.Find(names::object::socket)) {
    if (auto* link = socket->GetComponent<match::SocketHandler>()) link->CloseConnection();
    e.Destroy(socket);
  }
  StartSceneChange(names::scene::Loading);
}

void MainMenuHandler::StartSceneChange(const std::string& name) {
  // One scene change per life of the menu: a second "started" or a double tap must not
  // queue a second load behind the first.
  if (changingScene_) return;
  changingScene_ = true;
  StartSequence(ChangeScene(name));
}

platform::Sequence MainMenuHandler::ChangeScene(std::string name) {
  Show(UI_SceneChange, true);
  Show(ExitAnim, true);
  co_await platform::WaitRealSeconds(engine().TransitionSeconds(AnimTime));
  auto load = engine().LoadSceneAsync(name);
  co_await platform::WaitLoad(*load);
}

// ---- sound --------------------------------------------------------------------------

void MainMenuHandler::ChangeSoundStatus(int status) {
  if (status != 0) {
    engine().audio().PauseAll();
    Show(Button_Mute, false);
    Show(Button_Unmute, true);
  } else {
    engine().audio().ResumeAll();
    Show(Button_Mute, true);
    Show(Button_Unmute, false);
  }
}

void MainMenuHandler::mute() {
  ChangeSoundStatus(1);
  engine().preferences().SetInt(names::pref::Mute, 1);
}

void MainMenuHandler::unmute() {
  ChangeSoundStatus(0);
  engine().preferences().SetInt(names::pref::Mute, 0);
}

// ---- tries --------------------------------------------------------------------------

void MainMenuHandler::ApplyTriesRefill() {
  platform::PreferenceStore& prefs = engine().preferences();
  net::userInfo* profile = Profile();
  const int full = profile ? profile->SingleTryNumber : 0;
  if (!prefs.HasKey(names::pref::SinglePlayTry) || !prefs.HasKey(names::pref::LastEnterSinglePlayTime)) {
    prefs.SetInt(names::pref::SinglePlayTry, full);
    return;
  }
  // A clock that cannot be trusted must not prove that a day has passed, so the count stays.
  if (!ClockTrusted()) return;
  auto last = platform::ParseInvariant(prefs.GetString(names::pref::LastEnterSinglePlayTime));
  if (!last) return;
  if (platform::SecondsBetween(*last, engine().Now()) >= std::chrono::duration<double>(24h).count())
    prefs.SetInt(names::pref::SinglePlayTry, full);
}

void MainMenuHandler::SinglePlayTryText() {
  const int tries = engine().preferences().GetInt(names::pref::SinglePlayTry);
  const bool shown = tries > 0 && ClockTrusted();
  Show(RtlText_Tries, shown);
  if (shown && TryNumber && TryNumber->text) TryNumber->text->text = std::to_string(tries);
  ShowTriesSpent();
  Show(UI_Loading, false);
}

void MainMenuHandler::ShowTriesSpent() {
  const bool spent = engine().preferences().GetInt(names::pref::SinglePlayTry) <= 0 && ClockTrusted();
  Show(RtlText_TriesSpent, spent);
  if (!spent || !RtlText_TriesSpent || !RtlText_TriesSpent->text) return;
  RtlText_TriesSpent->text->text = TriesSpentLine(SecondsUntilRefill(engine().preferences(), engine().Now()));
  // The time left counts down by the minute while the line shows, one call at a time.
  if (triesSpentTicking_) return;
  triesSpentTicking_ = true;
  Invoke("ShowTriesSpent", kTriesSpentRefreshSeconds, [this] {
    triesSpentTicking_ = false;
    ShowTriesSpent();
  });
}

// ---- badges, notifications, requests ------------------------------------------------

void MainMenuHandler::ChangeImageNotificationStatus(int count) { Show(ImageNotification, count > 0); }

void MainMenuHandler::OpenUI_MatchNotification(int type) {
  if (net::NetHandler* api = Api()) api->GetUserInfo();
  // 2 is a win, 1 a loss and 0 a draw. Another value leaves the three result objects as they were
  // but still shows the notification.
  if (type == 2 || type == 1 || type == 0) {
    Show(NotifWin, type == 2);
    Show(NotifLoss, type == 1);
    Show(NotifDraw, type == 0);
  }
  Show(ImageNotification, true);
  Show(UI_MatchNotification, true);
}

void MainMenuHandler::ShowLoading(bool shown) { Show(UI_Loading, shown); }

void MainMenuHandler::reqLeaderBoard() {
  Show(UI_Loading, true);
  if (net::NetHandler* api = Api()) api->Bestuserweekly();
}

void MainMenuHandler::HistoriReq() {
  Show(UI_Loading, true);
  if (net::NetHandler* api = Api()) api->History();
}

void MainMenuHandler::CheckNews() {
  net::News* news = engine().FindComponent<net::News>(names::object::Gamemanager);
  if (!news || news->id.empty()) return;
  platform::PreferenceStore& prefs = engine().preferences();
  // An item opens by itself only once; storing its id keeps later visits to the menu quiet until a
  // different id arrives.
  if (news->id == prefs.GetString(names::pref::NewsLastId)) return;
  prefs.SetString(names::pref::NewsLastId, news->id);
  // The panel is filled before it is opened, so it does not appear with old text.
  if (auto* panel = UI_PanelNews ? UI_PanelNews->GetComponent<NewsPanelView>() : nullptr) panel->SetInfo();
  OpenUI_PanelNews();
}

void MainMenuHandler::CheckRate() {
  platform::PreferenceStore& prefs = engine().preferences();
  if (prefs.GetInt(names::pref::Rate) != 0) return;
  net::userInfo* profile = Profile();
  if (!profile) return;
  const int played = profile->win + profile->loss;
  // The first prompt is due at 5 wins and losses together, later ones 10 after the last: seen at
  // 7, it is due again at 17. Draws are not counted, and a nonzero Rate ends the prompts.
  const bool due = prefs.HasKey(names::pref::LastSeenRatePanel)
                       ? played - prefs.GetInt(names::pref::LastSeenRatePanel) >= 10
                       : played >= 5;
  if (!due) return;
  prefs.SetInt(names::pref::LastSeenRatePanel, played);
  OpenUI_PanelRating();
}

}  // namespace wr::menu
