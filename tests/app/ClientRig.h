#pragma once
// The real wordrace program run headless with an automation script against one real
// development server per test program (over TLS on loopback), with a fresh data folder
// per run. The program paths come from the build (WR_CLIENT_BIN, WR_SERVER_BIN).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChildProcess.h"
#include "app/EmbeddedServer.h"
#include "platform/PersianKeyboard.h"
#include "support/TempDir.h"

namespace wr::app {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const char kMenu[] = "Canvas_MainMenu/SafeArea";

// Driver commands that press the physical keys of the standard Persian layout for each
// letter of `word`.
inline std::string KeyLetters(const std::string& word) {
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> m;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
                             "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "]", ";", "'", ","})
      for (bool shift : {true, false})
        m[platform::PersianLetterAt(*platform::ScancodeNamed(name), shift)] =
            (shift ? "shift+" : "") + std::string(name);
    return m;
  }();
  std::string script, letter;
  for (std::size_t i = 0; i <= word.size(); ++i) {
    const bool starts = i == word.size() || (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80;
    if (starts && !letter.empty()) script += "key " + keys.at(letter) + "\n", letter.clear();
    if (i < word.size()) letter += word[i];
  }
  return script;
}

// The same, then Enter.
inline std::string KeyWord(const std::string& word) { return KeyLetters(word) + "key Return\n"; }

// Subclass with the server's extra flags: `class MyTest : public ClientRig<MyFlags>`.
template <class ServerFlags>
class ClientRig : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!fs::exists(WR_SERVER_BIN)) return;
    dir_ = new testing::TempDir("wr-client");
    server_ = new EmbeddedServer;
    EmbeddedServer::Options options;
    options.binary = WR_SERVER_BIN;
    options.dataDir = dir_->path() / "server";
    options.extraArgs = ServerFlags::Args();
    if (!server_->Start(options)) startError_ = server_->error();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "no wordrace-server at " << WR_SERVER_BIN;
    ASSERT_TRUE(server_->running()) << startError_;
  }

  struct Run {
    int status = -1;
    std::string output;
    // What the game wrote on standard error, and its data folder.
    std::string errors;
    fs::path data;
    // "ok text PATH = VALUE", "ok picture PATH = VALUE", "ok value PATH = VALUE" and "ok pref
    // KEY = VALUE", by PATH or KEY (the last one), and what "clipboard" printed under
    // "clipboard".
    std::map<std::string, std::string> values;
  };

  // Runs wordrace with a fresh data folder and the script; all its output.
  Run RunClient(const std::string& name, const std::string& script) {
    const fs::path home = dir_->path() / name;
    fs::create_directories(home);
    std::ofstream(home / "script.txt") << script;
    std::ofstream(home / "config.json") << "{}";
    testing::ChildProcess client;
    Run run;
    if (!client.Start({WR_CLIENT_BIN, "--headless", "--config", (home / "config.json").string(), "--data",
                       (home / "data").string(), "--server", server_->baseAddress(), "--host", server_->host(), "--ca",
                       server_->caFile(), "--script", (home / "script.txt").string()},
                      (home / "stderr.txt").string()))
      return run;
    run.status = client.Wait(90s);
    run.output = client.output();
    std::ifstream errors(home / "stderr.txt");
    run.errors.assign(std::istreambuf_iterator<char>(errors), {});
    run.data = home / "data";
    static const std::regex value(R"(^ok (text|pref|picture|value) (\S+) = (.*)$)");
    static const std::regex clipboard(R"(^ok clipboard = (.*)$)");
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_match(line, m, value)) run.values[m[2]] = m[3];
      if (std::regex_match(line, m, clipboard)) run.values["clipboard"] = m[1];
    }
    return run;
  }

  // A new player who has passed the tutorial boots to the menu and can tap.
  static std::string Boot() {
    return std::string("set-pref TotPas int 1\n") +
           "wait-scene MainMenu 30\n"
           // The menu takes taps once its enter veil lifts; the match link is up by then.
           "wait-inactive Canvas_MainMenu/UI_SceneChange 10\n";
  }

  static inline testing::TempDir* dir_ = nullptr;
  static inline EmbeddedServer* server_ = nullptr;
  static inline std::string startError_;
};

}  // namespace wr::app
