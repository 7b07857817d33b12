#include "render/FrontEnd.h"

namespace wr::render {

using platform::GameObject;

std::optional<RectF> FrontEnd::CanvasRectOf(const GameObject& object) const {
  auto n = Locate(&object);
  if (!n) return std::nullopt;
  return n->OnCanvas();
}

GameObject* FrontEnd::ButtonAt(float x, float y) const { return HitTest(x, y).button; }

GameObject* FrontEnd::focusedInput() const { return focused_ && Locate(focused_) ? focused_ : nullptr; }

}  // namespace wr::render
