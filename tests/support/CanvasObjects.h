#pragma once
// Objects placed on the 720 x 1280 canvas by rectangles measured from the parent's top
// left, as a screen's drawing shows them: boxes, labels and a full-canvas root.

#include <string>

#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"

namespace wr::testing {

// A layout rectangle at canvas position (x, y) from the parent's top-left, w x h.
platform::RectTransform At(float x, float y, float w, float h);

platform::GameObject& AddBox(platform::GameObject& parent, const std::string& name, platform::RectF r,
                             platform::Color c, float radius = 0);
// A label in Color::Text.
platform::GameObject& AddLabel(platform::GameObject& parent, const std::string& name, platform::RectF r,
                               const std::string& text, bool rtl, platform::TextAlign align, float size = 48);

// A full-canvas root object added to the engine's active scene.
platform::GameObject& AddCanvasRoot(platform::Engine& engine, const std::string& name);

}  // namespace wr::testing
