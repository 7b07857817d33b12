#pragma once
// The names the client builds objects and scenes under and looks them up by, and the
// order of the after-frame hooks. Every use goes through these constants, so a misspelt
// name is a compile error rather than a lookup that quietly finds nothing. The strings
// are the game's own, odd ones included ("Gamemanager", "Canvas-Loading").
//
// Character arrays: a lookup (Find, FindComponent) views them as std::string_view without
// an allocation; an object name or a scene load copies them into its std::string.

namespace wr::names {

namespace object {
// Long-lived objects (they survive scene changes) and the services found on them.
inline constexpr char Gamemanager[] = "Gamemanager";            // HTTP API client, profile, records, watchdog
inline constexpr char socket[] = "socket";                      // the match link and its dispatcher
inline constexpr char DeepLink[] = "DeepLink";                  // the deep-link receiver
inline constexpr char AdAdmin[] = "AdAdmin";                    // discarded by the restart if present
inline constexpr char BannerManager[] = "BannerManager";        // the bottom banner
inline constexpr char AdNetworks[] = "AdNetworks";              // the ad networks' shared clients
inline constexpr char TrackingServices[] = "TrackingServices";  // the push and analytics clients
inline constexpr char GoldLessSound[] = "GoldLessSound";        // made on "Gamemanager" when gold is taken

// The parts of "AdNetworks", drawn above every scene.
inline constexpr char UI_AdBanner[] = "UI_AdBanner";  // the banner strip along the bottom
inline constexpr char UI_AdVideo[] = "UI_AdVideo";    // the full-window video player

// The scene controllers' canvases, one per scene.
inline constexpr char Canvas_Start[] = "Canvas-Start";
inline constexpr char Canvas_Loading[] = "Canvas-Loading";
inline constexpr char Canvas_Tutorial[] = "Canvas_Tutorial";
inline constexpr char Canvas_MainMenu[] = "Canvas_MainMenu";
inline constexpr char Canvas_Multiplayer[] = "Canvas_Multiplayer";
inline constexpr char Canvas_Singleplayer[] = "Canvas_Singleplayer";

// Parts of the scenes that other components find by name.
inline constexpr char SafeArea[] = "SafeArea";
inline constexpr char GameHandler[] = "GameHandler";  // the word board
inline constexpr char UI_Header[] = "UI_Header";      // the main menu's header; also the prefix of the match headers
inline constexpr char UI_Header_Multiplayer[] = "UI_Header_Multiplayer";
inline constexpr char UI_Header_Singleplayer[] = "UI_Header_Singleplayer";
inline constexpr char UI_Loading[] = "UI_Loading";          // the busy overlay
inline constexpr char UI_SceneChange[] = "UI_SceneChange";  // the input blocker of a scene change

// Panels of the loading scene and the main menu.
inline constexpr char UI_Panel_NoConnection[] = "UI_Panel_NoConnection";
inline constexpr char UI_Panel_GeneralError[] = "UI_Panel_GeneralError";
inline constexpr char UI_Panel_ServerDown[] = "UI_Panel_ServerDown";
inline constexpr char UI_Panel_Update[] = "UI_Panel_Update";
inline constexpr char UI_Panel_SavedAccount[] = "UI_Panel_SavedAccount";  // the stored account cannot be opened
inline constexpr char UI_Panel_TimeError[] = "UI_Panel_TimeError";
inline constexpr char UI_Matchmaking[] = "UI_Matchmaking";
inline constexpr char UI_MatchNotification[] = "UI_MatchNotification";
inline constexpr char UI_Shop[] = "UI_Shop";
inline constexpr char UI_PlayerStats[] = "UI_PlayerStats";
inline constexpr char UI_OtherPlayerStats[] = "UI_OtherPlayerStats";
inline constexpr char UI_Leaderboards[] = "UI_Leaderboards";
inline constexpr char UI_Results[] = "UI_Results";
inline constexpr char UI_PanelNews[] = "UI_PanelNews";
inline constexpr char UI_PanelRating[] = "UI_PanelRating";
inline constexpr char UI_PanelBuyAvatar[] = "UI_PanelBuyAvatar";
inline constexpr char UI_PanelNoCoin[] = "UI_PanelNoCoin";
inline constexpr char UI_PanelExit[] = "UI_PanelExit";
inline constexpr char UI_PanelVideoforTry[] = "UI_PanelVideoforTry";
inline constexpr char UI_AccountRecover[] = "UI_AccountRecover";
inline constexpr char UI_PanelAccountLink[] = "UI_PanelAccountLink";  // asks before a sign-in code not asked for here
inline constexpr char UI_PanelLinkRefused[] = "UI_PanelLinkRefused";  // the server refused a sign-in link's code
inline constexpr char UI_PanelSettings[] = "UI_PanelSettings";        // palette, sound, motion, score marks
inline constexpr char UI_PanelHowToPlay[] = "UI_PanelHowToPlay";      // the rules and numbers of the game

// Panels of the match scenes.
inline constexpr char UI_Header_MultiplayerExtended[] = "UI_Header_MultiplayerExtended";
inline constexpr char UI_WrongWord[] = "UI_WrongWord";
inline constexpr char UI_ResultWin[] = "UI_ResultWin";
inline constexpr char UI_ResultLose[] = "UI_ResultLose";
inline constexpr char UI_ResultLose2[] = "UI_ResultLose2";
inline constexpr char UI_ResultDraw[] = "UI_ResultDraw";
inline constexpr char UI_ResultNoMoreTries[] = "UI_ResultNoMoreTries";
inline constexpr char UI_ResultFindWord[] = "UI_ResultFindWord";
inline constexpr char UI_ResultLoseFindWord[] = "UI_ResultLoseFindWord";
inline constexpr char UI_Panel_ability[] = "UI_Panel_ability";
inline constexpr char UI_Panel_abilityNoCoin[] = "UI_Panel_abilityNoCoin";
inline constexpr char UI_PanelExitMatch[] = "UI_PanelExitMatch";
inline constexpr char EnterAnim[] = "EnterAnim";
inline constexpr char ExitAnim[] = "ExitAnim";

// Panels of the tutorial.
inline constexpr char UI_Tutorials[] = "UI_Tutorials";  // holds the three explanation panels
inline constexpr char UI_Tutorials01[] = "UI_Tutorials01";
inline constexpr char UI_Tutorials02[] = "UI_Tutorials02";
inline constexpr char UI_Tutorials03[] = "UI_Tutorials03";
inline constexpr char UI_ResultWinSingleplayer[] = "UI_ResultWinSingleplayer";
inline constexpr char UI_ResultLoseSingleplayer[] = "UI_ResultLoseSingleplayer";
inline constexpr char UI_HintNotice[] = "UI_HintNotice";
inline constexpr char ActiveWord[] = "ActiveWord";  // hidden text with the tutorial's answer
}  // namespace object

namespace scene {
inline constexpr char Start[] = "01-LoadingScene";  // the start scene of the restart paths
inline constexpr char Loading[] = "Loading";        // the boot
inline constexpr char Tutorial[] = "Tutorial";
inline constexpr char MainMenu[] = "MainMenu";
inline constexpr char Multiplayer[] = "Multiplayer";
inline constexpr char Singleplayer[] = "Singleplayer";
}  // namespace scene

// The fixed order of the after-frame hooks (lower runs first; other components use 0).
namespace afterFrame {
inline constexpr int HttpAnswers = 100;      // NetHandler drains the HTTP completions
inline constexpr int MatchLink = 150;        // SocketHandler ends stale requests and dead links
inline constexpr int MatchEvents = 200;      // WebsocktResposeAction dispatches the match flags
inline constexpr int ConnectionWatch = 300;  // CheckInternetConnection
}  // namespace afterFrame

}  // namespace wr::names
