// The tutorial scene as the game builds it: the answer draw, the explanation panels and
// design events in their order, the win and both ways to lose, "TotPas", the free hints
// through the keyboard's buttons, the notices, the back key and the ways out.

#include "tutorial/TotorialsHandler.h"

#include <gtest/gtest.h>

#include "board/GameHandler.h"
#include "board/KeyboardKey.h"
#include "board/Result.h"
#include "board/UI_Keyboard.h"
#include "board/UI_Panel_ability.h"
#include "board/WordElement.h"
#include "board/WordFrame.h"
#include "names/DesignEvents.h"
#include "names/Names.h"
#include "names/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "scenes/Scenes.h"
#include "scenes/TutorialSceneBuilder.h"
#include "support/EngineHarness.h"

namespace wr::tutorial {
namespace {

namespace designEvent = names::designEvent;

using platform::GameObject;

// A power of two is exact in binary, so adding up steps of 1/64 s gathers no rounding error and
// the timed checks below do not drift.
constexpr double kDt = 1.0 / 64;
// Positions count from 0 in reading order: پ 0, ن 1, ج 2, ر 3, ه 4. The expected looks, clues and
// drawn positions below rely on this.
const char kAnswer[] = "پنجره";

class Rig {
public:
  // The tutorial scene with `words` as its answers, `draw` as the answer index drawn, and
  // its design events recorded.
  explicit Rig(std::vector<std::string> words = {kAnswer, "باران"}, int draw = 0) {
    platform::Engine& e = h.engine();
    scenes::RegisterAll(e, scenes::SceneContext{});
    // An empty object is enough here, as the last test only looks for the game manager by name.
    e.RegisterTemplate(names::object::Gamemanager, [](GameObject&) {});
    // The builder runs at each load of the scene, also when the game itself reloads it, so the
    // words are captured by copy and set again every time. They have to be in place during the
    // build, because the answer is drawn and the Start event sent before the load returns.
    e.RegisterScene(names::scene::Tutorial, [this, words](platform::Engine& engine, auto& roots) {
      scenes::BuildTutorialScene(engine, roots);
      auto* t = roots.front()->template GetComponent<TotorialsHandler>();
      t->AnswerWords = words;
      // The events go to the rig and not to the scene, so the list carries on across a reload. The
      // lambda holds the rig's address, so a rig must stay where it was constructed.
      t->designEvent = [this](const std::string& id) { events.push_back(id); };
    });
    // Queued before the load, which is when the answer is drawn.
    h.random().Push(draw);
    Load();
  }

  // Kept apart from the constructor because ASSERT_NE returns from the function on failure, which
  // a constructor does not allow. If the controller is not found, board and keyboard keep their
  // old values.
  void Load() {
    h.LoadScene(names::scene::Tutorial);
    tutorial = h.engine().FindComponent<TotorialsHandler>(names::object::Canvas_Tutorial);
    ASSERT_NE(tutorial, nullptr);
    board = tutorial->GameHandler;
    keyboard = board->UI_Keyboard;
  }

  void Run(double seconds) { h.RunFor(seconds, kDt); }

  // Each letter must have a key on the board; a letter without one fails the test and leaves the
  // rest of the word untyped. No frame runs here, so the submit button has not yet reacted when
  // this returns.
  void Type(const std::string& word) {
    for (const std::string& letter : SplitLetters(word)) {
      board::KeyboardKey* found = nullptr;
      for (board::KeyboardKey* key : board->AllKeys())
        if (key->KeyWOrd == letter) found = key;
      ASSERT_NE(found, nullptr) << letter;
      found->KeySelected();
    }
  }

  // Types the word and taps the submit button once it shows.
  void Guess(const std::string& word) {
    Type(word);
    // The keyboard swaps its inactive submit button for the active one during a frame, so one has
    // to pass between the fifth letter and the tap. Every guess therefore costs 1/64 s of game
    // time.
    h.Frame(kDt);
    ASSERT_TRUE(keyboard->Button_Submitte->ActiveInHierarchy());
    keyboard->Button_Submitte->button->onClick();
  }

