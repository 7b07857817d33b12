/*
 * Holds one code while the panel waits for an answer: OkBtn submits it through NetHandler,
 * NoThanks discards it, and both hide the panel.
 */
#include "menu/AccountLinkPanel.h"

#include <utility>

#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "net/NetHandler.h"
#include "platform/Engine.h"

namespace wr::menu {

void AccountLinkPanel::Ask(const std::string& code) {
  code_ = code;
  gameObject().SetActive(true);
}

void AccountLinkPanel::OkBtn() {
  // Emptied as it is read, so a second press stops at the empty check below and cannot submit the
  // code twice.
  const std::string code = std::exchange(code_, {});
  gameObject().SetActive(false);
  auto* api = engine().FindComponent<net::NetHandler>(names::object::Gamemanager);
  if (code.empty() || !api) return;
  if (auto* menu = engine().FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu)) menu->ShowLoading(true);
  api->SetRegisterGmail(code);
}

void AccountLinkPanel::NoThanks() {
  code_.clear();
  gameObject().SetActive(false);
}

}  // namespace wr::menu
