/*
 * Turns the command line and environment into settings and runs the app with them; settings that
 * fail to load give status 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Settings.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  wr::app::SettingsResult loaded = wr::app::LoadSettings(args, wr::app::ProcessEnvironment());
  if (!loaded.settings) {
    std::cerr << "wordrace: " << loaded.error << "\n";
    return 2;
  }
  return wr::app::App(std::move(*loaded.settings), std::cout, std::cerr).Run();
}
