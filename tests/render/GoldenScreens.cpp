#include "GoldenScreens.h"

#include <gtest/gtest.h>

#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/UI_Keyboard.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/Clock.h"
#include "platform/InvariantDate.h"
#include "platform/PreferenceStore.h"
#include "tutorial/LocalScore.h"
#include "tutorial/TotorialsHandler.h"

namespace wr::render::testing {

namespace {

const std::string kMenu = "Canvas_MainMenu/SafeArea/";
const std::string kMatch = "Canvas_Multiplayer/SafeArea/";

// The menu with the news already read, so that no panel opens by itself.
void Menu(GoldenWorld& w) {
  w.engine().preferences().SetString(names::pref::NewsLastId, "1");
  w.BootToMenu();
}

// The menu with no try left, the last one taken five and a half hours ago: they refill in
// 18 hours 30 minutes.
void TriesSpent(GoldenWorld& w) {
  Menu(w);
  platform::PreferenceStore& prefs = w.engine().preferences();
  prefs.SetInt(names::pref::SinglePlayTry, 0);
  prefs.SetString(names::pref::LastEnterSinglePlayTime,
                  platform::FormatInvariant(platform::AddSeconds(w.engine().Now(), -5.5 * 3600)));
}

void Scroll(GoldenWorld& w, const std::string& path, float x, float y) {
  if (platform::GameObject* o = w.Find(path); o && o->scroll) o->scroll->normalizedPosition = {x, y};
  w.Run(0.6);
}

// A rival who played the player twice, and his public card.
void History(GoldenWorld& w) {
  w.api.Set("GET api/match/history",
            R"([["b07c1a2d3e4f5061","ربات ماهر",4,"3","ستاره","draw"],)"
            R"(["9f7d6cc3194eacf8","مهمان ۶۰۸۱",null,"1","باران","defeat"]])");
  w.api.Set("GET api/users/b07c1a2d3e4f5061", R"({"avatar":4,"mloss":12,"mwin":31,"name":"ربات ماهر","level":3})");
}

void Leaderboards(GoldenWorld& w) {
  const std::string board = R"([["a1",2,"سارا",9,1280],["a2",7,"علی",8,1105],["a3",null,"نیما",6,860],)"
                            R"(["a4",5,"مریم",5,720],["a5",1,"رضا",4,655]])";
  w.api.Set("GET api/leaderboard/user-weekly/compound",
            R"({"board":)" + board + R"(,"me":["9f7d6cc3194eacf8",null,"مهمان ۶۰۸۱",1,0,12]})");
  w.api.Set("GET api/leaderboard/user-total/compound",
            R"({"board":)" + board + R"(,"me":["9f7d6cc3194eacf8",null,"مهمان ۶۰۸۱",1,0,48]})");
}

void Shop(GoldenWorld& w) {
  Menu(w);
  w.Tap(kMenu + "MainPanel/MenuBar/Button_Stats");
  w.Tap(kMenu + "UI_PlayerStats/Button_Avatar");
}

// The tutorial, scored on the device: its word is the first of its list (the seeded
// random draws the lowest).
struct Tutorial {
  explicit Tutorial(GoldenWorld& world) : w(world) {
    w.engine().LoadSceneAsync(names::scene::Tutorial);
    w.Run(0.2);
    handler = w.engine().FindComponent<tutorial::TotorialsHandler>(names::object::Canvas_Tutorial);
    if (!handler) ADD_FAILURE() << "no tutorial";
  }
  void Type(const std::string& word) {
    for (const std::string& letter : tutorial::SplitLetters(word))
      for (board::KeyboardKey* key : handler->GameHandler->AllKeys())
        if (key->KeyWOrd == letter) key->KeySelected();
  }
  void Guess(const std::string& word) {
    Type(word);
    w.Run(0.05);
    handler->GameHandler->UI_Keyboard->Button_Submitte->button->onClick();
    w.Run(0.05);
  }
  void Close() {
    handler->BackBtn();
    w.Run(1.1);
  }
  GoldenWorld& w;
  tutorial::TotorialsHandler* handler = nullptr;
};

// A league match on ستاره against the bot, the score marks switched on in the settings:
// three guesses scored and the bot's two rows.
void League(GoldenWorld& w) {
  w.engine().preferences().SetInt(names::pref::ScoreMarks, 1);
  w.engine().appearance().scoreMarks = true;
  Menu(w);
  w.StartMatch(0, "ستاره");
  w.Guess("پرنده");
  w.RivalRow("باران");
  w.Guess("مدرسه");
  w.RivalRow("سینما");
  w.Guess("باران");
}

// The same with a fourth guess being typed.
void Board(GoldenWorld& w) {
  League(w);
  w.Type("ست");
  w.Run(1.0);
}

// A hint's confirmation panel over the board.
GoldenScreen Hint(const std::string& name, const std::string& button) {
  return {"hint-" + name, [button](GoldenWorld& w) {
            Board(w);
            w.Tap(kMatch + "GameHandler/UI_Keyboard/Button_Ability_" + button);
          }};
}

}  // namespace

const std::vector<GoldenScreen>& GoldenScreens() {
  static const std::vector<GoldenScreen> screens = {
      {"loading",
       [](GoldenWorld& w) {
         w.api.Hold(true);  // the start-up handshake waits for its answer
         w.engine().preferences().SetInt(names::pref::TutorialPassed, 1);
         w.engine().LoadSceneAsync(names::scene::Start);
         w.Run(1.0);
       }},
      {"saved-account",
       [](GoldenWorld& w) {
         // A second start whose stored token cannot be opened: its key went.
         w.w.h.prefs().SetInt(names::pref::TutorialPassed, 1);
         w.w.h.prefs().SetString(names::pref::Token, "t-old");
         w.w.h.prefs().MakeUnreadable(names::pref::Token);
         w.engine().LoadSceneAsync(names::scene::Start);
         w.Run(2.0);
       }},
      {"main-menu", Menu},
      {"news",
       [](GoldenWorld& w) {
         w.BootToMenu();
         w.Run(1.0);  // the unread news opens two seconds after the menu shows, then eases in
       }},
      {"settings",
       [](GoldenWorld& w) {
         Menu(w);
         w.Tap(kMenu + "MainPanel/Button_Settings");
       }},
      {"how-to-play",
       [](GoldenWorld& w) {
         Menu(w);
         w.Tap(kMenu + "MainPanel/Button_HowToPlay");
       }},
      {"league-selector",
       [](GoldenWorld& w) {
         Menu(w);
         Scroll(w, kMenu + "MainPanel/Leagues", 0.5f, 1);
       }},
      {"rating",
       [](GoldenWorld& w) {
         w.engine().preferences().SetInt(names::pref::LastSeenRatePanel, -10);
         Menu(w);
       }},
      {"account-link",
       [](GoldenWorld& w) {
         Menu(w);
         w.engine().device().DeliverDeepLink("wordrace://auth?a-code-from-elsewhere");
         w.Run(1.0);
       }},
      {"link-refused",
       [](GoldenWorld& w) {
         w.api.Set("POST api/google-authenticate", R"({"error":"bad code"})", 400);
         Menu(w);
         w.engine().device().DeliverDeepLink("wordrace://login?code=refused");
         w.Run(1.0);
         w.Tap(kMenu + "UI_PanelAccountLink/Box/Button_Ok");
       }},
      {"player-stats",
       [](GoldenWorld& w) {
         Menu(w);
         w.Tap(kMenu + "MainPanel/MenuBar/Button_Stats");
       }},
      {"link-no-browser",
       [](GoldenWorld& w) {
         w.w.h.device().addressesOpen = false;  // no browser to open the sign-in page
         Menu(w);
         w.Tap(kMenu + "MainPanel/MenuBar/Button_Stats");
         w.Tap(kMenu + "UI_PlayerStats/Button_Login");
       }},
      {"history",
       [](GoldenWorld& w) {
         History(w);
         Menu(w);
         w.Tap(kMenu + "MainPanel/MenuBar/Button_History");
       }},
      {"rival-profile",
       [](GoldenWorld& w) {
         History(w);
         Menu(w);
         w.Tap(kMenu + "MainPanel/MenuBar/Button_History");
         w.Tap(kMenu + "UI_Results/ResultList/Content/Row0");
       }},
      {"leaderboard-weekly",
       [](GoldenWorld& w) {
         Leaderboards(w);
         Menu(w);
         w.Tap(kMenu + "MainPanel/MenuBar/Button_Leaderboard");
       }},
      {"leaderboard-all-time",
       [](GoldenWorld& w) {
         Leaderboards(w);
         Menu(w);
         w.Tap(kMenu + "MainPanel/MenuBar/Button_Leaderboard");
         w.Tap(kMenu + "UI_Leaderboards/Tab0_Plain");
       }},
      {"shop-avatars", Shop},
      {"shop-gold",
       [](GoldenWorld& w) {
         Shop(w);
         w.Tap(kMenu + "UI_Shop/Tab0_Plain");
       }},
      {"not-enough-gold",
       [](GoldenWorld& w) {
         Shop(w);
         Scroll(w, kMenu + "UI_Shop/Panel_Avatars/AvatarList", 0, 0);  // the dearest, at the bottom
         w.Tap(kMenu + "UI_Shop/Panel_Avatars/AvatarList/list/Item23");
       }},
      {"buy-avatar",
       [](GoldenWorld& w) {
         Shop(w);
         w.Tap(kMenu + "UI_Shop/Panel_Avatars/AvatarList/list/Item3");
       }},
      {"shop-avatar-bought",
       [](GoldenWorld& w) {
         w.api.Set("POST api/assets/unlock", R"({"id":3,"gold":400})");
         w.api.Set("POST api/account",
                   R"({"id":"9f7d6cc3194eacf8","name":"مهمان ۶۰۸۱","gold":400,"tag":3283856271412594040,)"
                   R"("level":1,"mwin":0,"mloss":0,"avatar":3,"xp":0})");
         Shop(w);
         w.Tap(kMenu + "UI_Shop/Panel_Avatars/AvatarList/list/Item3");
         w.Tap(kMenu + "UI_PanelBuyAvatar/Box/Button_Buy", 4.0);  // the gold counts down
       }},
      {"tries-spent",
       [](GoldenWorld& w) {
         TriesSpent(w);
         w.Tap(kMenu + "MainPanel/Button_Singleplayer");
       }},
      {"ad-video",
       [](GoldenWorld& w) {
         TriesSpent(w);
         w.Tap(kMenu + "MainPanel/Button_Singleplayer");
         w.Tap(kMenu + "UI_PanelVideoforTry/Box/Button_Video", 1.2);
       }},
      {"match",
       [](GoldenWorld& w) {
         Menu(w);
         w.StartMatch(3, "گیلاس");
         w.Guess("باران");
         w.Guess("ستاره");
       }},
      {"board", Board},
      {"leave-single-player",
       [](GoldenWorld& w) {
         Menu(w);
         w.StartMatch(3, "گیلاس");
         w.Guess("باران");
         w.Tap("Canvas_Singleplayer/SafeArea/UI_Header_Singleplayer/Button_Exit");
       }},
      {"leave-league",
       [](GoldenWorld& w) {
         League(w);
         w.Tap(kMatch + "UI_Header_Multiplayer/Button_Exit");
       }},
      Hint("wrong-letters", "WrongWords"),
      Hint("included-letters", "IncludedWords"),
      Hint("correct-letter", "CorrectWords"),
      {"win",
       [](GoldenWorld& w) {
         League(w);
         w.Guess("ستاره");
         w.MatchEvent(R"({"event":"victory","current":true,"answer":"ستاره","lvl1":"1","lvl2":"2","xp1":"40",)"
                      R"("xp2":"150"})");
         w.Run(2.5);
       }},
      {"loss",
       [](GoldenWorld& w) {
         Menu(w);
         w.StartMatch(3, "ستاره");
         for (const char* word : {"پرنده", "مدرسه", "گیلاس", "باران", "روباه", "انگور", "سینما", "دیوار", "زنبور", "کبوتر"})
           w.Guess(word);
         w.MatchEvent(R"({"event":"defeat","current":true,"answer":"ستاره"})");
         w.Run(1.0);
       }},
      {"draw",
       [](GoldenWorld& w) {
         Menu(w);
         w.StartMatch(2, "ستاره");
         w.Guess("ستاره");
         w.RivalRow("ستاره");
         w.MatchEvent(R"({"event":"draw","current":true,"answer":"ستاره"})");
         w.Run(1.0);
       }},
      {"tutorial-colours",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.6);
       }},
      {"tutorial-hints",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.1);
         t.Close();
         t.Guess("پرنده");
         w.Run(0.5);
       }},
      {"tutorial-hint-confirm",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.1);
         t.Close();
         t.Guess("پرنده");
         w.Run(0.5);
         t.Close();
         t.handler->GameHandler->UI_Keyboard->Button_Ability_IncludedWords->button->onClick();
         w.Run(0.5);
       }},
      {"tutorial-hint-no-gold",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.1);
         t.Close();
         t.Guess("پرنده");
         w.Run(0.5);
         t.Close();
         t.handler->GameHandler->UI_Keyboard->Button_Ability_IncludedWords->button->onClick();
         w.Run(0.5);
         t.handler->UI_Panel_ability->Child("Box/Button_NoCoin")->button->onClick();
         w.Run(0.5);
       }},
      {"tutorial-clock",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.1);
         t.Close();
         t.Guess("پرنده");
         w.Run(0.5);
         t.Close();
         t.Guess("باران");
         t.Guess("ستاره");
         w.Run(0.5);
       }},
      {"tutorial-playing",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.1);
         t.Close();
         for (const char* word : {"پرنده", "باران", "ستاره"}) {
           t.Guess(word);
           w.Run(0.5);
           if (t.handler->UI_Tutorials02->ActiveInHierarchy() || t.handler->UI_Tutorials03->ActiveInHierarchy())
             t.Close();
         }
         t.Type("پنجر");  // four letters and the inactive submit: the five-letter notice
         w.Run(0.05);
         t.handler->GameHandler->UI_Keyboard->Button_Submitte_NotActive->button->onClick();
         w.Run(0.2);
       }},
      {"tutorial-win",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.1);
         t.Close();
         t.Guess(t.handler->ActiveWord());
         w.Run(0.5);
       }},
      {"tutorial-lose",
       [](GoldenWorld& w) {
         Tutorial t(w);
         w.Run(1.1);
         t.Close();
         for (const char* word : {"پرنده", "باران", "ستاره", "گیلاس", "مدرسه", "روباه", "انگور", "سینما", "دیوار", "زنبور"}) {
           t.Guess(word);
           w.Run(0.3);
           if (t.handler->UI_Tutorials02->ActiveInHierarchy() || t.handler->UI_Tutorials03->ActiveInHierarchy())
             t.Close();
         }
         w.Run(0.5);
       }},
  };
  return screens;
}

}  // namespace wr::render::testing
