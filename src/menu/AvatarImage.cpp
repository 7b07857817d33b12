/*
 * Turns an avatar id into a picture name, treating negative ids as 0.
 */
#include "menu/AvatarImage.h"

#include <string>

#include "platform/GameObject.h"

namespace wr::menu {

void AvatarImage::SetAvatar(int id) {
  if (id < 0) id = 0;
  shown = id;
  platform::GameObject& o = gameObject();
  if (!o.image) o.image = platform::ImageWidget{};
  o.image->picture = "avatar_" + std::to_string(id);
}

}  // namespace wr::menu
