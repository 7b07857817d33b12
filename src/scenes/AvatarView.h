#pragma once
// The avatar picture object of the screens: six frame discs behind the picture, and the
// Avatar component that switches them. Only the plain frame shows at first.

#include <string>

#include "avatars/Avatar.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

// An avatar `size` units across under `parent`, named `name`; place it with ui::Place.
avatars::Avatar& AvatarView(ui::GameObject& parent, std::string name, float size);

}  // namespace wr::scenes
