#pragma once
// The league selector on the main menu's sideways scroll view: labels each card with its
// prize, trophies and entry fee, makes the card in focus (by the scroll position) stand
// out, and when the pointer is released eases the view so the chosen card sits in its
// slot (cards at normalized positions 0, 0.5 and 1).
//
// The scene sets Leagues (three cards); the scroll view is the component's own object.

#include <vector>

#include "menu/LeaguesItems.h"
#include "platform/Component.h"

namespace wr::net {
class userInfo;
}

namespace wr::menu {

class SwipMenu final : public platform::Component {
public:
  std::vector<LeaguesItems> Leagues;
  net::userInfo* userInfo = nullptr;
  platform::ScrollViewWidget* scroll = nullptr;
  float scalDown = 0.85f;
  float scalup = 1;
  float speed = 10;
  int index = 0;
  bool ChangeFlag = true;
  float y = 0;

  void setInfo();
  void DisableChange() { ChangeFlag = false; }

  // The league whose zone holds the horizontal position p; -1 in the gaps between zones.
  static int ZoneOf(float p);

protected:
  void OnFirstShow() override;
  void OnFrame() override;
  double SecondsUntilFrameWork() const override;

private:
  float Ease(float value, float target) const;
  void Focus(int focused);
  void Snap();
};

}  // namespace wr::menu
