// Whole matches played by the real wordrace program, headless, through automation
// scripts against the development server over TLS on loopback, whose only answer is
// "ستاره": guesses typed on the on-screen keys and on the physical keyboard, a wrong
// word, one hint of each kind, a single-player win and loss, and league matches against
// a bot whose first row comes six seconds into the match (a top-league bot finds the
// word there).

#include <map>
#include <regex>
#include <sstream>

#include "app/ClientRig.h"
#include "platform/InvariantDate.h"
#include "platform/Layout.h"
#include "scenes/BoardBuilder.h"

namespace wr::app {
namespace {

const char kAnswer[] = "ستاره";
const char kSingle[] = "Canvas_Singleplayer/SafeArea";
const char kOnline[] = "Canvas_Multiplayer/SafeArea";

struct KnownAnswer {
  static std::vector<std::string> Args() {
    static testing::TempDir dir("wr-answers");
    std::ofstream(dir.path() / "answers.txt") << kAnswer << "\n";
    return {"--answers", (dir.path() / "answers.txt").string(), "--bot-wait", "1", "--bot-row-seconds", "6", "--seed",
            "7"};
  }
};

std::vector<std::string> Letters(const std::string& word) {
  std::vector<std::string> out;
  for (unsigned char c : word) {
    if ((c & 0xC0) != 0x80) out.emplace_back();
    out.back() += static_cast<char>(c);
  }
  return out;
}

// Taps on the on-screen keys, then on the submit button once it shows.
std::string TapWord(const std::string& safe, const std::string& word) {
  const std::string keyboard = safe + "/GameHandler/UI_Keyboard";
  std::string script;
  for (const std::string& letter : Letters(word))
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < 12 && scenes::kKeyboardRows[r][i]; ++i)
        if (letter == scenes::kKeyboardRows[r][i])
          script += "tap " + keyboard + "/KeyRow" + std::to_string(r) + "/Key" + std::to_string(i) + "\n";
  return script + "wait-tappable " + keyboard + "/Button_Submitte 2\ntap " + keyboard + "/Button_Submitte\n";
}

// Until the guess just sent has its scored row (or its answer).
std::string ScoredIn(const std::string& safe) { return "wait-inactive " + safe + "/UI_Loading 10\n"; }

class MatchTest : public ClientRig<KnownAnswer> {
protected:
  static std::string EnterSingle() {
    return Boot() + "tap " + kMenu + "/MainPanel/Button_Singleplayer\nwait-scene Singleplayer 20\n" +
           "wait-inactive Canvas_Singleplayer/UI_SceneChange 5\n";
  }
  // Swipes the league selector to the league's card (at 0, 0.5 and 1 of its scroll), then taps it.
  static std::string EnterLeague(int league) {
    const char* at[] = {"0", "0.5", "1"};
    return Boot() + "scroll " + kMenu + "/MainPanel/Leagues " + at[league] + " 1\ntap " + kMenu +
           "/MainPanel/Leagues/Content/Button_League" + std::to_string(league) +
           "\nwait-scene Multiplayer 30\nwait-inactive Canvas_Multiplayer/UI_SceneChange 5\n";
  }
  // Asks for a hint, confirms it and waits until its answer spends the button.
  static std::string Hint(const std::string& kind) {
    const std::string keyboard = std::string(kSingle) + "/GameHandler/UI_Keyboard";
    const std::string panel = std::string(kSingle) + "/UI_Panel_ability";
    return "tap " + keyboard + "/Button_Ability_" + kind + "\nwait-tappable " + panel + "/Box/Button_Ok 3\ntap " +
           panel + "/Box/Button_Ok\nwait-active " + keyboard + "/Image_Notactive_" + kind + " 10\nwait-inactive " +
           panel + " 3\n";
  }
};

TEST_F(MatchTest, ASinglePlayerWinTypedOnBothKeyboardsWithAWrongWordAndEveryHint) {
  const std::string row0 = std::string(kSingle) + "/GameHandler/wordlist/Content/Row0";
  std::string script = EnterSingle();
  script +=
      TapWord(kSingle, "ببببب") + "wait-active " + kSingle + "/UI_WrongWord 10\ntext " + row0 + "/Cell0/character\n";
  script += Hint("WrongWords") + Hint("IncludedWords") + Hint("CorrectWords") + "sleep 0.5\ntext " + kSingle +
            "/UI_Header_Singleplayer/Coins/Coin\n";
  for (int c = 0; c < 5; ++c) script += "text " + row0 + "/Cell" + std::to_string(c) + "/RtlText_WordCurrectHint\n";
  script += TapWord(kSingle, "پرنده") + ScoredIn(kSingle);
  script += KeyWord(kAnswer) + "wait-active " + kSingle + "/UI_ResultWin 10\n" + "text " + kSingle +
            "/UI_ResultWin/Box/Answer/AnswerWord\nquit\n";
  Run run = RunClient("single-win", script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("panel: UI_WrongWord"), std::string::npos) << run.output;
  EXPECT_EQ(run.values.at(row0 + "/Cell0/character"), "") << "the wrong word left the row empty";
  // The correct-letter hint shows one letter of the answer at its place, in the row in play.
  int hinted = 0;
  for (int c = 0; c < 5; ++c) {
    const std::string shown = run.values.at(row0 + "/Cell" + std::to_string(c) + "/RtlText_WordCurrectHint");
    if (shown.empty()) continue;
    ++hinted;
    EXPECT_EQ(shown, Letters(kAnswer)[static_cast<std::size_t>(c)]) << "cell " << c;
  }
  EXPECT_EQ(hinted, 1);
  EXPECT_EQ(run.values.at(std::string(kSingle) + "/UI_ResultWin/Box/Answer/AnswerWord"), kAnswer);
  // 500 to start, less the three hints of single-player (5, 10, 20).
  EXPECT_NE(run.output.find("ok text " + std::string(kSingle) + "/UI_Header_Singleplayer/Coins/Coin = 465\n"),
            std::string::npos)
      << run.output;
}

// Where the driver says each object lies: "ok rect PATH = x y w h", in output order.
std::vector<std::pair<std::string, platform::RectF>> Rects(const std::string& output) {
  static const std::regex line(R"(^ok rect (\S+) = (\S+) (\S+) (\S+) (\S+)$)");
  std::vector<std::pair<std::string, platform::RectF>> rects;
  std::istringstream lines(output);
  for (std::string l; std::getline(lines, l);) {
    std::smatch m;
    if (std::regex_match(l, m, line))
      rects.push_back({m[1], {std::stof(m[2]), std::stof(m[3]), std::stof(m[4]), std::stof(m[5])}});
  }
  return rects;
}

TEST_F(MatchTest, TenRowsWithoutTheWordEndInTheLossThatShowsItEveryRowInViewThroughout) {
  const std::string board = std::string(kSingle) + "/GameHandler";
  const std::string header = std::string(kSingle) + "/UI_Header_Singleplayer";
  // After each scored row: the header, the keyboard and all ten rows, where they lie.
  std::string where = "rect " + header + "\nrect " + board + "/UI_Keyboard\n";
  for (int r = 0; r < 10; ++r) where += "rect " + board + "/wordlist/Content/Row" + std::to_string(r) + "\n";
  std::string script = EnterSingle();
  for (const char* word : {"پرنده", "مدرسه", "آسمان", "پاییز", "باران", "شیرین", "شکلات", "انگور", "گیلاس", "نارنج"})
    script += KeyWord(word) + ScoredIn(kSingle) + "sleep 0.3\n" + where;
  const std::string lastRow = board + "/wordlist/Content/Row9/Cell0/character";
  script += "wait-active " + std::string(kSingle) + "/UI_ResultLose 10\ntext " + kSingle +
            "/UI_ResultLose/Box/Answer/AnswerWord\ntext " + lastRow + "\nquit\n";
  Run run = RunClient("single-loss", script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.values.at(std::string(kSingle) + "/UI_ResultLose/Box/Answer/AnswerWord"), kAnswer);
  EXPECT_EQ(run.values.at(lastRow), "ن") << "the tenth row holds the tenth guess";
  const auto rects = Rects(run.output);
  ASSERT_EQ(rects.size(), 10u * 12u) << run.output;
  for (std::size_t guess = 0; guess < 10; ++guess) {
    const platform::RectF top = rects[guess * 12].second, keys = rects[guess * 12 + 1].second;
    for (std::size_t r = 0; r < 10; ++r) {
      const auto& [path, row] = rects[guess * 12 + 2 + r];
      SCOPED_TRACE("after guess " + std::to_string(guess + 1) + ": " + path);
      EXPECT_GE(row.y, top.bottom()) << "under the header";
      EXPECT_LE(row.bottom(), keys.y) << "under the keyboard";
      EXPECT_GE(row.h, 40) << "whole, and big enough to read";
      EXPECT_GE(row.x, 0);
      EXPECT_LE(row.right(), platform::kCanvasWidth);
    }
  }
}

TEST_F(MatchTest, LeavingASinglePlayerMatchAsksWithTheTryItCosts) {
  const std::string exit = std::string(kSingle) + "/UI_PanelExitMatch";
  // One try left, the last match an hour ago: no refill at the menu's opening.
  const std::string hourAgo = platform::FormatInvariant(std::chrono::system_clock::now() - std::chrono::hours(1));
  std::string script = "set-pref SinglePlayTry int 1\nset-pref LastEnterSinglePlayTime text " + hourAgo + "\n" +
                       EnterSingle() + "pref SinglePlayTry\nback\nwait-active " + exit + " 3\nsleep 0.4\ntext " + exit +
                       "/Box/RtlText_Message\ntap " + exit +
                       "/Box/Button_Leave\nwait-scene MainMenu 10\nwait-inactive Canvas_MainMenu/UI_SceneChange 10\n" +
                       "text " + kMenu + "/MainPanel/RtlText_TriesSpent\nquit\n";
  Run run = RunClient("single-leave", script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.values.at("SinglePlayTry"), "0") << "the match took the last try as it began";
  const std::string& question = run.values.at(exit + "/Box/RtlText_Message");
  EXPECT_NE(question.find("با خروج آن فرصت از دست می‌رود"), std::string::npos) << question;
  // A day from this match's start: 24 hours, or a minute less.
  EXPECT_TRUE(
      question.find("فرصت دیگری نداری؛ 24 ساعت دیگر دوباره پر می‌شود") !=
          std::string::npos ||
      question.find(
          "فرصت دیگری نداری؛ 23 ساعت و 59 دقیقه دیگر دوباره پر می‌شود") !=
          std::string::npos)
      << question;
  // Back in the menu, the tries line tells when they come back.
  const std::string& spent = run.values.at(std::string(kMenu) + "/MainPanel/RtlText_TriesSpent");
  EXPECT_NE(spent.find("دوباره پر می‌شود"), std::string::npos) << run.output;
}

TEST_F(MatchTest, ALeagueWinAgainstTheBotAndTheMenuHeaderAfterIt) {
  const std::string win = std::string(kOnline) + "/UI_ResultWin/Box";
  const std::string header = std::string(kMenu) + "/UI_Header";
  std::string script = EnterLeague(0) + KeyWord(kAnswer);
  // Found first; the bot's first row (six seconds in) misses, and the match is won.
  script += "wait-active " + std::string(kOnline) + "/UI_ResultFindWord 10\nwait-active " + kOnline +
            "/UI_ResultWin 20\nsleep 1.5\n";
  script += "text " + win + "/Prize/RtlText_CoinNumber\ntext " + win + "/RtlText_LevelNumberNow\nvalue " + win +
            "/slider\ntap " + win + "/Button_Share\nclipboard\n";
  script += "tap " + win +
            "/Button_MainMenu\nwait-scene MainMenu 10\nwait-inactive Canvas_MainMenu/UI_SceneChange 10\n" +
            "sleep 2\ntext " + header + "/Coins/TextCoinNumber\ntext " + header + "/Level\n";
  // The player's own stats: the experience the win brought.
  script += "tap " + std::string(kMenu) + "/MainPanel/MenuBar/Button_Stats\nwait-active " + kMenu +
            "/UI_PlayerStats 5\nsleep 0.5\nvalue " + kMenu + "/UI_PlayerStats/LevelCard/slider\nquit\n";
  Run run = RunClient("league-win", script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.values.at(win + "/Prize/RtlText_CoinNumber"), "20");
  EXPECT_GT(std::stod(run.values.at(win + "/slider")), 0) << "experience went onto the bar";
  EXPECT_NE(run.values.at(win + "/RtlText_LevelNumberNow"), "");
  // Sharing copies the squares, never the word.
  const std::string& shared = run.values.at("clipboard");
  EXPECT_NE(shared.find("🟩🟩🟩🟩🟩"), std::string::npos) << shared;
  EXPECT_EQ(shared.find(kAnswer), std::string::npos) << shared;
  // The menu header after the match: 500, less the fee of 10, plus the prize of 20.
  EXPECT_EQ(run.values.at(header + "/Coins/TextCoinNumber"), "510") << run.output;
  EXPECT_NE(run.values.at(header + "/Level"), "");
  EXPECT_GT(std::stod(run.values.at(std::string(kMenu) + "/UI_PlayerStats/LevelCard/slider")), 0)
      << "a new player's experience, none before the win";
  // The ad and push stand-ins and the match link keep their chatter to the log file.
  std::ifstream logFile(run.data / "wordrace.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), {});
  for (const char* chatter : {"Connection open!", "Initialized Successfully", "Adivery: configured"}) {
    EXPECT_EQ((run.output + run.errors).find(chatter), std::string::npos) << chatter << " on the terminal\n"
                                                                          << run.errors;
    EXPECT_NE(log.find(chatter), std::string::npos) << chatter << " in wordrace.log";
  }
}

TEST_F(MatchTest, BeatenWithTimeLeftThePlayerPlaysOnAndFindsTheWord) {
  const std::string extended = std::string(kOnline) + "/UI_Header_MultiplayerExtended";
  // A first row that misses; the bot's first row, six seconds in, finds the word.
  std::string script = EnterLeague(2) + KeyWord("پرنده") + ScoredIn(kOnline);
  script += "wait-active " + std::string(kOnline) + "/UI_ResultLose2 20\ntext " + kOnline +
            "/UI_ResultLose2/Box/Answer/AnswerWord\nwait-tappable " + kOnline +
            "/UI_ResultLose2/Box/Button_PlayOn 3\n" + "tap " + kOnline + "/UI_ResultLose2/Box/Button_PlayOn\n" +
            "wait-inactive " + kOnline + "/UI_ResultLose2 3\n";
  // The extended header fetches the match: the bot's row comes with it.
  script += "tap " + std::string(kOnline) + "/UI_Header_Multiplayer/Button_Extended\nwait-active " + extended +
            "/Box/RivalList/IndicatorElement0 5\nwait-tappable " + extended + "/Box/Button_Back 3\ntap " + extended +
            "/Box/Button_Back\nwait-inactive " + extended + " 3\n";
  script += KeyWord(kAnswer) + "wait-active " + std::string(kOnline) + "/UI_ResultLoseFindWord 10\ntext " + kOnline +
            "/UI_ResultLoseFindWord/Box/Answer/AnswerWord\nquit\n";
  Run run = RunClient("league-play-on", script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.values.at(std::string(kOnline) + "/UI_ResultLose2/Box/Answer/AnswerWord"), "؟ ؟ ؟ ؟ ؟")
      << "the play-on panel keeps the word hidden";
  EXPECT_EQ(run.values.at(std::string(kOnline) + "/UI_ResultLoseFindWord/Box/Answer/AnswerWord"), kAnswer);
}

TEST_F(MatchTest, BothFindingTheWordInTheFirstRowIsADraw) {
  std::string script = EnterLeague(2) + KeyWord(kAnswer);
  script += "wait-active " + std::string(kOnline) + "/UI_ResultFindWord 5\nwait-active " + kOnline +
            "/UI_ResultDraw 20\ntext " + kOnline + "/UI_ResultDraw/Box/Answer/AnswerWord\nquit\n";
  Run run = RunClient("league-draw", script);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.values.at(std::string(kOnline) + "/UI_ResultDraw/Box/Answer/AnswerWord"), kAnswer);
}

}  // namespace
}  // namespace wr::app
