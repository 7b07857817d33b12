#pragma once
// The paged vertical lists of the menu (leaderboards, history): rows made from a template
// ten at a time, each time the view reaches its bottom, under a content object whose
// height follows the rows made.

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace wr::menu {

inline constexpr int kPageRows = 10;
inline constexpr float kNearBottom = 0.05f;  // normalized vertical position
inline constexpr float kListPadding = 300;   // below the rows: room for the own row over them

// The rows a list holds after a page at its bottom: all of them when at most a page is
// left, else one page more.
int NextPageEnd(int end, int total);

// The rows of a list and the view that scrolls them.
struct ListRows {
  platform::GameObject* content = nullptr;  // the scroll view's first child
  platform::GameObject* view = nullptr;     // the object with the scroll view
  float rowHeight = 120;

  // Destroys every row and shows the top of the list.
  void Clear() const;
  // Makes row k from the template, placed in its slot.
  platform::GameObject& Add(platform::Engine& engine, const platform::ObjectTemplate& row, int k) const;
  // Sets the content's height for `rows` rows; rows already in view stay where they are.
  void Resize(int rows) const;
  // True when the view shows the list's bottom (or near it).
  bool AtBottom() const;
};

}  // namespace wr::menu
