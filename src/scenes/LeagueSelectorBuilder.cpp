// The league selector: three cards in a sideways scroll view, the focused one full size
// with its start strip, the view snapping to a card when the pointer is released.

#include <array>

#include "menu/GameRules.h"
#include "menu/LeagueMemory.h"
#include "menu/MainMenuHandler.h"
#include "menu/SwipMenu.h"
#include "menu/TextOnShow.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "scenes/MainMenuParts.h"
#include "scenes/MatchNames.h"

namespace wr::scenes {

namespace colors = ui::colors;
using ui::GameObject;

namespace {

constexpr float kViewWidth = 720, kViewHeight = 490;
constexpr float kCardWidth = 460, kCardHeight = 460, kCardSpacing = 500;

// The band colour of each league card, by MatchType.
const std::array<ui::Color, 3> kLeagueColors = {colors::Bronze, colors::Silver, colors::GoldColor};

// One label and its number, a row of the card's body.
GameObject& Row(GameObject& body, const std::string& name, const char* label, float y, bool coin) {
  GameObject& caption = ui::RtlText(body, "RtlText_" + name + "Label", label, 30);
  caption.text->align = platform::TextAlign::Right;
  ui::Place(caption, {1, 1}, {-30, y}, {200, 50});
  if (coin) return CoinAmount(body, name, 32, {0, 1}, {40, y}, 150);
  GameObject& number = ui::Text(body, name, "", 32);
  number.text->align = platform::TextAlign::Right;
  ui::Place(number, {0, 1}, {40, y}, {150, 50});
  return number;
}

menu::LeaguesItems Card(GameObject& content, int i, menu::MainMenuHandler& menu, menu::LeagueMemory& memory) {
  const auto league = static_cast<std::size_t>(i);
  GameObject& card = ui::Button(
      content, "Button_League" + std::to_string(i), "",
      [&menu, &memory, i] {
        memory.Chosen(i);
        menu.StartMatchReq(i);
      },
      colors::Card);
  card.image->cornerRadius = 36;
  // Centred on its slot (normalized positions 0, 0.5 and 1), and scaled about its middle.
  ui::Place(card, {0, 0.5f}, {kViewWidth / 2 + kCardSpacing * static_cast<float>(i), 0}, {kCardWidth, kCardHeight});
  card.rect.pivot = {0.5f, 0.5f};

  GameObject& band = ui::Image(card, "Band", "", kLeagueColors[league]);
  band.image->cornerRadius = 36;
  ui::Strip(band, true, 110);
  GameObject& title = ui::RtlText(band, "RtlText_Name", kMatchNames[league], 44, colors::TextOn(kLeagueColors[league]));
  title.text->bold = true;
  ui::Stretch(title, 10);

  menu::LeaguesItems item;
  item.leagues = &card;
  item.RewardScoreNumber = &Row(card, "RewardScoreNumber", "جام برنده", -122, false);
  item.Reward = &Row(card, "Reward", "جایزه برنده", -176, true);
  item.Entrance = &Row(card, "Entrance", "هزینه ورود", -230, true);
  // The match's clock, from the same settings.
  GameObject& clock = Row(card, "Clock", "زمان بازی", -284, false);
  card.AddComponent<menu::TextOnShow>(&clock, [i](platform::Engine& engine) {
    const auto* rules = engine.FindComponent<net::userInfo>(names::object::Gamemanager);
    const auto league = static_cast<std::size_t>(i);
    return rules && league < rules->LeaguesTime.size() ? menu::ClockText(rules->LeaguesTime[league]) : "-";
  });

  // On the card in focus only: the call to start.
  GameObject& start = ui::Image(card, "LeagueEffects", "", colors::Primary);
  start.image->cornerRadius = 28;
  ui::Place(start, {0.5f, 0}, {0, 24}, {kCardWidth - 80, 86});
  GameObject& label = ui::RtlText(start, "RtlText_Start", "شروع مسابقه", 36, colors::TextOn(colors::Primary));
  label.text->bold = true;
  ui::Stretch(label, 6);
  item.LeagueEffects = &start;
  return item;
}

}  // namespace

void BuildLeagueSelector(GameObject& leagues, menu::MainMenuHandler& menu) {
  ui::Place(leagues, {0.5f, 1}, {0, -10}, {kViewWidth, kViewHeight});
  leagues.scroll = platform::ScrollViewWidget{};
  leagues.scroll->horizontal = true;
  leagues.scroll->vertical = false;
  leagues.scroll->normalizedPosition = {0, 1};
  GameObject& content = leagues.AddChild("Content");
  content.rect.anchorMin = content.rect.anchorMax = content.rect.pivot = {0, 0.5f};
  content.rect.sizeDelta = {kViewWidth + 2 * kCardSpacing, kViewHeight};
  auto& swipe = leagues.AddComponent<menu::SwipMenu>();
  // Twice the default rate: the snap's 0.2 s bring a card all but exactly into its slot.
  swipe.speed = 20;
  auto& memory = leagues.AddComponent<menu::LeagueMemory>(swipe);
  for (int i = 0; i < 3; ++i) swipe.Leagues.push_back(Card(content, i, menu, memory));
}

}  // namespace wr::scenes
