#pragma once
// Fills the news panel's message with the body of the news item on "Gamemanager". A
// plain stand-in until the news screen brings its own.

#include "menu/MenuSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::menu {

class NewsText final : public platform::Component, public NewsPanelView {
public:
  platform::GameObject* Message = nullptr;  // an object with a text widget
  void SetInfo() override;
};

}  // namespace wr::menu
