#pragma once
// The news panel (on the main menu's UI_PanelNews): the current news item's text, and
// its link when it has one.
//
// The scene sets RtlText (the body), LinkBtn (the link control) and Okbtn (close).

#include "menu/MenuSeams.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::net {
class News;
}

namespace wr::menu {

class NewsPanel final : public platform::Component, public NewsPanelView {
public:
  platform::GameObject* RtlText = nullptr;
  platform::GameObject* LinkBtn = nullptr;
  platform::GameObject* Okbtn = nullptr;
  net::News* news = nullptr;

  void SetInfo() override;
  void LinkBtnClick();
  void OkBtnClick();

protected:
  void OnShow() override { SetInfo(); }
};

}  // namespace wr::menu
