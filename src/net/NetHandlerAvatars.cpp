// Avatar endpoints: the catalogue, choosing an avatar and buying one.

#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/NetHandler.h"
#include "net/NetHandlerInternal.h"
#include "net/NetSeams.h"
#include "net/userInfo.h"
#include "platform/JsonText.h"

namespace wr::net {

using platform::Json;

void NetHandler::AvatarList() {
  Send("POST", "api/assets/list", platform::WriteJson(Json::array({1})), kJson, &NetHandler::AvatarListAnswer);
}

void NetHandler::AvatarListAnswer(const HttpResponse& answer) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  ReadAnswer("avatar catalogue", [&] {
    ParseResponse(answer.body);
    if (!response.is_array()) throw platform::JsonReadError("the catalogue is not a list");
    auto& catalogue = Store<AvatarsStatus>(gameObject());
    for (const Json& entry : response) {
      const int id = platform::Int32At(entry, "id");
      const bool unlock = platform::Find(entry, "unlock") ? platform::BoolAt(entry, "unlock") : false;
      const std::string price = platform::TextAt(entry, "price");
      const auto dot = price.find('.');
      if (dot == std::string::npos) throw platform::JsonReadError("a price without \".\"");
      auto gold = platform::ReadInt32(Json(price.substr(dot + 1)));
      if (!gold) throw platform::JsonReadError("a price that is not a whole number");
      catalogue.checkStatus(id, unlock, *gold);
    }
  });
}

void NetHandler::ChangeAvatar(int id) {
  Json body = Json::object();
  body["avatar"] = id;
  Send("POST", "api/account", platform::WriteJson(body), kJson,
       [this, id](const HttpResponse& answer) { ChangeAvatarAnswer(answer, id); });
}

void NetHandler::ChangeAvatarAnswer(const HttpResponse& answer, int id) {
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu);
  if (menu)
    if (auto* header = menu->Header()) header->SetAvatar(id);
  Profile().Avatar = id;
  if (menu)
    if (auto* grid = menu->AvatarGrid()) grid->SetAvatarList();
}

void NetHandler::UnlockAvatar(int id) {
  // A second tap of the buy button while the first is on its way would pay again.
  if (!unlocking_.insert(id).second) {
    platform::Log::Info("avatar " + std::to_string(id) + " is being bought already");
    return;
  }
  Send("POST", "api/assets/unlock?assetId=" + std::to_string(id), "{}", kJson,
       [this, id](const HttpResponse& answer) { UnlockAvatarAnswer(answer, id); });
}

void NetHandler::UnlockAvatarAnswer(const HttpResponse& answer, int id) {
  unlocking_.erase(id);
  if (!IsSuccess(answer.status)) {
    OpenErrorconnection();
    return;
  }
  ChangeAvatar(id);  // a bought avatar is also chosen
  if (auto* menu = Screen<MainMenuRecords>(names::object::Canvas_MainMenu)) menu->BackBtn();  // the buy panel
  auto& catalogue = Store<AvatarsStatus>(gameObject());
  // The header's gold runs down by the price once: an entry owned already (an answer to
  // a repeated purchase) costs nothing more.
  for (const AvatarsInfo& entry : catalogue.avatars)
    if (entry.Id == id && !entry.Unlock && !entry.Free) Profile().addGold(-entry.value);
  catalogue.Unlock(id);
}

}  // namespace wr::net
