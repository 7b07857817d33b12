/*
 * Checks how the desktop's wish for dark or light is worked out, as a three-way answer: true for
 * dark, false for light, nullopt for no preference. The two parsers get fixed texts,
 * DesktopPrefersDark gets a faked environment and command runner so that no real desktop matters,
 * and RunQuietly starts real programs.
 */
#include "app/DesktopAppearance.h"

#include <gtest/gtest.h>

#include <map>

namespace wr::app {
namespace {

using namespace std::chrono_literals;

TEST(DesktopAppearance, ReadsThePortalAnswerAndTheGtkTheme) {
  struct Case {
    const char* text;
    std::optional<bool> want;
  };
  // Only the whole number counts: 1 is dark, 2 is light, and 12 must not be read as a 1. One or
  // two pairs of angle brackets are both accepted.
  const Case portal[] = {
      {"(<<uint32 1>>,)\n", true}, {"(<<uint32 2>>,)\n", false},       {"(<<uint32 0>>,)\n", std::nullopt},
      {"(<uint32 1>,)", true},     {"(<<uint32 12>>,)", std::nullopt}, {"(<<uint32 >>,)", std::nullopt},
      {"", std::nullopt},          {"Error: timeout", std::nullopt},
  };
  for (const Case& c : portal) EXPECT_EQ(ParsePortalColorScheme(c.text), c.want) << c.text;
  // The dark ending needs a colon or hyphen before it, in either case of letters, so darkness does
  // not match. A plain theme gives nullopt rather than false.
  const Case gtk[] = {{"Adwaita:dark", true},    {"Adwaita-dark", true},     {"ADWAITA-DARK", true},
                      {"Adwaita", std::nullopt}, {"darkness", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : gtk) EXPECT_EQ(GtkThemePrefersDark(c.text), c.want) << c.text;
}

// The portal decides when it answers; the theme variable when it does not; the portal is
// asked only on a named session bus.
TEST(DesktopAppearance, ThePortalFirstThenTheGtkTheme) {
  struct Case {
    const char* label;
    bool bus;
    std::optional<std::string> portal;  // the command's output, nullopt: it failed
    const char* gtkTheme;               // nullptr: unset
    std::optional<bool> want;
  };
  // A light answer must win over a dark theme, whereas an answer of 0 falls through to the theme
  // just as a failed command does.
  const Case cases[] = {
      {"portal says dark", true, "(<<uint32 1>>,)", "Adwaita", true},
      {"portal says light over a dark theme", true, "(<<uint32 2>>,)", "Adwaita:dark", false},
      {"portal has no preference", true, "(<<uint32 0>>,)", "Adwaita-dark", true},
      {"no portal", true, std::nullopt, "Adwaita:dark", true},
      {"no session bus", false, "(<<uint32 1>>,)", nullptr, std::nullopt},
      {"nothing at all", true, std::nullopt, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::map<std::string, std::string> vars;
    if (c.bus) vars["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/run/user/1/bus";
    if (c.gtkTheme) vars["GTK_THEME"] = c.gtkTheme;
    EnvLookup env = [&](const std::string& name) -> std::optional<std::string> {
      auto it = vars.find(name);
      return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    int asked = 0;
    QuietCommand run = [&](const std::vector<std::string>& argv) {
      ++asked;
      EXPECT_EQ(argv.front(), "gdbus");
      EXPECT_EQ(argv.back(), "color-scheme");
      return c.portal;
    };
    EXPECT_EQ(DesktopPrefersDark(env, run), c.want);
    // Counting the calls shows that without a bus the command is not even started, though the fake
    // would have answered dark.
    EXPECT_EQ(asked, c.bus ? 1 : 0);
  }
}

TEST(DesktopAppearance, CommandsRunQuietlyAndWithinTheirTime) {
  // Only standard output is returned, with its newline; the line sent to standard error is left
  // out.
  EXPECT_EQ(RunQuietly({"sh", "-c", "echo out; echo spill >&2"}, 10s), "out\n");
  EXPECT_EQ(RunQuietly({"sh", "-c", "echo out; exit 3"}, 10s), std::nullopt) << "a failed command says nothing";
  EXPECT_EQ(RunQuietly({"no-such-program-anywhere"}, 10s), std::nullopt);
  EXPECT_EQ(RunQuietly({}, 10s), std::nullopt);
  // The sleep is far longer than the 50 ms allowed, so the call can return early only by giving up
  // on it.
  EXPECT_EQ(RunQuietly({"sleep", "30"}, 50ms), std::nullopt) << "stopped at its time-out";
}

}  // namespace
}  // namespace wr::app
