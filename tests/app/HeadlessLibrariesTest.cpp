// A headless wordrace maps none of the window, sound and picture libraries: those come
// only with the window module, which it does not load.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ChildProcess.h"
#include "support/TempDir.h"

namespace wr::app {
namespace {

using namespace std::chrono_literals;

TEST(HeadlessLibraries, NoneOfTheWindowsAreMapped) {
  wr::testing::TempDir dir("wr-headless-libs");
  std::ofstream(dir.path() / "config.json") << "{}";
  std::ofstream(dir.path() / "script.txt") << "sleep 0.5\ndump\nsleep 5\nquit\n";
  wr::testing::ChildProcess game;
  // No server answers on port 9: the boot waits, which is all this needs.
  ASSERT_TRUE(game.Start({WR_CLIENT_BIN, "--headless", "--config", (dir.path() / "config.json").string(), "--data",
                          (dir.path() / "data").string(), "--server", "https://127.0.0.1:9/", "--script",
                          (dir.path() / "script.txt").string()},
                         (dir.path() / "stderr.txt").string()));
  bool dumped = false;
  for (auto line = game.ReadLine(20s); line; line = game.ReadLine(20s))
    if (line->rfind("ok dump", 0) == 0) {
      dumped = true;
      break;
    }
  ASSERT_TRUE(dumped) << game.output();
  std::ifstream maps("/proc/" + std::to_string(game.pid()) + "/maps");
  std::stringstream text;
  text << maps.rdbuf();
  ASSERT_NE(text.str().find("libc.so"), std::string::npos) << "the maps were read";
  for (const char* library : {"libSDL2", "libfreetype", "libharfbuzz", "libpng", "libasound", "libX11"})
    EXPECT_EQ(text.str().find(library), std::string::npos) << library << " is mapped";
}

}  // namespace
}  // namespace wr::app
