#pragma once
// The main menu controller, on "Canvas_MainMenu": the panel stack, the start of matches
// with the entry fee and the single-player tries, the scene changes out of the menu, the
// sound switch, the history badge and the match-result notification.
//
// The scene sets (all optional; a missing object is skipped):
//   socketObject          template name of the long-lived match link ("socket")
//   MainPanel             shown when the stack is empty
//   UI_Shop UI_Matchmaking UI_MatchNotification UI_PlayerStats UI_Leaderboards
//   UI_Results UI_PanelBuyAvatar UI_OtherPlayerStats UI_PanelNoCoin
//   UI_Panel_GeneralError UI_Panel_NoConnection UI_PanelExit UI_PanelNews
//   UI_PanelRating UI_PanelVideoforTry UI_Panel_TimeError     the panels
//   UI_PanelAccountLink            asks before a sign-in code not asked for here is used
//   UI_PanelLinkRefused            tells that the server refused a sign-in link
//   UI_PanelSettings               the settings: palette, sound, reduced motion, score marks
//   UI_PanelHowToPlay              the rules and numbers of the game
//   UI_SceneChange ExitAnim EnterAnim UI_Loading                the overlays
//   NotifWin NotifLoss NotifDraw   badges inside UI_MatchNotification
//   UI_Header                      the header strip (carries a net::HeaderView)
//   Leagues                        the leagues object (not read here)
//   ImageNotification              badge on the history button
//   RtlText_Tries                  the tries label container
//   TryNumber                      text widget: tries left
//   RtlText_TriesSpent             in the tries label's place once the tries are spent:
//                                  when they come back
//   RtlText_NoVideo                the video offer's notice that no video can be shown
//   Button_Mute Button_Unmute      the two states of the sound button
//   MatchMakingPanels              one waiting-panel variant per MatchType 0..3
//   AnimTime                       seconds of every panel and scene transition (none
//                                  with reduced motion)
// Panels animate with the animator booleans "Open" and "Exit" when they have an animator.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchSeams.h"
#include "names/Names.h"
#include "net/NetSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::match {
class SocketHandler;
}
namespace wr::net {
class NetHandler;
class userInfo;
}  // namespace wr::net

