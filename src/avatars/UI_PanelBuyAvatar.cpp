/*
 * Fills the purchase dialog for one avatar and sends the purchase. SetAvatarId must come before
 * SetAvatar, which buys the stored id; each show of the panel clears the flag that blocks a second
 * purchase.
 */
#include "avatars/UI_PanelBuyAvatar.h"

#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "net/AvatarsStatus.h"
#include "net/NetHandler.h"
#include "platform/Engine.h"

namespace wr::avatars {

void UI_PanelBuyAvatar::SetAvatarId(int avatarId) {
  id = avatarId;
  if (auto* picture = Picture ? Picture->GetComponent<menu::AvatarPicture>() : nullptr) picture->SetAvatar(id);
  auto* catalogue = engine().FindComponent<net::AvatarsStatus>(names::object::Gamemanager);
  if (!catalogue || !Price || !Price->text) return;
  for (const net::AvatarsInfo& entry : catalogue->avatars)
    if (entry.Id == id) Price->text->text = std::to_string(entry.value);
}

void UI_PanelBuyAvatar::SetAvatar() {
  if (confirmed_) return;  // one purchase per opening
  auto* api = engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
  if (!api) return;
  // Set only once the handler is found, so a tap that could send nothing does not block the next.
  confirmed_ = true;
  if (auto* menu = engine().FindComponent<menu::MainMenuHandler>(names::object::Canvas_MainMenu))
    menu->ShowLoading(true);
  api->UnlockAvatar(id);
}

}  // namespace wr::avatars
