/*
 * Clamps the scroll position each frame; an object without a scroll view is left alone.
 */
#include "menu/ControlList.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace wr::menu {

void ControlList::OnFrame() {
  auto& scroll = gameObject().scroll;
  if (!scroll) return;
  scroll->normalizedPosition.y = std::clamp(scroll->normalizedPosition.y, 0.f, 1.f);
}

}  // namespace wr::menu
