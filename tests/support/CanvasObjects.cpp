/*
 * Places tests' objects by rectangles whose y runs down from the parent's top edge. AddBox and
 * AddLabel both add a child, convert its rectangle through At and give it a widget, while
 * AddCanvasRoot makes the stretched root such children can hang from.
 */
#include "support/CanvasObjects.h"

#include <memory>

namespace wr::testing {

using platform::Color;
using platform::GameObject;

platform::RectTransform At(float x, float y, float w, float h) {
  platform::RectTransform r;
  r.anchorMin = r.anchorMax = {0, 1};
  r.pivot = {0, 1};
  // Layout y grows upwards from the anchor, so the downward y is negated: y = 100 becomes -100.
  r.anchoredPosition = {x, -y};
  r.sizeDelta = {w, h};
  return r;
}

GameObject& AddBox(GameObject& parent, const std::string& name, platform::RectF r, Color c, float radius) {
  GameObject& o = parent.AddChild(name);
  o.rect = At(r.x, r.y, r.w, r.h);
  o.image = platform::ImageWidget{};
  o.image->color = c;
  o.image->cornerRadius = radius;
  return o;
}

GameObject& AddLabel(GameObject& parent, const std::string& name, platform::RectF r, const std::string& text, bool rtl,
                     platform::TextAlign align, float size) {
  GameObject& o = parent.AddChild(name);
  o.rect = At(r.x, r.y, r.w, r.h);
  o.text = platform::TextWidget{};
  o.text->text = text;
  o.text->rightToLeft = rtl;
  o.text->align = align;
  o.text->fontSize = size;
  o.text->color = Color::Text;
  return o;
}

GameObject& AddCanvasRoot(platform::Engine& engine, const std::string& name) {
  GameObject& root = engine.AddRoot(std::make_unique<GameObject>(name));
  root.rect.anchorMin = {0, 0};
  root.rect.anchorMax = {1, 1};
  // The anchors already span the whole parent, so a zero sizeDelta leaves the root at full canvas
  // size.
  root.rect.sizeDelta = {0, 0};
  return root;
}

}  // namespace wr::testing
