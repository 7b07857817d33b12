#pragma once
// The avatar picture shown on every screen: the picture of one catalogue entry, with a
// plain, win, loss or rank frame around it.
//
// The scene sets (all optional; a missing object is skipped):
//   ImageAvatar                                  the object whose image shows the picture
//   ImageFrame1st ImageFrame2st ImageFrame3st    rank frames
//   ImageFrameWin ImageFrameLose                 result frames
//   ImageFrameGeneral                            the plain frame

#include "menu/MenuSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::net {
class AvatarsStatus;
class userInfo;
}  // namespace wr::net

namespace wr::avatars {

class Avatar final : public platform::Component, public menu::AvatarPicture {
public:
  platform::GameObject* ImageAvatar = nullptr;
  net::userInfo* userInfo = nullptr;
  net::AvatarsStatus* AvatarsStatus = nullptr;
  platform::GameObject* ImageFrame1st = nullptr;
  platform::GameObject* ImageFrame2st = nullptr;
  platform::GameObject* ImageFrame3st = nullptr;
  platform::GameObject* ImageFrameWin = nullptr;
  platform::GameObject* ImageFrameLose = nullptr;
  platform::GameObject* ImageFrameGeneral = nullptr;

  // The picture of entry `index`; the frames stay as they are.
  void SetAvatar(int index) override;
  // The picture with only the win frame (loss and plain frames hidden).
  void setwin(int index) override;
  // The picture with only the loss frame (win and plain frames hidden).
  void setLose(int index) override;
  // Rank 1, 2 or 3 shows that rank's frame and hides the plain one, leaving the other
  // rank frames as they are; any other rank hides the rank frames and shows the plain one.
  void SetBag(int Rank) override;

  // The picture id shown for an avatar id: the catalogue entry's picture; an id outside
  // the catalogue shows entry 0, the avatar of players who chose none.
  std::string PictureOf(int index) const;

private:
  void TakeCatalogue();
};

}  // namespace wr::avatars