namespace wr::menu {

class MainMenuHandler final : public platform::Component,
                              public match::MainMenuMatchmaking,
                              public net::MainMenuRecords {
public:
  static MainMenuHandler* instace;

  std::string socketObject = names::object::socket;
  platform::GameObject* UI_Shop = nullptr;
  platform::GameObject* MainPanel = nullptr;
  platform::GameObject* UI_Matchmaking = nullptr;
  platform::GameObject* UI_SceneChange = nullptr;
  platform::GameObject* ExitAnim = nullptr;
  platform::GameObject* EnterAnim = nullptr;
  platform::GameObject* UI_Loading = nullptr;
  platform::GameObject* UI_MatchNotification = nullptr;
  platform::GameObject* NotifWin = nullptr;
  platform::GameObject* NotifLoss = nullptr;
  platform::GameObject* NotifDraw = nullptr;
  platform::GameObject* UI_PlayerStats = nullptr;
  platform::GameObject* Leagues = nullptr;
  platform::GameObject* UI_Header = nullptr;
  platform::GameObject* UI_Leaderboards = nullptr;
  platform::GameObject* UI_Results = nullptr;
  platform::GameObject* UI_PanelBuyAvatar = nullptr;
  platform::GameObject* UI_OtherPlayerStats = nullptr;
  platform::GameObject* UI_PanelNoCoin = nullptr;
  platform::GameObject* UI_Panel_GeneralError = nullptr;
  platform::GameObject* UI_Panel_NoConnection = nullptr;
  platform::GameObject* UI_PanelExit = nullptr;
  platform::GameObject* ImageNotification = nullptr;
  platform::GameObject* UI_PanelNews = nullptr;
  platform::GameObject* UI_PanelRating = nullptr;
  platform::GameObject* RtlText_Tries = nullptr;
  platform::GameObject* UI_PanelVideoforTry = nullptr;
  platform::GameObject* UI_Panel_TimeError = nullptr;
  platform::GameObject* TryNumber = nullptr;
  platform::GameObject* RtlText_TriesSpent = nullptr;
  platform::GameObject* UI_PanelAccountLink = nullptr;
  platform::GameObject* UI_PanelLinkRefused = nullptr;
  platform::GameObject* UI_PanelSettings = nullptr;
  platform::GameObject* UI_PanelHowToPlay = nullptr;
  platform::GameObject* RtlText_NoVideo = nullptr;
  bool AllowOpenMenu = true;
  float AnimTime = 0.3f;
  platform::GameObject* Button_Mute = nullptr;
  platform::GameObject* Button_Unmute = nullptr;
  std::vector<platform::GameObject*> MatchMakingPanels;
  std::vector<platform::GameObject*> OpenPanelStack;

  // The panel stack.
  void OpentPanelStackPush(platform::GameObject* panel);
  void OpentPanelStackPop(int index);
  void BackBtn() override;
  void Back();

  // Matches.
  void StartMatchReq(int type);
  void StartSingle();
  void reqRewardVideo();
  // No video can be shown now: the busy overlay comes down and the video offer says so.
  void NoVideoAvailable();
  void OpenMultiPlayScene() override;
  void OpenSingleplayer() override;
  void OpenLoading() override;
  void Cancel();
  void QuitGame();

  // Sound, tries, badges.
  void mute();
  void unmute();
  void ChangeSoundStatus(int status);
  void SinglePlayTryText();
  static constexpr double kTriesSpentRefreshSeconds = 60;
  void ApplyTriesRefill();
  void ChangeImageNotificationStatus(int count) override;
  void OpenUI_MatchNotification(int type) override;
  void reqLeaderBoard();
  void HistoriReq();
  void CheckNews();
  void CheckRate();
  void DisableEnterAnim();
  void CloseUI_Header();
  // Brings the header strip back in at once (its next pop would otherwise).
  void ShowHeader();

  // The openers.
  void OpenUI_Panel_NoConnection() override;
  void OpenUI_Panel_GeneralError() override;
  void OpenUI_Matchmaking();
  void OpenUI_Leaderboards(int index) override;
  void OpenUI_PlayerStats();
  void OpenUI_OtherPlayerStats() override;
  void OpenUI_PanelNews();
  void OpenUI_PanelRating();
  void OpenUI_Shop();
  void OpenUI_PanelExit();
  void OpenUI_PanelVideoforTry();
  void OpenUI_Panel_TimeError();
  void OpenUI_Results() override;
  void OpenUI_PanelBuyAvatar(int id);
  void OpenUI_PanelNoCoin();
  void OpenUI_PanelSettings();
  void OpenUI_PanelHowToPlay();

  // For the match side and the HTTP client.
  void ShowLoading(bool shown) override;
  void HideLoading() override { ShowLoading(false); }
  net::HeaderView* Header() override;
  net::PlayerStatsView* PlayerStats() override;
  net::OtherPlayerStatsView* OtherPlayerStats() override;
  net::AvatarGridView* AvatarGrid() override;
  void ConfirmAccountLink(const std::string& code) override;
  void OpenUI_PanelLinkRefused() override;

  // Hours from the stored server time (names::pref::ServerTime) to now; nullopt when the text is missing or does
  // not parse (the clock then counts as untrusted).
  std::optional<std::chrono::seconds> SinceServerTime() const;

protected:
  void OnCreate() override;
  void OnFirstShow() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;
  void OnDestroy() override;

private:
  platform::Sequence ClosePanel(platform::GameObject* panel);
  platform::Sequence CloseMainPanel(platform::GameObject* panel);
  platform::Sequence ChangeScene(std::string name);
  void StartSceneChange(const std::string& name);
  bool ClockTrusted() const;
  void ShowTriesSpent();
  void Animate(platform::GameObject* panel, bool open);
  void HeaderOut();
  void OpenGated(platform::GameObject* panel, bool animate, bool headerOut);
  match::SocketHandler* Socket() const;
  net::NetHandler* Api() const;
  net::userInfo* Profile() const;

  bool inert_ = false;              // a second controller: its object is being destroyed
  bool changingScene_ = false;      // a scene change has started; later ones are ignored
  bool triesSpentTicking_ = false;  // a refresh of the spent line is scheduled
};

}  // namespace wr::menu
