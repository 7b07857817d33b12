// What the desktop says about its colours and folders comes from outside the process: the
// portal's answer printed by gdbus, the GTK_THEME variable and user-dirs.dirs. Any text is
// read without harm.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/DesktopAppearance.h"
#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)wr::app::ParsePortalColorScheme(text);
  (void)wr::app::GtkThemePrefersDark(text);
  (void)wr::app::PicturesDirOf(text, "/home/player");
  return 0;
}
