#include "menu/HowToPlay.h"

#include "menu/GameRules.h"
#include "names/Names.h"
#include "net/userInfo.h"
#include "platform/Engine.h"

namespace wr::menu {

namespace {

void SetText(platform::GameObject* o, const std::string& text) {
  if (o && o->text) o->text->text = text;
}

}  // namespace

void HowToPlay::SetInfo() {
  const auto* rules = engine().FindComponent<net::userInfo>(names::object::Gamemanager);
  if (!rules) return;
  for (std::size_t match = 0; match < Leagues.size(); ++match) {
    const LeagueRow& row = Leagues[match];
    SetText(row.fee, SettingAt(rules->LeaguesEnteryGold, match));
    SetText(row.prize, SettingAt(rules->LeaguesWinnerGold, match));
    SetText(row.trophies, SettingAt(rules->LeaguesGrail, match));
    SetText(row.clock, match < rules->LeaguesTime.size() ? ClockText(rules->LeaguesTime[match]) : "-");
  }
  for (int type = 0; type < 3; ++type)
    for (int match = 0; match < 4; ++match)
      SetText(HintPrices[static_cast<std::size_t>(type)][static_cast<std::size_t>(match)],
              HintPriceText(*rules, match, type));
  SetText(RtlText_Tries, TriesRule(*rules));
  SetText(RtlText_Experience, ExperienceRule(*rules));
  SetText(RtlText_Weekly, WeeklyRule(*rules));
}

}  // namespace wr::menu
