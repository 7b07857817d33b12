// A real wordrace program, headless, that starts against a server that answers too
// slowly (past the client's time-out) or takes the connection and never answers: a
// loopback proxy in front of the real development server plays both. The boot ends in
// the loading scene's general-error panel; once the server is well, its retry boots the
// same account to the menu with its gold as the server has it.

#include "app/FaultProxy.h"
#include "app/PlayRig.h"

namespace wr::testing {
namespace {

using namespace std::chrono_literals;

class BootFaults : public PlayRig {};

TEST_F(BootFaults, ABootAgainstASlowOrASilentServerEndsInTheGeneralErrorPanelAndKeepsTheAccount) {
  struct Case {
    const char* name;
    FaultProxy::Mode mode;
  };
  StartServer({});
  FaultProxy proxy(server_.port());
  const ServerAddress through{"https://127.0.0.1:" + std::to_string(proxy.port()) + "/",
                              "127.0.0.1:" + std::to_string(proxy.port()), server_.ca()};
  for (const Case& c : {Case{"slow", FaultProxy::Mode::Slow}, Case{"silent", FaultProxy::Mode::Silent}}) {
    SCOPED_TRACE(c.name);
    proxy.SetMode(FaultProxy::Mode::Pass);
    std::string id, gold;
    {
      PlayerClient& first = NewPlayer(c.name, &through);
      id = first.Pref("Username");
      gold = first.Text(M("UI_Header/Coins/TextCoinNumber"));
      ASSERT_EQ(first.Quit(), 0);
    }
    // Past the client's 5 s time-out, or never.
    proxy.SetMode(c.mode, 7s);
    PlayerClient& again = *players_.emplace_back(std::make_unique<PlayerClient>(std::string(c.name) + " again"));
    again.Start(dir_.path() / c.name, through);
    again.WaitActive("Canvas-Loading/SafeArea/UI_Panel_GeneralError", 40);
    EXPECT_EQ(again.ErrorPanelsSince(), "panel: UI_Panel_GeneralError\n") << again.output();

    // The server is well again: the retry boots the same player to the menu.
    proxy.SetMode(FaultProxy::Mode::Pass);
    again.Tap("Canvas-Loading/SafeArea/UI_Panel_GeneralError/Box/Button_Retry");
    again.WaitScene("MainMenu", 30);
    EXPECT_EQ(again.Pref("Username"), id) << "no new guest";
    EXPECT_EQ(again.WaitText(M("UI_Header/Coins/TextCoinNumber"), gold), gold);
    ExpectAgreesWithServer(again, "", "");
    EXPECT_EQ(again.Quit(), 0);
  }
}

}  // namespace
}  // namespace wr::testing
