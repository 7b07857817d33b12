#include "platform/Log.h"
#include "support/PlatformPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace {

using wr::platform::Log;

TEST(LogTest, RedactTable) {
  Log::AddSecret("s3cr3t-token-value");
  Log::AddSecret("abc");  // too short: ignored
  Log::AddSecret("");
  struct Case {
    const char* label;
    const char* line;
    const char* expected;
  };
  // Two rules run side by side: credentials recognised by their context, after the word Bearer or
  // access_token=, and registered secrets found anywhere. The scheme word keeps its letter case,
  // and a credential ends at a quote, a blank or an ampersand, so the text after it survives. A
  // comma right after Bearer means that no credential follows, and a secret that occurs twice in a
  // row is replaced twice.
  const Case cases[] = {
      {"plain line", "GET api/launch 200", "GET api/launch 200"},
      {"header", "Authorization: Bearer eyJhbGciOi.x-y_z", "Authorization: Bearer [redacted]"},
      {"lower-case scheme", "authorization: bearer abc.def", "authorization: bearer [redacted]"},
      {"in JSON", R"({"Authorization":"Bearer abc123","x":1})", R"({"Authorization":"Bearer [redacted]","x":1})"},
      {"word alone", "Bearer", "Bearer"},
      {"two credentials", "BEARER a1 and bearer b2", "BEARER [redacted] and bearer [redacted]"},
      {"the word, then a credential", "Bearer, then Bearer x9", "Bearer, then Bearer [redacted]"},
      {"inside a word", "xbearer abc", "xbearer abc"},
      {"query value", "wss://h/websocket/app/websocket?access_token=ZZZ999",
       "wss://h/websocket/app/websocket?access_token=[redacted]"},
      {"query value then more", "u?a=1&access_token=T0K&b=2 done", "u?a=1&access_token=[redacted]&b=2 done"},
      {"empty query value", "u?access_token=&b=2", "u?access_token=&b=2"},
      {"registered secret", "token is s3cr3t-token-value!", "token is [redacted]!"},
      {"secret twice", "s3cr3t-token-values3cr3t-token-value", "[redacted][redacted]"},
      {"short secret kept", "abc abc", "abc abc"},
      {"Persian text", "سلام Bearer توکن", "سلام Bearer [redacted]"},
  };
  for (const Case& c : cases) { EXPECT_EQ(Log::Redact(c.line), c.expected) << c.label; }
}

TEST(LogTest, CaptureSeesRedactedLinesOfEveryLevel) {
  Log::AddSecret("another-secret-9876");
  Log::Capture capture;
  Log::Debug("debug Bearer abc");
  Log::Info("info another-secret-9876");
  Log::Warn("warn access_token=q");
  Log::Error("error");
  const auto entries = capture.Entries();
  // Stops the test on a wrong count, because the lines below index the entries.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].level, Log::Level::Debug);
  EXPECT_EQ(entries[0].text, "debug Bearer [redacted]");
  EXPECT_EQ(entries[1].level, Log::Level::Info);
  EXPECT_EQ(entries[1].text, "info [redacted]");
  EXPECT_EQ(entries[2].level, Log::Level::Warn);
  EXPECT_EQ(entries[2].text, "warn access_token=[redacted]");
  EXPECT_EQ(entries[3].level, Log::Level::Error);
  // Looks for a leading part of the secret, so a replacement that left a piece behind would show.
  EXPECT_FALSE(capture.Contains("another-secret"));
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(LogTest, CaptureEndsWithItsScope) {
  Log::Capture outer;
  {
    // Captures nest without taking lines from each other: "both" reaches inner and outer. Once
    // inner leaves its scope, outer goes on receiving.
    Log::Capture inner;
    Log::Info("both");
    EXPECT_EQ(inner.Lines().size(), 1u);
  }
  Log::Info("outer only");
  EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"both", "outer only"}));
}

