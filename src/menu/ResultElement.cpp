/*
 * Fills one history row from text values and requests the opponent's profile on a tap. setinfo has
 * to run first, because getuserprofile sends the user id it stored.
 */
#include "menu/ResultElement.h"

#include "menu/MainMenuHandler.h"
#include "menu/MenuSeams.h"
#include "names/Names.h"
#include "net/NetHandler.h"
#include "platform/Engine.h"
#include "platform/JsonText.h"

namespace wr::menu {

namespace {

void SetText(platform::GameObject* o, const std::string& value) {
  if (o && o->text) o->text->text = value;
}

// Compares pointers: the entry equal to shown goes on and the others go off, so a reused row keeps
// no earlier background. Null entries are skipped.
void ShowOnly(platform::GameObject* shown, std::initializer_list<platform::GameObject*> all) {
  for (auto* o : all)
    if (o) o->SetActive(o == shown);
}

}  // namespace

void ResultElement::setinfo(const std::string& OpponentUserId, const std::string& OpponentName,
                            const std::string& OpponentAvatar, const std::string& matchAnswer,
                            const std::string& matchStatus, const std::string& level) {
  userid = OpponentUserId;
  SetText(RtlText_Playername, OpponentName);
  SetText(RtlText_LevelNumber, level);
  SetText(RtlText_AnswerWord, matchAnswer);
  auto* picture = GeneralAvatar ? GeneralAvatar->GetComponent<AvatarPicture>() : nullptr;
  // An avatar id that is not a number shows the plain avatar 0.
  const int avatar = platform::ReadInt32(platform::Json(OpponentAvatar)).value_or(0);
  const auto backs = {ImageBackDraw, ImageBackWin, ImageBackLose};
  // The status selects both the background and the picture's frame. Any other status text leaves
  // both as they were, though the texts above have already changed.
  if (matchStatus == "draw") {
    ShowOnly(ImageBackDraw, backs);
    if (picture) picture->SetAvatar(avatar);
  } else if (matchStatus == "victory") {
    ShowOnly(ImageBackWin, backs);
    if (picture) picture->setwin(avatar);
  } else if (matchStatus == "defeat") {
    ShowOnly(ImageBackLose, backs);
    if (picture) picture->setLose(avatar);
  }
}

void ResultElement::getuserprofile() {
  if (userid.empty()) return;
  auto* api = engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
  if (!api) return;
  // Raised only after the client was found, so a missing client cannot leave the overlay up with
  // no request running.
  if (auto* menu = engine().FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu)) menu->ShowLoading(true);
  api->GetOtheruserProfile(userid);
}

}  // namespace wr::menu
