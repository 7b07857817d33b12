#pragma once
// One player: the real wordrace program, headless, with a data folder of its own, driven
// through the automation driver on its standard input one command at a time, each
// answered before the next. Several run side by side against one server.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/ChildProcess.h"
#include "app/ServerProcess.h"
#include "scenes/BoardBuilder.h"
#include "support/Eventually.h"
#include "tutorial/LocalScore.h"

namespace wr::testing {

using namespace std::chrono_literals;

inline constexpr char kMenu[] = "Canvas_MainMenu/SafeArea";
inline constexpr char kOnline[] = "Canvas_Multiplayer/SafeArea";
inline constexpr char kSingle[] = "Canvas_Singleplayer/SafeArea";

class PlayerClient {
public:
  explicit PlayerClient(std::string name) : name_(std::move(name)) {}

  // Starts the program on `home` against `server`, after `launcher` (a network
  // namespace's) when given. It boots on the first command.
  void Start(const std::filesystem::path& home, const ServerAddress& server,
             const std::vector<std::string>& launcher = {}) {
    std::filesystem::create_directories(home);
    std::ofstream(home / "config.json") << "{}";
    std::vector<std::string> args = launcher;
    args.insert(args.end(), {WR_CLIENT_BIN, "--headless", "--config", (home / "config.json").string(), "--data",
                             (home / "data").string(), "--server", server.base, "--host", server.host, "--ca",
                             server.ca, "--script", "-"});
    stderr_ = home / "stderr.txt";
    ASSERT_TRUE(child_.Start(args, stderr_.string(), true)) << name_;
  }

  // Starts the program on `home` with no server given: it starts its own, the embedded one.
  void StartEmbedded(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    std::ofstream(home / "config.json") << "{}";
    ASSERT_TRUE(child_.Start({WR_CLIENT_BIN, "--headless", "--config", (home / "config.json").string(), "--data",
                              (home / "data").string(), "--script", "-"},
                             (home / "stderr.txt").string(), true))
        << name_;
  }

  // A player past the tutorial boots to the main menu and can tap. The news item and the
  // rating prompt (after some matches) are taken as seen: they would cover the menu.
  void Boot() {
    Run("set-pref TotPas int 1");
    Run("set-pref NewsLastId text 1");
    Run("set-pref Rate int 1");
    Run("wait-scene MainMenu 30");
    Run("wait-inactive Canvas_MainMenu/UI_SceneChange 10");
  }

  // Sends one command; the text after "ok ", or "" with a test failure.
  std::string Run(const std::string& command) {
    if (!child_.WriteLine(command)) {
      ADD_FAILURE() << name_ << ": " << command << ": the program has ended\n" << child_.output() << StderrTail();
      return {};
    }
    return Answer(command);
  }
  // Sends two commands in one write, so that the second runs in the frame of the first.
  void RunTogether(const std::string& first, const std::string& second) {
    if (!child_.WriteLine(first + "\n" + second)) ADD_FAILURE() << name_ << ": the program has ended" << StderrTail();
    Answer(first);
    Answer(second);
  }
  // Reads the answer to `command`: the text after "ok ", or "" with a test failure.
  std::string Answer(const std::string& command) {
    while (auto line = child_.ReadLine(std::chrono::seconds(90))) {
      if (line->rfind("error ", 0) == 0) {
        ADD_FAILURE() << name_ << ": " << command << ": " << *line << "\n" << child_.output();
        return {};
      }
      if (line->rfind("ok ", 0) == 0) return line->substr(3);
    }
    ADD_FAILURE() << name_ << ": " << command << ": no answer\n" << child_.output() << StderrTail();
    return {};
  }
  // The value of a "text PATH", "picture PATH" or "pref KEY" command.
  std::string Value(const std::string& command) {
    const std::string answer = Run(command);
    const std::size_t eq = answer.find(" = ");
    return eq == std::string::npos ? std::string{} : answer.substr(eq + 3);
  }
  std::string Text(const std::string& path) { return Value("text " + path); }
  // Reads the text at `path` until it is `want`, for up to `seconds`; the last reading.
  std::string WaitText(const std::string& path, const std::string& want, std::chrono::milliseconds limit = 10s) {
    std::string got;
    Eventually([&] { return (got = Text(path)) == want || ::testing::Test::HasFailure(); }, limit,
               [this] { Run("sleep 0.2"); });
    return got;
  }
  std::string Pref(const std::string& key) { return Value("pref " + key); }
  void Tap(const std::string& path) { Run("tap " + path); }
  // Until a tap on the button at `path` would reach it: shown, eased in, uncovered.
  void WaitTappable(const std::string& path, int seconds = 10) {
    Run("wait-tappable " + path + " " + std::to_string(seconds));
  }
  // Swipes the league selector to the league's card, then taps it.
  void TapLeague(int league) {
    const char* at[] = {"0", "0.5", "1"};
    Run(std::string("scroll ") + kMenu + "/MainPanel/Leagues " + at[league] + " 1");
    Tap(std::string(kMenu) + "/MainPanel/Leagues/Content/Button_League" + std::to_string(league));
  }
  void WaitActive(const std::string& path, int seconds = 10) {
    Run("wait-active " + path + " " + std::to_string(seconds));
  }
  void WaitInactive(const std::string& path, int seconds = 10) {
    Run("wait-inactive " + path + " " + std::to_string(seconds));
  }
  void WaitScene(const std::string& scene, int seconds = 20) {
    Run("wait-scene " + scene + " " + std::to_string(seconds));
  }

