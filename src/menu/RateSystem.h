#pragma once
// The store-rating prompt (on the main menu's UI_PanelRating): five rating controls. Any
// answer is remembered, so the prompt never returns; a rating of 4 or 5 opens the store's
// rating page, or the game's store web page where no store app takes the request.

#include <string>

#include "platform/Component.h"

namespace wr::menu {

class RateSystem final : public platform::Component {
public:
  std::string StoreWebHost;  // "https://host" of the store's web pages, a setting

  void RateBtn(int Value);
  // Asks the store app for its rating page; false when no app took the request.
  bool intent();
};

}  // namespace wr::menu
