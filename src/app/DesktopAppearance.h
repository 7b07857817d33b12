#pragma once
// Whether the desktop asks applications for dark colours, read quietly: the freedesktop
// settings portal's org.freedesktop.appearance color-scheme (through gdbus, when a
// session bus is named), else the GTK_THEME variable. Nothing is printed when neither
// can be read.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"

namespace wr::app {

// Runs a program by its argument list (no shell) with no input and its errors dropped;
// its standard output when it exits with status 0 within the time-out.
using QuietCommand = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;
std::optional<std::string> RunQuietly(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

// True for dark, false for light, nullopt when the desktop states no preference.
std::optional<bool> DesktopPrefersDark(const EnvLookup& env, const QuietCommand& run);
std::optional<bool> DesktopPrefersDark();

// The portal's answer as gdbus prints it, "(<<uint32 1>>,)": 1 dark, 2 light, 0 none.
std::optional<bool> ParsePortalColorScheme(std::string_view gdbusOutput);
// "Adwaita:dark" and "Adwaita-dark" ask for dark; any other theme states nothing.
std::optional<bool> GtkThemePrefersDark(std::string_view gtkTheme);

}  // namespace wr::app
