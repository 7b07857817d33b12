// A real wordrace with its own server, booted to the main menu on a data folder that others
// may list (given with --data) and with no umask to help: every file and folder it writes
// there, the embedded server's folder and log included, is the user's alone, while the
// folder itself keeps the mode its owner gave it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "app/ChildProcess.h"
#include "support/TempDir.h"

namespace wr::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

unsigned Mode(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 07777;
}

TEST(PrivateFiles, EverythingTheGameWritesInAnOpenDataFolderIsTheUsersAlone) {
  if (!fs::exists(WR_SERVER_BIN)) GTEST_SKIP() << "no wordrace-server at " << WR_SERVER_BIN;
  ASSERT_EQ(setenv("WORDRACE_SERVER_BIN", WR_SERVER_BIN, 1), 0);
  testing::TempDir dir("wr-private-files");
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  fs::permissions(data, fs::perms(0755), fs::perm_options::replace);
  std::ofstream(dir.path() / "config.json") << "{}";
  std::ofstream(dir.path() / "script.txt") << "set-pref TotPas int 1\nset-pref NewsLastId text 1\n"
                                              "wait-scene MainMenu 30\nquit\n";

  const mode_t saved = ::umask(0);  // the child inherits it: rights must come from the game itself
  testing::ChildProcess client;
  const bool started =
      client.Start({WR_CLIENT_BIN, "--headless", "--config", (dir.path() / "config.json").string(), "--data",
                    data.string(), "--script", (dir.path() / "script.txt").string()},
                   (dir.path() / "stderr.txt").string());
  ::umask(saved);
  ASSERT_TRUE(started);
  ASSERT_EQ(client.Wait(60s), 0) << client.output();
  ASSERT_NE(client.output().find("ok wait-scene MainMenu"), std::string::npos) << client.output();

  ASSERT_TRUE(fs::exists(data / "tracking.jsonl")) << "the boot records its tracking calls";
  ASSERT_TRUE(fs::is_directory(data / "server"));
  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(data)) written.push_back(entry.path());
  written.push_back(data / "server" / "server.log");
  for (const fs::path& p : written) EXPECT_EQ(Mode(p) & 077, 0u) << p.filename() << " is open to others";
  EXPECT_EQ(Mode(data), 0755u) << "the given folder keeps its mode";
}

}  // namespace
}  // namespace wr::app
