// The JSON-lines file: lines queued from several threads are all written, whole and in
// each thread's order, by the time the file is destroyed; an unwritable path is reported
// and loses nothing else.

#include "tracking/JsonLinesFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "support/TempDir.h"
#include "tracking/CallRecorder.h"

namespace wr::tracking {
namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(JsonLinesFile, EveryLineIsWrittenByTheTimeItIsDestroyed) {
  wr::testing::TempDir dir("wr-jsonl");
  const auto file = dir.path() / "calls.jsonl";
  std::ofstream(file) << "{\"earlier\":1}\n";  // a file from an earlier run is appended to
  constexpr int kThreads = 4, kLines = 200;
  {
    JsonLinesFile out(file);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
      writers.emplace_back([&out, t] {
        for (int i = 0; i < kLines; ++i)
          out.Append("{\"thread\":" + std::to_string(t) + ",\"line\":" + std::to_string(i) + "}");
      });
    for (auto& w : writers) w.join();
  }
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 1u + kThreads * kLines);
  EXPECT_EQ(lines[0], "{\"earlier\":1}");
  std::map<int, int> next;  // per thread, the line expected next
  for (std::size_t i = 1; i < lines.size(); ++i) {
    int t = -1, n = -1;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "{\"thread\":%d,\"line\":%d}", &t, &n), 2) << lines[i];
    EXPECT_EQ(n, next[t]++) << "thread " << t;
  }
}

TEST(JsonLinesFile, AnUnwritablePathIsReportedOnceAndNeverBlocks) {
  wr::testing::TempDir dir("wr-jsonl");
  platform::Log::Capture log;
  {
    JsonLinesFile out(dir.path() / "missing-folder" / "calls.jsonl");
    out.Append("{}");
    out.Flush();
    out.Append("{}");
    out.Flush();
  }
  int reports = 0;
  for (const std::string& line : log.Lines()) reports += line.find("cannot write") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST(CallRecorder, TimesAreUtcWithMilliseconds) {
  using namespace std::chrono;
  const platform::WallTime at = sys_days{year{2024} / 5 / 7} + hours{13} + minutes{4} + seconds{9} + milliseconds{7};
  EXPECT_EQ(CallRecorder::FormatTime(at), "2024-05-07T13:04:09.007Z");
  EXPECT_EQ(CallRecorder::FormatTime(platform::WallTime{}), "1970-01-01T00:00:00.000Z");
}

}  // namespace
}  // namespace wr::tracking
