/*
 * Builds a round avatar by stacking same-sized coloured discs under a slightly smaller picture,
 * and gives the Avatar component a pointer to each layer so that it can switch frames.
 */
#include "scenes/AvatarView.h"

namespace wr::scenes {

namespace colors = ui::colors;

avatars::Avatar& AvatarView(ui::GameObject& parent, std::string name, float size) {
  ui::GameObject& root = parent.AddChild(std::move(name));
  root.rect.sizeDelta = {size, size};
  auto frame = [&](const char* frameName, ui::Color color, bool shown) {
    ui::GameObject& f = ui::Image(root, frameName, "", color);
    // A radius of half the side makes the square a disc.
    f.image->cornerRadius = size / 2;
    ui::Stretch(f);
    f.SetActive(shown);
    return &f;
  };
  auto& avatar = root.AddComponent<avatars::Avatar>();
  avatar.ImageFrameGeneral = frame("ImageFrameGeneral", colors::Card, true);
  avatar.ImageFrameWin = frame("ImageFrameWin", colors::Primary, false);
  avatar.ImageFrameLose = frame("ImageFrameLose", colors::Danger, false);
  avatar.ImageFrame1st = frame("ImageFrame1st", colors::GoldColor, false);
  avatar.ImageFrame2st = frame("ImageFrame2st", colors::Silver, false);
  avatar.ImageFrame3st = frame("ImageFrame3st", colors::Bronze, false);
  ui::GameObject& picture = ui::Image(root, "ImageAvatar", "avatar_0");
  picture.image->cornerRadius = size / 2;
  // The inset keeps the frame visible as a ring around the picture: 8 units when size is 100. The
  // picture is added last so that it lies over the frames.
  ui::Stretch(picture, size * 0.08f);
  avatar.ImageAvatar = &picture;
  return avatar;
}

}  // namespace wr::scenes
