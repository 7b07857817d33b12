#include "menu/ControlList.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace wr::menu {

void ControlList::OnFrame() {
  auto& scroll = gameObject().scroll;
  if (!scroll) return;
  scroll->normalizedPosition.y = std::clamp(scroll->normalizedPosition.y, 0.f, 1.f);
}

// Work only when the list was scrolled past an end.
double ControlList::SecondsUntilFrameWork() const {
  const auto& scroll = gameObject().scroll;
  const bool out = scroll && (scroll->normalizedPosition.y < 0.f || scroll->normalizedPosition.y > 1.f);
  return out ? 0 : kNoFrameWork;
}

}  // namespace wr::menu
