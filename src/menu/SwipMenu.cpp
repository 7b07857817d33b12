#include "menu/SwipMenu.h"

#include <algorithm>
#include <string>

#include "names/Names.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::menu {

namespace {

constexpr int kFront = 2;  // the sibling position drawn above the other two cards

void SetText(platform::GameObject* o, int value) {
  if (o && o->text) o->text->text = std::to_string(value);
}

// A list shorter than the row of cards gives 0, so the label reads 0.
int At(const std::vector<std::int32_t>& list, std::size_t i) { return i < list.size() ? list[i] : 0; }

}  // namespace

int SwipMenu::ZoneOf(float p) {
  if (p <= 0.33f) return 0;
  if (p >= 0.34f && p <= 0.66f) return 1;
  if (p >= 0.67f) return 2;
  return -1;
}

void SwipMenu::OnFirstShow() {
  userInfo = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  if (gameObject().scroll) scroll = &*gameObject().scroll;
  if (scroll) y = scroll->normalizedPosition.y;
  setInfo();
}

void SwipMenu::setInfo() {
  if (!userInfo) return;
  for (std::size_t i = 0; i < Leagues.size(); ++i) {
    SetText(Leagues[i].Reward, At(userInfo->LeaguesWinnerGold, i));
    SetText(Leagues[i].RewardScoreNumber, At(userInfo->LeaguesGrail, i));
    SetText(Leagues[i].Entrance, At(userInfo->LeaguesEnteryGold, i));
  }
}

float SwipMenu::Ease(float value, float target) const {
  // At speed 10 a frame of 0.016 s covers 0.16 of the remaining way; the clamp keeps a long frame
  // from overshooting the target.
  const float t = std::clamp(speed * static_cast<float>(engine().time().deltaTime), 0.f, 1.f);
  return value + (target - value) * t;
}

void SwipMenu::Focus(int focused) {
  for (int i = 0; i < static_cast<int>(Leagues.size()); ++i) {
    LeaguesItems& card = Leagues[static_cast<std::size_t>(i)];
    if (card.leagues) card.leagues->rect.scale = Ease(card.leagues->rect.scale, i == focused ? scalup : scalDown);
    if (card.LeagueEffects) card.LeagueEffects->SetActive(i == focused);
  }
  if (focused < static_cast<int>(Leagues.size()))
    if (auto* card = Leagues[static_cast<std::size_t>(focused)].leagues) card->SetSiblingIndex(kFront);
}

void SwipMenu::Snap() {
  static constexpr float kSlot[] = {0, 0.5f, 1};
  scroll->normalizedPosition = {Ease(scroll->normalizedPosition.x, kSlot[std::clamp(index, 0, 2)]), y};
  if (index >= 0 && index < static_cast<int>(Leagues.size()))
    if (auto* card = Leagues[static_cast<std::size_t>(index)].leagues) card->SetSiblingIndex(kFront);
  // Each easing frame asks for the flag to be cleared 0.2 seconds later.
  Invoke("DisableChange", 0.2, [this] { DisableChange(); });
}

void SwipMenu::OnFrame() {
  if (!scroll) return;
  const int zone = ZoneOf(scroll->normalizedPosition.x);
  if (zone >= 0) Focus(zone);
  if (engine().input().PrimaryPointerReleased()) {
    // A release in a gap, such as 0.335, keeps the previous index, so the view eases back to that
    // card.
    if (zone >= 0) index = zone;
    ChangeFlag = true;
  }
  if (ChangeFlag) Snap();
}

// Work while the row snaps to a card or a card grows or shrinks to its size.
double SwipMenu::SecondsUntilFrameWork() const {
  if (!scroll) return kNoFrameWork;
  if (ChangeFlag) return 0;
  const int zone = ZoneOf(scroll->normalizedPosition.x);
  if (zone < 0) return kNoFrameWork;
  for (int i = 0; i < static_cast<int>(Leagues.size()); ++i) {
    const platform::GameObject* card = Leagues[static_cast<std::size_t>(i)].leagues;
    if (card && std::abs(card->rect.scale - (i == zone ? scalup : scalDown)) > 1e-3f) return 0;
  }
  return kNoFrameWork;
}

}  // namespace wr::menu
