/*
 * Sets a resolution 720 wide in the screen's proportions and anchors the object to the safe area.
 */
#include "menu/SafeArea.h"

#include <cmath>

#include "platform/Engine.h"

namespace wr::menu {

void SafeArea::OnFirstShow() {
  platform::ScreenState& screen = engine().screen();
  const float W = static_cast<float>(screen.width);
  const float H = static_cast<float>(screen.height);
  if (W <= 0 || H <= 0) return;  // no screen yet: nothing to fit
  const double aspect = static_cast<double>(screen.width) / screen.height;
  screen.resolutionWidth = 720;
  // A 1080 by 2400 screen has aspect 0.45, giving 1600. The small addend keeps rounding just below
  // a whole number from losing a row.
  screen.resolutionHeight = static_cast<int>(std::floor(720.0 / aspect + 1e-9));
  screen.fullScreen = true;
  const platform::ScreenRect& s = screen.safeArea;
  platform::RectTransform& rect = gameObject().rect;
  rect.anchorMin = {s.x / W, s.y / H};
  rect.anchorMax = {(s.x + s.width) / W, (s.y + s.height) / H};
}

}  // namespace wr::menu