  // Refuses a button that is hidden, by itself or by a parent, so a test cannot press what a
  // player could not see. A failed check only leaves this helper; the calling test runs on.
  void Tap(GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->ActiveInHierarchy()) << o->name();
    ASSERT_TRUE(o->button && o->button->onClick) << o->name();
    o->button->onClick();
  }

  // A hint button, then its free confirmation panel's "yes"; the panel eases out.
  void UseHint(GameObject* button) {
    Tap(button);
    ASSERT_EQ(Top(), tutorial->UI_Panel_ability);
    Tap(tutorial->UI_Panel_ability->Child("Box/Button_Ok"));
    Run(1.1);
  }

  // The newest panel is at the back of the stack; null means that none is open.
  GameObject* Top() const { return tutorial->OpenPanelStack.empty() ? nullptr : tutorial->OpenPanelStack.back(); }
  bool Passed() {
    // The key's presence is checked first, so an unset preference counts as not passed whatever
    // GetInt returns for it.
    return h.prefs().HasKey(names::pref::TutorialPassed) && h.prefs().GetInt(names::pref::TutorialPassed) == 1;
  }
  std::string Answer(GameObject* panel) const { return panel->Child("Box/Answer/AnswerWord")->text->text; }
  // Reads a row back from what its cells show, in the numbers of statusWord: 2 correct, 1
  // included, 0 wrong. A cell showing none of the three gives -1, which is how an unscored row
  // looks.
  std::vector<int> Looks(int row) const {
    std::vector<int> looks;
    auto* element = board->WordList[static_cast<std::size_t>(row)]->GetComponent<board::WordElement>();
    for (board::WordFrame* cell : element->WordFrames)
      looks.push_back(cell->ImageCorrect->activeSelf()    ? 2
                      : cell->ImageIncluded->activeSelf() ? 1
                      : cell->ImageWrong->activeSelf()    ? 0
                                                          : -1);
    return looks;
  }

