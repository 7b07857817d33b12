// The real wordrace program, headless, on a first start against the development server:
// it enters the tutorial, whose drawn word the test reads from the scene and plays on the
// on-screen keyboard or on the physical one (after one wrong guess), wins, and lands in
// the main menu with "TotPas" stored. The commands go in through standard input, one at
// a time, each answered before the next.

#include "app/ClientRig.h"

#include <sstream>

#include "scenes/BoardBuilder.h"
#include "tutorial/LocalScore.h"

namespace wr::app {
namespace {

struct NoFlags {
  static std::vector<std::string> Args() { return {}; }
};

const char kTutorial[] = "Canvas_Tutorial/SafeArea";
const char kKeyboard[] = "Canvas_Tutorial/SafeArea/GameHandler/UI_Keyboard";

class TutorialTest : public ClientRig<NoFlags> {
protected:
  // Starts the client with its commands on standard input.
  void Start(const std::string& name) {
    home_ = dir_->path() / name;
    fs::create_directories(home_);
    std::ofstream(home_ / "config.json") << "{}";
    ASSERT_TRUE(client_.Start(
        {WR_CLIENT_BIN, "--headless", "--config", (home_ / "config.json").string(), "--data", (home_ / "data").string(),
         "--server", server_->baseAddress(), "--host", server_->host(), "--ca", server_->caFile(), "--script", "-"},
        (home_ / "stderr.txt").string(), true));
  }

  // Sends one command and returns the text of its "ok" line.
  std::string Run(const std::string& command) {
    EXPECT_TRUE(client_.WriteLine(command)) << command;
    while (auto line = client_.ReadLine(40s)) {
      if (line->rfind("error ", 0) == 0) {
        ADD_FAILURE() << command << ": " << *line << "\n" << client_.output();
        return {};
      }
      if (line->rfind("ok ", 0) == 0) return line->substr(3);
    }
    ADD_FAILURE() << command << ": no answer\n" << client_.output();
    return {};
  }

  // The value of a "text PATH = VALUE" or "pref KEY = VALUE" answer.
  std::string Value(const std::string& command) {
    const std::string answer = Run(command);
    const std::size_t eq = answer.find(" = ");
    return eq == std::string::npos ? std::string{} : answer.substr(eq + 3);
  }

  // Taps the word's keys and submits it.
  void Guess(const std::string& word) {
    for (const std::string& letter : tutorial::SplitLetters(word)) {
      std::string path;
      for (int r = 0; r < 3 && path.empty(); ++r)
        for (int i = 0; i < 12 && scenes::kKeyboardRows[r][i]; ++i)
          if (letter == scenes::kKeyboardRows[r][i])
            path = std::string(kKeyboard) + "/KeyRow" + std::to_string(r) + "/Key" + std::to_string(i);
      ASSERT_FALSE(path.empty()) << letter;
      Run("tap " + path);
    }
    Run(std::string("wait-tappable ") + kKeyboard + "/Button_Submitte 5");
    Run(std::string("tap ") + kKeyboard + "/Button_Submitte");
  }

  void CloseExplanation(const std::string& panel) {
    const std::string path = std::string(kTutorial) + "/UI_Tutorials/" + panel;
    Run("wait-tappable " + path + "/Box/Button_Ok 10");
    Run("tap " + path + "/Box/Button_Ok");
    Run("wait-inactive " + path + " 5");
  }

  // Sends each line of a script, one command at a time.
  void RunAll(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) Run(line);
  }

  fs::path home_;
  testing::ChildProcess client_;
};

TEST_F(TutorialTest, AFirstStartPlaysTheTutorialToItsEndAndLandsInTheMainMenu) {
  Start("first-start");
  Run("wait-scene Tutorial 30");
  EXPECT_EQ(Value("pref TotPas"), "(absent)");
  const std::string answer = Value("text Canvas_Tutorial/ActiveWord");
  ASSERT_EQ(tutorial::SplitLetters(answer).size(), 5u) << answer;
  CloseExplanation("UI_Tutorials01");

  Guess(answer == "باران" ? "ستاره" : "باران");
  CloseExplanation("UI_Tutorials02");
  EXPECT_EQ(Value("pref TotPas"), "(absent)");
  Guess(answer);
  const std::string win = std::string(kTutorial) + "/UI_ResultWinSingleplayer";
  Run("wait-active " + win + " 5");
  EXPECT_EQ(Value("text " + win + "/Box/Answer/AnswerWord"), answer);
  EXPECT_EQ(Value("pref TotPas"), "1");

  Run("wait-tappable " + win + "/Box/Button_Play 5");
  Run("tap " + win + "/Box/Button_Play");
  Run("wait-scene Loading 10");
  Run("wait-scene MainMenu 30");
  EXPECT_EQ(Value("pref TotPas"), "1");
  Run("quit");
  client_.CloseInput();
  EXPECT_EQ(client_.Wait(30s), 0) << client_.output();
  const std::string& out = client_.output();
  ASSERT_NE(out.find("scene: MainMenu\n"), std::string::npos) << out;
  EXPECT_LT(out.find("scene: Tutorial\n"), out.find("scene: MainMenu\n")) << out;
  EXPECT_NE(out.find("panel: UI_ResultWinSingleplayer\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("panel: UI_Panel_"), std::string::npos) << "an error panel opened\n" << out;
}

TEST_F(TutorialTest, TheTutorialTypedOnThePhysicalKeyboard) {
  Start("physical-keys");
  Run("wait-scene Tutorial 30");
  const std::string answer = Value("text Canvas_Tutorial/ActiveWord");
  const std::string wrong = answer == "باران" ? "ستاره" : "باران";
  const std::string row0 = std::string(kTutorial) + "/GameHandler/wordlist/Content/Row0";
  // Under the first explanation the keys type nothing, as taps could not.
  Run(std::string("wait-active ") + kTutorial + "/UI_Tutorials/UI_Tutorials01 10");
  RunAll(KeyLetters(wrong));
  EXPECT_EQ(Value("text " + row0 + "/Cell0/character"), "");
  CloseExplanation("UI_Tutorials01");

  // Four letters and Enter: the notice that a guess needs five; then the fifth, Enter,
  // and the scored row brings the second explanation.
  const std::vector<std::string> letters = tutorial::SplitLetters(wrong);
  RunAll(KeyLetters(letters[0] + letters[1] + letters[2] + letters[3]) + "key Return");
  Run(std::string("wait-active ") + kTutorial + "/UI_WrongWord 3");
  EXPECT_EQ(Value("text " + row0 + "/Cell3/character"), letters[3]);
  RunAll(KeyWord(letters[4]));
  CloseExplanation("UI_Tutorials02");
  EXPECT_EQ(Value("text " + row0 + "/Cell4/character"), letters[4]);

  // Backspace takes a letter back; the answer on the keys wins.
  RunAll(KeyLetters(letters[0]) + "key Backspace\n" + KeyWord(answer));
  const std::string win = std::string(kTutorial) + "/UI_ResultWinSingleplayer";
  Run("wait-active " + win + " 5");
  EXPECT_EQ(Value("text " + win + "/Box/Answer/AnswerWord"), answer);
  EXPECT_EQ(Value("pref TotPas"), "1");
  Run("quit");
  client_.CloseInput();
  EXPECT_EQ(client_.Wait(30s), 0) << client_.output();
}

}  // namespace
}  // namespace wr::app
