/*
 * Copies the current news item into the panel on each show and closes it through the menu's back
 * step.
 */
#include "menu/NewsPanel.h"

#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "net/News.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace wr::menu {

void NewsPanel::SetInfo() {
  // Without a news component the widgets keep their content, and LinkBtnClick skips the address.
  news = engine().FindComponent<net::News>(names::object::Gamemanager);
  if (!news) return;
  if (LinkBtn) LinkBtn->SetActive(!news->Link.empty());
  if (RtlText && RtlText->text) RtlText->text->text = news->Body;
}

void NewsPanel::LinkBtnClick() {
  // Only web addresses are handed on (the device bridge refuses any other).
  if (news && !engine().device().OpenAddress(news->Link)) platform::Log::Warn("the news link could not be opened");
  // The panel closes even when the address was refused.
  OkBtnClick();
}

void NewsPanel::OkBtnClick() {
  if (auto* menu = engine().FindComponent<MainMenuHandler>(names::object::Canvas_MainMenu)) menu->BackBtn();
}

}  // namespace wr::menu