  testing::EngineHarness h;
  std::vector<std::string> events;
  // These three point into the loaded scene, which owns the objects. After a scene change made by
  // the game they must be looked up again before use.
  TotorialsHandler* tutorial = nullptr;
  board::GameHandler* board = nullptr;
  board::UI_Keyboard* keyboard = nullptr;
};

using Events = std::vector<std::string>;

TEST(Tutorial, TheSceneSetsEveryPanelTheControllerOpens) {
  Rig g;
  TotorialsHandler& t = *g.tutorial;
  for (GameObject* o : {t.UI_ResultWinSingleplayer, t.UI_ResultLoseSingleplayer, t.UI_WrongWord, t.UI_HintNotice,
                        t.UI_Tutorials, t.UI_Tutorials01, t.UI_Tutorials02, t.UI_Tutorials03, t.UI_SceneChange,
                        t.ExitAnim, t.EnterAnim, t.ActiveWordText, t.UI_Panel_ability, t.UI_Panel_abilityNoCoin})
    ASSERT_NE(o, nullptr);
  for (GameObject* panel : {t.UI_Panel_ability, t.UI_Panel_abilityNoCoin}) {
    EXPECT_TRUE(panel->animator.has_value()) << panel->name();
    EXPECT_NE(panel->GetComponent<board::UI_Panel_ability>(), nullptr) << panel->name();
  }
  for (GameObject* panel : {t.UI_Tutorials01, t.UI_Tutorials02, t.UI_Tutorials03}) {
    EXPECT_EQ(panel->parent(), t.UI_Tutorials);
    EXPECT_TRUE(panel->animator.has_value()) << panel->name();
  }
  EXPECT_NE(t.UI_ResultWinSingleplayer->GetComponent<board::Result>(), nullptr);
  EXPECT_NE(t.UI_ResultLoseSingleplayer->GetComponent<board::Result>(), nullptr);
  EXPECT_EQ(t.AnswerWords.size(), 2u);  // the rig's; the scene's own list is checked on its own
  // The entry veil lifts after a second.
  EXPECT_TRUE(t.UI_SceneChange->activeSelf());
  g.Run(1.1);
  EXPECT_FALSE(t.UI_SceneChange->activeSelf());
  EXPECT_FALSE(t.EnterAnim->activeSelf());
}

TEST(Tutorial, AFirstGameOpensEachPanelInTurnAndEndsWithTheWin) {
  Rig g;
  EXPECT_EQ(g.tutorial->ActiveWord(), kAnswer);
  EXPECT_EQ(g.h.engine().screen().targetFrameRate, 300);
  EXPECT_EQ(g.events, Events{designEvent::Start});
  // Stopping at 0.9 s and again at 1.1 s brackets the one-second delay; the other timed checks use
  // the same pattern.
  g.Run(0.9);
  EXPECT_FALSE(g.tutorial->UI_Tutorials01->ActiveInHierarchy());
  g.Run(0.2);
  ASSERT_TRUE(g.tutorial->UI_Tutorials01->ActiveInHierarchy());
  EXPECT_EQ(g.Top(), g.tutorial->UI_Tutorials01);
  EXPECT_TRUE(g.tutorial->UI_Tutorials01->animator->GetBool("Open"));
  EXPECT_EQ(g.events, (Events{designEvent::Start, designEvent::Tutorials01}));

  // Its button eases it out and pops it a second later.
  g.Tap(g.tutorial->UI_Tutorials01->Child("Box/Button_Ok"));
  EXPECT_TRUE(g.tutorial->UI_Tutorials01->animator->GetBool("Exit"));
  g.Run(0.9);
  EXPECT_EQ(g.Top(), g.tutorial->UI_Tutorials01);
  g.Run(0.2);
  EXPECT_TRUE(g.tutorial->OpenPanelStack.empty());
  EXPECT_FALSE(g.tutorial->UI_Tutorials01->activeSelf());

  // The first wrong guess: its row is scored here, and the hints are explained.
  g.Guess("پرنده");
  g.Run(board::WordElement::kRevealSeconds + kDt);  // the row turns over cell by cell
  // Against پنجره: پ and ه are in place (2), ر and ن belong at positions 3 and 1 (1 each), and د
  // is not in the answer (0).
  EXPECT_EQ(g.Looks(0), (std::vector<int>{2, 1, 1, 0, 2}));
  EXPECT_EQ(g.tutorial->statusWord, (std::vector<int>{2, 1, 1, 0, 2}));
  EXPECT_EQ(g.tutorial->Rows, 1);
  EXPECT_EQ(g.Top(), g.tutorial->UI_Tutorials02);
  // The panel stays on the stack until its closing second has passed, hence the run after this
  // call.
  g.tutorial->BackBtn();
  g.Run(1.1);
  g.Guess("باران");
  // The second wrong guess has no explanation of its own, so the stack stays as empty as the back
  // button left it.
  EXPECT_TRUE(g.tutorial->OpenPanelStack.empty());
  // The third wrong guess explains the clock.
  g.Guess("ستاره");
  EXPECT_EQ(g.Top(), g.tutorial->UI_Tutorials03);
  EXPECT_EQ(g.events,
            (Events{designEvent::Start, designEvent::Tutorials01, designEvent::Tutorials02, designEvent::Tutorials03}));
  EXPECT_FALSE(g.Passed());

  // The clock's explanation is still open at this point; the win has to close it as well as put
  // its own panel on top.
  g.Guess(kAnswer);
  g.Run(board::WordElement::kRevealSeconds + kDt);
  EXPECT_EQ(g.Looks(3), (std::vector<int>{2, 2, 2, 2, 2}));
  // Rows goes up only with a wrong guess: three misses make it 3, and the right answer, shown in
  // row 3, leaves it there.
  EXPECT_EQ(g.tutorial->Rows, 3);
  GameObject* win = g.tutorial->UI_ResultWinSingleplayer;
  EXPECT_EQ(g.Top(), win);
  EXPECT_TRUE(win->activeSelf());
  EXPECT_FALSE(g.tutorial->UI_Tutorials03->activeSelf());
  EXPECT_EQ(g.Answer(win), kAnswer);
  EXPECT_TRUE(g.Passed());
  EXPECT_EQ(g.events, (Events{designEvent::Start, designEvent::Tutorials01, designEvent::Tutorials02,
                              designEvent::Tutorials03, designEvent::End}));

  // Nothing scores once the tutorial has ended.
  g.Type("باران");
  // Called on the controller directly, so its own check has to turn the guess away, whatever the
  // submit button shows.
  g.tutorial->Submit();
  EXPECT_EQ(g.tutorial->Rows, 3);
  EXPECT_EQ(g.Top(), win);
}

TEST(Tutorial, TheTenthWrongGuessLosesAndTheClockLaterAddsOnlyItsEvent) {
  Rig g;
  // At one frame a guess, all ten take 10/64 s, about 0.16 s, so the result is up before the first
  // explanation is due.
  for (int i = 0; i < 9; ++i) g.Guess("باران");
  EXPECT_FALSE(g.tutorial->UI_ResultLoseSingleplayer->activeSelf());
  EXPECT_FALSE(g.Passed());
  g.Guess("باران");
  GameObject* lose = g.tutorial->UI_ResultLoseSingleplayer;
  ASSERT_TRUE(lose->activeSelf());
  EXPECT_EQ(g.Answer(lose), kAnswer);
  EXPECT_TRUE(g.Passed());
  EXPECT_EQ(std::count(g.events.begin(), g.events.end(), designEvent::End), 1);

  // Within the first second: the first explanation does not open over the result.
  g.Run(300);
  EXPECT_FALSE(g.tutorial->UI_Tutorials01->activeSelf());
  // One End came with the tenth guess and the other from the clock, which runs on after a loss.
  // The result panel must still be on the stack only once.
  EXPECT_EQ(std::count(g.events.begin(), g.events.end(), designEvent::End), 2);
  EXPECT_EQ(std::count(g.tutorial->OpenPanelStack.begin(), g.tutorial->OpenPanelStack.end(), lose), 1);
  EXPECT_EQ(g.Top(), lose);
}

TEST(Tutorial, TheClockEndsAnOpenTutorialOnceAndLeavesAWinAlone) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "won before" : "still playing");
    Rig g;
    if (won) g.Guess(kAnswer);
    // 299 s and then 301 s lie on either side of the clock's 300 s.
    g.Run(299);
    EXPECT_EQ(g.tutorial->UI_ResultLoseSingleplayer->activeSelf(), false);
    g.Run(2);
    EXPECT_EQ(g.tutorial->UI_ResultLoseSingleplayer->activeSelf(), !won);
    // In the unfinished game the first explanation opened after a second and nobody closed it, so
    // the result has to land above it.
    EXPECT_EQ(g.Top(), won ? g.tutorial->UI_ResultWinSingleplayer : g.tutorial->UI_ResultLoseSingleplayer);
    // A win sends End itself and the clock then adds none, unlike after a loss, where the clock
    // sends a second one.
    EXPECT_EQ(std::count(g.events.begin(), g.events.end(), designEvent::End), 1);
    EXPECT_TRUE(g.Passed());
    // Past the clock's end submits stop.
    g.Type("باران");
    g.board->submit();
    // Zero in both passes: the winning first guess did not count as a row, and the late submit is
    // ignored.
    EXPECT_EQ(g.tutorial->Rows, 0);
  }
}

