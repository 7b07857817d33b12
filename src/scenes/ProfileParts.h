#pragma once
// Parts of the profile screens: a card on a panel and a caption-and-value row on it.

#include <string>

#include "scenes/UiKit.h"

namespace wr::scenes {

// A rounded card across the panel, `top` below the panel's top edge.
ui::GameObject& ProfileCard(ui::GameObject& panel, const char* name, float top, float height);
// A row of a card: its caption on the right, its value (the returned text) on the left.
ui::GameObject& StatRow(ui::GameObject& card, const std::string& name, const char* caption, float y);

}  // namespace wr::scenes
