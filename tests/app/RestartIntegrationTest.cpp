// The real wordrace program losing its network in the main menu: after the watchdog's
// grace the no-connection panel opens; its OK restarts the client from the start scene
// without any long-lived object, and with the network back the same player boots to the
// menu again.

#include "app/ClientRig.h"

namespace wr::app {
namespace {

struct NoFlags {
  static std::vector<std::string> Args() { return {}; }
};

class RestartTest : public ClientRig<NoFlags> {};

TEST_F(RestartTest, NoConnectionPanelRestartsTheClient) {
  Run run = RunClient("restart", Boot() + "pref Username\n" + "network off\n" + "wait-active " + kMenu +
                                     "/UI_Panel_NoConnection 10\n" + "network on\n" + "tap " + kMenu +
                                     "/UI_Panel_NoConnection/Box/Button_Ok\n" +
                                     "wait-scene 01-LoadingScene 5\nwait-scene MainMenu 30\n" +
                                     "wait-inactive Canvas_MainMenu/UI_SceneChange 10\n" + "pref Username\nquit\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("panel: UI_Panel_NoConnection\n"), std::string::npos) << run.output;
  // The trace saw the boot twice, and the stored account went on: no second guest.
  std::size_t menus = 0;
  for (std::size_t at = run.output.find("scene: MainMenu\n"); at != std::string::npos;
       at = run.output.find("scene: MainMenu\n", at + 1))
    ++menus;
  EXPECT_EQ(menus, 2u) << run.output;
  std::size_t first = run.output.find("ok pref Username = ");
  std::size_t last = run.output.rfind("ok pref Username = ");
  ASSERT_NE(first, last) << run.output;
  EXPECT_EQ(run.output.substr(first, run.output.find('\n', first) - first),
            run.output.substr(last, run.output.find('\n', last) - last));
}

}  // namespace
}  // namespace wr::app