TEST(Tutorial, TheAnswerIsDrawnFromAllButTheLastWord) {
  struct Case {
    std::vector<std::string> words;
    int draw;
    const char* expected;
  };
  // A draw that points at the last word gives the one before it: with three words, draws 1 and 2
  // both yield index 1, ستاره. A list of one word is the exception, as its only word has to serve.
  const Case cases[] = {
      {{"باران"}, 0, "باران"},
      {{"باران", "ستاره"}, 0, "باران"},
      {{"باران", "ستاره"}, 1, "باران"},
      {{"باران", "ستاره", "مدرسه"}, 1, "ستاره"},
      {{"باران", "ستاره", "مدرسه"}, 2, "ستاره"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.words.size() << " words, draw " << c.draw);
    Rig g(c.words, c.draw);
    EXPECT_EQ(g.tutorial->ActiveWord(), c.expected);
    EXPECT_EQ(g.tutorial->ActiveWordText->text->text, c.expected);
    // The label holds the answer but stays inactive, so the player does not see it.
    EXPECT_FALSE(g.tutorial->ActiveWordText->activeSelf());
  }
  // Without words there is no answer, and nothing is scored.
  Rig none(std::vector<std::string>{});
  EXPECT_TRUE(none.tutorial->ActiveWord().empty());
  // Five typed letters still bring up the submit button, so the guess does reach the controller
  // and goes uncounted there.
  none.Guess("باران");
  EXPECT_EQ(none.tutorial->Rows, 0);
}

