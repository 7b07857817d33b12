/*
 * Puts a catalogue entry's picture on an object and switches the frames around it. Each setter
 * first looks the catalogue up again through TakeCatalogue; SetAvatar then asks PictureOf for the
 * picture id. The win and loss setters build on SetAvatar, while SetBag changes frames only.
 */
#include "avatars/Avatar.h"

#include <string>

#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::avatars {

namespace {
void Show(platform::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void Avatar::TakeCatalogue() {
  platform::Engine& e = engine();
  AvatarsStatus = e.FindComponent<net::AvatarsStatus>(names::object::Gamemanager);
  userInfo = e.FindComponent<net::userInfo>(names::object::Gamemanager);
}

std::string Avatar::PictureOf(int index) const {
  if (AvatarsStatus && !AvatarsStatus->avatars.empty()) {
    const auto& entries = AvatarsStatus->avatars;
    // The index is a position in the vector, not an entry's Id: with 12 entries, 11 gives the last
    // one, while 12 and -1 both fall back to entry 0.
    const bool known = index >= 0 && static_cast<std::size_t>(index) < entries.size();
    return entries[known ? static_cast<std::size_t>(index) : 0].avatarsprite;
  }
  // No catalogue (a scene shown before start-up): the built-in picture of that id.
  return "avatar_" + std::to_string(index >= 0 ? index : 0);
}

void Avatar::SetAvatar(int index) {
  TakeCatalogue();
  // Without an ImageAvatar object the picture goes on this component's own object.
  platform::GameObject* picture = ImageAvatar ? ImageAvatar : &gameObject();
  if (!picture->image) picture->image = platform::ImageWidget{};
  picture->image->picture = PictureOf(index);
}

void Avatar::setwin(int index) {
  SetAvatar(index);
  Show(ImageFrameWin, true);
  Show(ImageFrameLose, false);
  Show(ImageFrameGeneral, false);
}

void Avatar::setLose(int index) {
  SetAvatar(index);
  Show(ImageFrameLose, true);
  Show(ImageFrameWin, false);
  Show(ImageFrameGeneral, false);
}

void Avatar::SetBag(int Rank) {
  TakeCatalogue();
  platform::GameObject* ranks[] = {ImageFrame1st, ImageFrame2st, ImageFrame3st};
  if (Rank >= 1 && Rank <= 3) {
    Show(ranks[Rank - 1], true);
    Show(ImageFrameGeneral, false);
    return;
  }
  for (auto* frame : ranks) Show(frame, false);
  Show(ImageFrameGeneral, true);
}

}  // namespace wr::avatars
