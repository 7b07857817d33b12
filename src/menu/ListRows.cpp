/*
 * Places rows by index under the content object and keeps the scroll position steady as that
 * object grows.
 */
#include "menu/ListRows.h"

#include <algorithm>

namespace wr::menu {

int NextPageEnd(int end, int total) { return total - end <= kPageRows ? total : end + kPageRows; }

void ListRows::Clear() const {
  if (content) content->DestroyChildren();
  if (view && view->scroll) view->scroll->normalizedPosition.y = 1;
}

platform::GameObject& ListRows::Add(platform::Engine& engine, const platform::ObjectTemplate& row, int k) const {
  platform::GameObject& made = engine.Instantiate(row, "Row" + std::to_string(k), content);
  // Anchors and pivot sit at the top centre, so the offset is measured down from the content's top
  // edge: with a height of 120, row 3 lies at -360.
  made.rect.anchorMin = made.rect.anchorMax = made.rect.pivot = {0.5f, 1};
  made.rect.anchoredPosition = {0, -rowHeight * static_cast<float>(k)};
  return made;
}

void ListRows::Resize(int rows) const {
  if (!content) return;
  const float before = content->rect.sizeDelta.y;
  const float after = rowHeight * static_cast<float>(rows) + kListPadding;
  content->rect.sizeDelta.y = after;
  // The view's height is known when it has a fixed one (its anchors meet on y).
  if (!view || !view->scroll || view->rect.anchorMin.y != view->rect.anchorMax.y) return;
  const float viewport = view->rect.sizeDelta.y;
  const float oldRange = before - viewport, newRange = after - viewport;
  // When the content fits the view, before or after, there is no scroll distance to convert.
  if (oldRange <= 0 || newRange <= 0) return;
  float& y = view->scroll->normalizedPosition.y;
  // Normalized positions shift as the content grows. With a view of 900, going from 1500 to 2700
  // at y 0.05 gives an offset of 570 and a new y of about 0.68.
  const float offset = (1 - std::clamp(y, 0.f, 1.f)) * oldRange;  // distance scrolled from the top
  y = std::clamp(1 - offset / newRange, 0.f, 1.f);
}

bool ListRows::AtBottom() const { return view && view->scroll && view->scroll->normalizedPosition.y <= kNearBottom; }

}  // namespace wr::menu