// A hint button opens the free hint's confirmation for that hint; "no" gives nothing,
// "yes" gives the hint and closes the panel; from it the player can see what a match shows
// without the gold, and come back.
TEST(Tutorial, HintsAreConfirmedOnTheirFreePanelAndThenApplied) {
  Rig g;
  TotorialsHandler& t = *g.tutorial;
  g.Run(1.1);  // the first explanation, closed
  t.BackBtn();
  g.Run(1.1);
  GameObject* box = t.UI_Panel_ability->Child("Box");
  g.Type("با");
  g.Tap(g.keyboard->Button_Ability_CorrectWords);
  ASSERT_EQ(g.Top(), t.UI_Panel_ability);
  EXPECT_TRUE(t.UI_Panel_ability->activeSelf());
  EXPECT_TRUE(t.UI_Panel_ability->animator->GetBool("Open"));
  EXPECT_TRUE(box->Child("CorrectWords")->activeSelf());
  EXPECT_FALSE(box->Child("WrongWords")->activeSelf() || box->Child("IncludedWords")->activeSelf());
  EXPECT_EQ(box->Child("RtlTextPriceNumber_Need")->text->text, "رایگان");
  EXPECT_EQ(g.board->Words, "با") << "nothing given before the player says yes";

  g.Tap(box->Child("Button_NoCoin"));
  ASSERT_EQ(g.Top(), t.UI_Panel_abilityNoCoin);
  EXPECT_FALSE(t.UI_Panel_ability->activeSelf());
  EXPECT_TRUE(t.UI_Panel_abilityNoCoin->Child("Box/CorrectWords")->activeSelf()) << "the same hint";
  g.Tap(t.UI_Panel_abilityNoCoin->Child("Box/Button_Back"));
  g.Run(1.1);
  ASSERT_EQ(g.Top(), t.UI_Panel_ability);
  EXPECT_TRUE(t.UI_Panel_ability->activeSelf());

  g.Tap(box->Child("Button_Cancel"));
  g.Run(1.1);
  EXPECT_TRUE(t.OpenPanelStack.empty());
  EXPECT_TRUE(g.keyboard->Button_Ability_CorrectWords->activeSelf()) << "cancelled: the hint is still there";
  EXPECT_TRUE(t.clues.GreenWord.empty());

  // Correct letter: position drawn 2 (d = 25) is ج, in every row; the button is spent.
  g.h.random().Push(25);
  g.UseHint(g.keyboard->Button_Ability_CorrectWords);
  EXPECT_TRUE(g.board->Words.empty());
  for (GameObject* row : g.board->WordList) {
    GameObject* hint = row->GetComponent<board::WordElement>()->WordFrames[2]->RtlText_WordCurrectHint;
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_EQ(hint->text->text, "ج");
  }
  EXPECT_EQ(t.clues.GreenWord, (std::vector<int>{2}));
  EXPECT_FALSE(g.keyboard->Button_Ability_CorrectWords->activeSelf());
  EXPECT_TRUE(g.keyboard->Image_Notactive_CorrectWords->activeSelf());
  EXPECT_TRUE(t.OpenPanelStack.empty());

  // Present letters: positions 0 (d = 0) and 4 (d = 49): پ and ه turn included.
  g.h.random().Push(0);
  g.h.random().Push(49);
  g.Tap(g.keyboard->Button_Ability_IncludedWords);
  EXPECT_TRUE(box->Child("IncludedWords")->activeSelf());
  g.Tap(box->Child("Button_Ok"));
  int included = 0;
  for (board::KeyboardKey* key : g.board->AllKeys())
    if (key->status == 1) {
      ++included;
      EXPECT_TRUE(key->KeyWOrd == "پ" || key->KeyWOrd == "ه") << key->KeyWOrd;
    }
  EXPECT_EQ(included, 2);
  EXPECT_TRUE(g.Looks(0) == std::vector<int>(5, -1));
  g.Run(1.1);

  // Wrong letters: row 0, keys 0, 1 and 2 (ض, ص, ث), marked wrong.
  for (int v : {0, 0, 0, 1, 0, 2}) g.h.random().Push(v);
  g.UseHint(g.keyboard->Button_Ability_WrongWords);
  ASSERT_EQ(t.clues.RedWord, (std::vector<std::string>{"ض", "ص", "ث"}));
  for (board::KeyboardKey* key : g.board->AllKeys()) {
    const bool marked = std::count(t.clues.RedWord.begin(), t.clues.RedWord.end(), key->KeyWOrd) > 0;
    EXPECT_EQ(key->Button_Wrong->activeSelf(), marked) << key->KeyWOrd;
  }
  EXPECT_FALSE(g.keyboard->Button_Ability_WrongWords->activeSelf());
  EXPECT_TRUE(t.OpenPanelStack.empty());
}

