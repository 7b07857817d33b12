/*
 * Copies the news body into the message widget, whose text stays unchanged when there is no news
 * component.
 */
#include "menu/NewsText.h"

#include "names/Names.h"
#include "net/News.h"
#include "platform/Engine.h"

namespace wr::menu {

void NewsText::SetInfo() {
  net::News* news = engine().FindComponent<net::News>(names::object::Gamemanager);
  if (!news || !Message || !Message->text) return;
  Message->text->text = news->Body;
}

}  // namespace wr::menu