TEST(LogTest, LinesBelowTheLevelGoNowhere) {
  const wr::testing::TempDir dir;
  const auto file = dir.path() / "level.log";
  Log::SetFile(file);
  Log::Capture capture;
  // The global level comes before every destination: the dropped lines reach neither the file nor
  // the capture, although a capture by itself takes debug lines.
  Log::SetLevel(Log::Level::Warn);
  Log::Debug("debug dropped");
  Log::Info("info dropped");
  Log::Warn("warn kept");
  Log::Error("error kept");
  // Put back to Debug because the level is shared by the whole process; the line after it also
  // proves that the change takes effect at once.
  Log::SetLevel(Log::Level::Debug);
  Log::Debug("debug again");
  Log::SetFile({});
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"warn kept", "error kept", "debug again"}));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("dropped"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("warn kept"), std::string::npos) << text.str();
}

TEST(LogTest, FileGetsDebugLinesRedacted) {
  const wr::testing::TempDir dir;
  const auto file = dir.path() / "debug.log";
  Log::SetFile(file);
  // SetFile without a level takes debug lines too, and what lands on disk is already redacted.
  Log::Debug("frame sent Bearer file-token-1");
  Log::SetFile({});
  Log::Debug("after the file was closed");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("frame sent Bearer [redacted]"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("file-token-1"), std::string::npos);
  EXPECT_EQ(text.str().find("after the file"), std::string::npos);
}

TEST(LogTest, LinesOfALevelNobodyTakesAreNeitherBuiltNorWritten) {
  // With that switch on, standard error takes debug lines, so the expectation that nobody wants
  // them could not hold.
  if (Log::DebugRequested()) GTEST_SKIP() << "WR_DEBUG_LOG=1 sends debug lines to standard error";
  int built = 0;
  // Counts how often the message is really built. Log takes the callable and runs it only if some
  // destination wants the level, so an unwanted line costs no string work.
  auto line = [&] {
    ++built;
    return std::string("debug line ") + std::to_string(built);
  };
  EXPECT_FALSE(Log::Enabled(Log::Level::Debug));
  EXPECT_TRUE(Log::Enabled(Log::Level::Info));
  Log::Debug(line);
  EXPECT_EQ(built, 0);
  {
    Log::Capture capture;  // a capture takes every level
    Log::Debug(line);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(capture.Contains("debug line 1"));
  }
  const wr::testing::TempDir dir;
  const auto file = dir.path() / "info.log";
  // The second argument is the lowest level the file takes. The debug call therefore leaves the
  // count at 1, the value it reached under the capture.
  Log::SetFile(file, Log::Level::Info);
  Log::Debug(line);
  Log::Info("an info line");
  Log::SetFile({});
  EXPECT_EQ(built, 1);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("an info line"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("debug line"), std::string::npos) << text.str();
}

TEST(LogTest, ThreadsWriteWhileSecretsAreAdded) {
  Log::Capture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread takes t by value, since the loop variable changes while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        // The remainder leaves five different secrets for each thread, so most calls register one
        // that is already known while other threads are redacting lines.
        Log::AddSecret("thread-secret-" + std::to_string(t) + "-" + std::to_string(i % 5));
        Log::Debug("line " + std::to_string(i));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Four threads of 200 lines each: a lost or doubled line changes the total of 800.
  EXPECT_EQ(capture.Lines().size(), 800u);
}

}  // namespace

TEST(LogTest, ChatterGoesToTheFileAndCapturesButNeverTheTerminal) {
  const wr::testing::TempDir dir;
  const auto file = dir.path() / "chatter.log";
  Log::Capture capture;
  ::testing::internal::CaptureStderr();
  Log::Chatter("before the file");  // no file yet: nowhere but the capture
  Log::SetFile(file, Log::Level::Info);
  Log::Chatter("Tapsell Initialized Successfully.");
  Log::Info("an ordinary line");
  Log::SetFile({});
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal.find("Tapsell"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("before the file"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("an ordinary line"), std::string::npos) << terminal;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[info] Tapsell Initialized Successfully."), std::string::npos) << text.str();
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"before the file", "Tapsell Initialized Successfully.",
                                                       "an ordinary line"}));
}