TEST(Tutorial, AHintWithNothingLeftToShowSaysSoAndStaysUsable) {
  struct Case {
    const char* label;
    void (*know)(Clues&, const board::GameHandler&);
    GameObject* board::UI_Keyboard::*button;
  };
  const Case cases[] = {
      {"correct letter, every place known",
       [](Clues& c, const board::GameHandler&) {
         c.GreenWord = {4, 2, 0, 1, 3};
       },
       &board::UI_Keyboard::Button_Ability_CorrectWords},
      {"wrong letters, every other key known",
       [](Clues& c, const board::GameHandler& b) {
         const Letters answer = SplitLetters(kAnswer);
         for (board::KeyboardKey* key : b.AllKeys())
           if (std::count(answer.begin(), answer.end(), key->KeyWOrd) == 0) c.RedWord.push_back(key->KeyWOrd);
       },
       &board::UI_Keyboard::Button_Ability_WrongWords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig g;
    c.know(g.tutorial->clues, *g.board);
    const Clues before = g.tutorial->clues;
    GameObject* button = g.keyboard->*c.button;
    g.UseHint(button);
    EXPECT_TRUE(g.tutorial->UI_HintNotice->activeSelf());
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(g.tutorial->clues.GreenWord, before.GreenWord);
    EXPECT_EQ(g.tutorial->clues.RedWord, before.RedWord);
    for (board::KeyboardKey* key : g.board->AllKeys()) EXPECT_TRUE(key->Button_General->activeSelf());
    g.Run(2.0);  // with the panel's second, past the notice's three
    EXPECT_FALSE(g.tutorial->UI_HintNotice->activeSelf());
  }
}

TEST(Tutorial, TheInactiveSubmitSaysAGuessNeedsFiveLetters) {
  Rig g;
  g.Type("باران");
  g.h.Frame(kDt);
  EXPECT_FALSE(g.keyboard->Button_Submitte_NotActive->activeSelf());
  // Five letters had hidden the inactive button; removing one leaves four, and the next frame
  // brings it back.
  g.keyboard->Remove();
  g.h.Frame(kDt);
  g.Tap(g.keyboard->Button_Submitte_NotActive);
  EXPECT_TRUE(g.tutorial->UI_WrongWord->activeSelf());
  EXPECT_EQ(g.tutorial->Rows, 0);
  g.Run(2);
  g.Tap(g.keyboard->Button_Submitte_NotActive);  // does not extend the first
  g.Run(3.1);
  EXPECT_FALSE(g.tutorial->UI_WrongWord->activeSelf());
}

TEST(Tutorial, TheBackKeyClosesAnExplanationButNotAResult) {
  Rig g;
  g.Run(1.1);
  ASSERT_EQ(g.Top(), g.tutorial->UI_Tutorials01);
  // The back key closes the panel as its button does, so the pop again comes a second later.
  g.h.input().PressBack();
  g.Run(1.1);
  EXPECT_TRUE(g.tutorial->OpenPanelStack.empty());
  g.h.input().PressBack();  // nothing open: nothing happens
  g.Run(1.1);
  g.Guess(kAnswer);
  g.h.input().PressBack();
  // Waits as long as an explanation takes to close, so a close wrongly begun on the result would
  // show.
  g.Run(1.1);
  EXPECT_EQ(g.Top(), g.tutorial->UI_ResultWinSingleplayer);
  EXPECT_TRUE(g.tutorial->UI_ResultWinSingleplayer->activeSelf());
}

TEST(Tutorial, TheResultLeadsToTheBootOrToANewTutorial) {
  {
    Rig g;
    g.Run(1.1);
    g.Guess(kAnswer);
    GameObject* play = g.tutorial->UI_ResultWinSingleplayer->Child("Box/Button_Play");
    g.Tap(play);
    g.Tap(play);  // a double tap starts one change
    EXPECT_TRUE(g.tutorial->UI_SceneChange->activeSelf());
    EXPECT_TRUE(g.tutorial->ExitAnim->activeSelf());
    g.Run(0.9);
    EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Tutorial);
    g.Run(0.3);
    EXPECT_EQ(g.h.engine().ActiveSceneName(), names::scene::Loading);
    // The boot now goes on to the game: a game manager is made.
    g.Run(0.1);
    EXPECT_NE(g.h.engine().Find(names::object::Gamemanager), nullptr);
  }
  {
    // Three words make index 1 drawable, since the last one is left out. The rig's own draw of 0
    // gives پنجره, so باران is a wrong guess in the first game and the answer of the second.
    Rig g({kAnswer, "باران", "ستاره"});
    for (int i = 0; i < 10; ++i) g.Guess("باران");
    g.h.random().Push(1);
    g.Tap(g.tutorial->UI_ResultLoseSingleplayer->Child("Box/Button_Again"));
    g.Run(1.2);
    // The scene was built anew, so the old controller pointer must not be used any more.
    g.tutorial = g.h.engine().FindComponent<TotorialsHandler>(names::object::Canvas_Tutorial);
    ASSERT_NE(g.tutorial, nullptr);
    EXPECT_EQ(g.tutorial->ActiveWord(), "باران");
    EXPECT_EQ(g.tutorial->Rows, 0);
    EXPECT_TRUE(g.tutorial->OpenPanelStack.empty());
    // One Start for each load of the tutorial.
    EXPECT_EQ(std::count(g.events.begin(), g.events.end(), designEvent::Start), 2);
  }
}

}  // namespace
}  // namespace wr::tutorial
