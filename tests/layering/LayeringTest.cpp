// The include rules on a table of cases, then on every file of the repository.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "IncludeRules.h"

namespace wr::layering {
namespace {

// The paths need not exist, because Refusal works on the text alone. Only whether a reason is
// given is compared, so wording can change without touching the table.
TEST(IncludeRules, RefuseWhatIsNotBelowAndAcrossTheWire) {
  struct Case {
    const char* label;
    Include include;
    bool refused;
  };
  // Fills just the fields Refusal reads; the line number and written name stay at their defaults.
  auto inc = [](const char* from, const char* target, bool standalone = false) {
    Include i;
    i.from = from;
    i.target = target;
    i.targetStandalone = standalone;
    return i;
  };
  // Cases near a border come in pairs, and both halves matter: core may include the port header
  // but not MatchService.h, and a server test may include a support header when the flag is true
  // but not when it is false. The last case sets the flag on a header outside tests/support and is
  // still refused, so being standalone is not enough by itself. A new rule needs a case on each
  // side.
  const std::vector<Case> cases = {
      {"own folder", inc("src/match/SocketHandler.cpp", "src/match/SocketHandler.h"), false},
      {"one folder down", inc("src/net/NetHandler.cpp", "src/match/SocketHandler.h"), false},
      {"names from anywhere", inc("src/platform/Engine.cpp", "src/names/Names.h"), false},
      {"scenes over the screens", inc("src/scenes/Scenes.cpp", "src/menu/MainMenuHandler.h"), false},
      {"a screen over a lower screen", inc("src/board/Board.cpp", "src/avatars/Avatar.h"), false},
      {"match -> net", inc("src/match/SocketHandler.cpp", "src/net/NetHandler.h"), true},
      {"platform -> match", inc("src/platform/Engine.cpp", "src/match/MatchState.h"), true},
      {"names -> platform", inc("src/names/Names.h", "src/platform/Log.h"), true},
      {"net -> menu", inc("src/net/NetHandler.cpp", "src/menu/Header.h"), true},
      {"menu -> board", inc("src/menu/MainMenuHandler.cpp", "src/board/Board.h"), true},
      {"render -> scenes", inc("src/render/FrontEnd.cpp", "src/scenes/Scenes.h"), true},
      {"scenes -> app", inc("src/scenes/Scenes.cpp", "src/app/App.h"), true},
      {"a folder not in the table", inc("src/gadgets/Gadget.cpp", "src/platform/Log.h"), true},
      {"src -> server", inc("src/net/NetHandler.cpp", "server/core/Api.h"), true},
      {"src -> tests", inc("src/app/App.cpp", "tests/support/TempDir.h"), true},
      {"unresolved", inc("src/net/NetHandler.cpp", ""), true},
      {"server -> src", inc("server/core/Api.cpp", "src/platform/Log.h"), true},
      {"core -> the ports", inc("server/core/Store.h", "server/game/GamePorts.h"), false},
      {"core -> the match side", inc("server/core/Server.cpp", "server/game/MatchService.h"), true},
      {"game -> core", inc("server/game/MatchService.cpp", "server/core/Store.h"), true},
      {"client test -> src", inc("tests/match/DecoderTest.cpp", "src/match/SocketHandler.h"), false},
      {"client test -> another test folder", inc("tests/menu/LoadingSceneTest.cpp", "tests/boot/FakeScreens.h"), false},
      {"client test -> server", inc("tests/app/BootIntegrationTest.cpp", "server/core/Api.h"), true},
      {"benchmark -> server", inc("bench/net/NetDispatchBench.cpp", "server/game/Words.h"), true},
      {"server test -> server", inc("tests/server-core/ApiTest.cpp", "server/core/Api.h"), false},
      {"server test -> src", inc("tests/server-game/SessionTest.cpp", "src/match/StompMessage.h"), true},
      {"server fuzz target -> src", inc("fuzz/server-stomp/fuzz_server_stomp.cpp", "src/platform/Log.h"), true},
      {"server test -> standalone support",
       inc("tests/server-core/TestSupport.h", "tests/support/Eventually.h", true), false},
      {"server test -> support that reaches src",
       inc("tests/server-core/TestSupport.h", "tests/support/EngineHarness.h", false), true},
      {"server test -> client test", inc("tests/server-game/SessionTest.cpp", "tests/net/NetFixture.h", true), true},
  };
  // EXPECT lets the loop go on after a failure, so one run names each wrong case together with the
  // reason Refusal gave.
  for (const Case& c : cases) EXPECT_EQ(!Refusal(c.include).empty(), c.refused) << c.label << ": " << Refusal(c.include);
}

TEST(SourceTree, EveryIncludeKeepsTheRules) {
  const char* root = std::getenv("WR_SOURCE_DIR");
  // Stops the test here, since building a path from a null pointer is undefined behaviour.
  ASSERT_NE(root, nullptr) << "WR_SOURCE_DIR names the repository";
  const std::vector<std::string> files = SourceFiles(root);
  // A wrong directory would yield few or no files and so no broken rules; without this floor the
  // test would pass having checked nothing.
  ASSERT_GT(files.size(), 100u) << "the scan found too few files: is WR_SOURCE_DIR the repository?";
  // Collects every breach before failing, one per line with file, line number, written name and
  // reason, such as `src/net/A.cpp:12: "menu/B.h": net may not include menu (not below it)`. A
  // name that resolves to no file is reported as well.
  std::string broken;
  for (const std::string& file : files)
    for (const Include& in : IncludesOf(root, file))
      if (const std::string why = Refusal(in); !why.empty())
        broken += in.from + ":" + std::to_string(in.line) + ": \"" + in.written + "\": " + why + "\n";
  EXPECT_TRUE(broken.empty()) << broken;
}

}  // namespace
}  // namespace wr::layering