  // Types a word on the board's keyboard of the match canvas `canvas` (kOnline, kSingle)
  // and submits it; `then` (a command) runs in the frame of the submit.
  void Guess(const std::string& canvas, const std::string& word, const std::string& then = {}) {
    const std::string keyboard = canvas + "/GameHandler/UI_Keyboard";
    for (const std::string& letter : tutorial::SplitLetters(word)) {
      std::string path;
      for (int r = 0; r < 3 && path.empty(); ++r)
        for (int i = 0; i < 12 && scenes::kKeyboardRows[r][i]; ++i)
          if (letter == scenes::kKeyboardRows[r][i])
            path = keyboard + "/KeyRow" + std::to_string(r) + "/Key" + std::to_string(i);
      ASSERT_FALSE(path.empty()) << letter;
      Tap(path);
    }
    WaitTappable(keyboard + "/Button_Submitte", 5);
    if (then.empty())
      Tap(keyboard + "/Button_Submitte");
    else
      RunTogether("tap " + keyboard + "/Button_Submitte", then);
  }
  // The look of a board cell once it is scored: waits for it.
  void WaitCell(const std::string& canvas, int row, int cell, const char* image, int seconds = 10) {
    WaitActive(canvas + "/GameHandler/wordlist/Content/Row" + std::to_string(row) + "/Cell" + std::to_string(cell) +
                   "/" + image,
               seconds);
  }

  // The program's resident memory, in KiB; -1 when it cannot be read.
  long RssKiB() const {
    std::ifstream status("/proc/" + std::to_string(child_.pid()) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
  }

  // Quits and waits for the end; the exit status.
  int Quit() {
    Run("quit");
    child_.CloseInput();
    const int status = child_.Wait(std::chrono::seconds(30));
    if (status != 0) std::cerr << name_ << " ended with status " << status << StderrTail() << "\n";
    return status;
  }

  // How many lines of the output so far are exactly `line` ("panel: UI_ResultWin").
  int Count(const std::string& line) const {
    std::istringstream in(child_.output());
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
  }
  // The error panels opened since `from` (a size of output() taken earlier), one a line.
  std::string ErrorPanelsSince(std::size_t from = 0) const {
    std::istringstream in(child_.output().substr(std::min(from, child_.output().size())));
    std::string found;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("panel: UI_Panel_", 0) == 0 && l.rfind("panel: UI_Panel_ability", 0) != 0) found += l + "\n";
    return found;
  }
  const std::string& output() const { return child_.output(); }
  const std::string& name() const { return name_; }
  pid_t pid() const { return child_.pid(); }

private:
  // The end of the program's standard error (a sanitizer's report lands there), for a
  // failure's message: the data folder is gone once the test ends.
  std::string StderrTail() const {
    std::ifstream in(stderr_);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kTail = 8000;  // bytes: a sanitizer report with its stacks
    if (text.empty()) return {};
    if (text.size() > kTail) text = "..." + text.substr(text.size() - kTail);
    return "\n--- " + name_ + " standard error ---\n" + text;
  }

  std::string name_;
  std::filesystem::path stderr_;
  ChildProcess child_;
};

}  // namespace wr::testing
