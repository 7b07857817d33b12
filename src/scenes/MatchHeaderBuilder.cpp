#include "scenes/MatchHeaderBuilder.h"
#include "names/Names.h"

#include <string>

#include "board/IndicatorElement.h"
#include "board/WordFrame.h"
#include "scenes/AvatarView.h"
#include "scenes/ScoreMarkBuilder.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

namespace {

// Makes a coloured layer that fills its parent and starts hidden. Three of them lie over each cell
// of a mini row, so showing one recolours the cell without touching its base.
GameObject& Mark(GameObject& parent, const char* name, ui::Color color) {
  GameObject& look = ui::Image(parent, name, "", color);
  look.image->cornerRadius = 3;
  ui::Stretch(look);
  look.SetActive(false);
  return look;
}

// The time left as one text on a pill that turns red in the last seconds, and the
// draining bar under it, `y` below the top. Min and Sec hold the time's parts; they are
// not drawn.
void Clock(GameObject& parent, board::MatchHeaderBase& header, float y, float size, ui::Color ink) {
  GameObject& back = ui::Image(parent, "ClockBack", "", colors::Clear);
  back.image->cornerRadius = size * 0.7f;
  ui::Place(back, {0.5f, 1}, {0, y + 4}, {size * 3.6f, size * 1.4f + 8});
  GameObject& time = ui::Text(back, "Time", "0:00", size, ink);
  time.text->bold = true;
  ui::Stretch(time);
  header.ClockBack = &back;
  header.Time = &time;
  auto part = [&](const char* name) {
    GameObject& text = ui::Text(time, name, "0", size, ink);
    ui::Stretch(text);
    text.SetActive(false);
    return &text;
  };
  header.Min = part("Min");
  header.Sec = part("Sec");
  GameObject& track = ui::Image(parent, "TimeBar", "", colors::Card);
  track.image->cornerRadius = 8;
  ui::Place(track, {0.5f, 1}, {0, y - size * 1.5f - 4}, {200, 14});
  GameObject& mask = ui::Image(track, "TimeMask", "", colors::Primary);
  mask.image->cornerRadius = 8;
  mask.image->fill = platform::FillMethod::Horizontal;
  ui::Stretch(mask);
  header.TimeMask = &mask;
}

// A player's avatar and name, on the right (`own`) or the left; in the strip above the
// board (`compact`) also the count of guesses under the name, with its label.
void Player(GameObject& parent, board::MatchHeaderBase& header, board::UI_Header_Multiplayer* compact, bool own,
            float avatarSize) {
  const float side = own ? 1.f : 0.f, dir = own ? -1.f : 1.f;
  const std::string who = own ? "Own" : "Rival";
  const float top = compact ? -10 : -12, nameTop = top - avatarSize - (compact ? 4 : 6);
  avatars::Avatar& avatar = AvatarView(parent, who + "PlayerAvatar", avatarSize);
  ui::Place(avatar.gameObject(), {side, 1}, {dir * 14, top}, {avatarSize, avatarSize});
  GameObject& name = ui::RtlText(parent, who + "PlayerName", "", compact ? 22 : 24, colors::LightText);
  ui::Place(name, {side, 1}, {dir * 4, nameTop}, {avatarSize + 56, 32});
  (own ? header.OwnPlayerAvatar : header.RivalPlayerAvatar) = &avatar.gameObject();
  (own ? header.OwnPlayerName : header.RivalPlayerName) = &name;
  if (!compact) return;
  // Read right to left on either side: the label, then the number.
  const float line = nameTop - 34, labelWidth = 64, numberWidth = 40;
  GameObject& label = ui::RtlText(parent, "RtlText_" + who + "Guesses", "حدس‌ها", 20, colors::LightText);
  label.text->align = own ? platform::TextAlign::Right : platform::TextAlign::Left;
  ui::Place(label, {side, 1}, {own ? -14.f : 14.f + numberWidth, line}, {labelWidth, 28});
  GameObject& tries = ui::Text(parent, who + "PlayerTrys", "0", 22, colors::LightText);
  tries.text->bold = true;
  ui::Place(tries, {side, 1}, {own ? -14.f - labelWidth : 14.f, line}, {numberWidth, 28});
  (own ? compact->OwnPlayerTrys : compact->RivalPlayerTrys) = &tries;
}

// Makes an empty holder for rows. `x` is given as a positive distance from the player's own edge
// and is negated for the right side.
GameObject& RowList(GameObject& parent, const std::string& name, bool own, float x, float width, float height,
                    float y) {
  GameObject& list = parent.AddChild(name);
  ui::Place(list, {own ? 1.f : 0.f, 1}, {own ? -x : x, y}, {width, height});
  return list;
}

}  // namespace

platform::ObjectTemplate MiniRowTemplate(float mark, bool shapes) {
  return [mark, shapes](GameObject& row) {
    const float gap = mark / 6;
    row.rect.sizeDelta = {5 * mark + 4 * gap, mark * 0.85f};
    auto& marks = row.AddComponent<board::IndicatorElement>();
    for (int i = 0; i < 5; ++i) {
      GameObject& m = ui::Image(row, "Mark" + std::to_string(i), "", colors::Unscored);
      m.image->cornerRadius = 3;
      // Mark 0 on the right, like the board's cell 0.
      ui::Place(m, {1, 0.5f}, {-static_cast<float>(i) * (mark + gap), 0}, {mark, mark * 0.85f});
      auto& frame = m.AddComponent<board::WordFrame>();
      frame.ImageWrong = &Mark(m, "ImageWrong", colors::Wrong);
      frame.ImageIncluded = &Mark(m, "ImageIncluded", colors::Included);
      frame.ImageCorrect = &Mark(m, "ImageCorrect", colors::Correct);
      AddScoreMark(*frame.ImageIncluded, 1, colors::Included, MiniRowMark(mark), shapes);
      AddScoreMark(*frame.ImageCorrect, 2, colors::Correct, MiniRowMark(mark), shapes);
      marks.elements.push_back(&frame);
    }
  };
}

board::UI_Header_Multiplayer& BuildHeaderStrip(GameObject& parent, const std::string& name) {
  GameObject& strip = ui::Image(parent, name, "header", colors::Header);
  ui::Strip(strip, true, kMatchHeaderHeight);
  auto& header = strip.AddComponent<board::UI_Header_Multiplayer>();
  Clock(strip, header, -14, 44, colors::LightText);
  return header;
}

board::UI_Header_Multiplayer& BuildMatchHeader(GameObject& parent, bool singleplayer, board::Canvas_MultiPlayer& canvas,
                                               bool marks) {
  auto& header = BuildHeaderStrip(
      parent, singleplayer ? names::object::UI_Header_Singleplayer : names::object::UI_Header_Multiplayer);
  GameObject& strip = header.gameObject();
  canvas.UI_Header_Multiplayer = &strip;
  Player(strip, header, singleplayer ? nullptr : &header, true, 76);

  GameObject& leave = ui::Button(
      strip, "Button_Exit", "", [&canvas] { canvas.BackBtn(); }, colors::TextOn(colors::Header));
  leave.image->picture = "back";
  ui::Place(leave, {0.5f, 1}, {-100, -108}, {44, 44});

  if (singleplayer) {
    GameObject& levelLabel = ui::RtlText(strip, "RtlText_Level", "سطح", 22, colors::LightText);
    levelLabel.text->align = platform::TextAlign::Right;
    ui::Place(levelLabel, {1, 1}, {-14, -124}, {56, 28});
    GameObject& level = ui::Text(strip, "PlayerLevel", "", 22, colors::LightText);
    level.text->bold = true;
    ui::Place(level, {1, 1}, {-72, -124}, {46, 28});
    header.PlayerLevel = &level;
    GameObject& coins = ui::Image(strip, "Coins", "", colors::Card);
    coins.image->cornerRadius = 30;
    ui::Place(coins, {0, 1}, {20, -40}, {180, 64});
    GameObject& coin = ui::Image(coins, "CoinIcon", "coin", colors::GoldColor);
    ui::Place(coin, {1, 0.5f}, {-10, 0}, {44, 44});
    GameObject& gold = ui::Text(coins, "Coin", "0", 30, colors::Text);
    ui::Place(gold, {0, 0.5f}, {10, 0}, {110, 50});
    header.Coin = &gold;
    return header;
  }

  Player(strip, header, &header, false, 76);
  header.IndicatorElement = MiniRowTemplate(14, marks);
  header.OwnList = &RowList(strip, "OwnList", true, 104, 80, 146, -8);
  header.RivalList = &RowList(strip, "RivalList", false, 104, 80, 146, -8);
  GameObject& details = ui::Button(
      strip, "Button_Extended", "جزئیات", [&canvas] { canvas.OpenUI_Header_MultiplayerExtended(); }, colors::Secondary,
      24);
  ui::Place(details, {0.5f, 1}, {20, -108}, {130, 44});
  return header;
}

board::UI_Header_MultiplayerExtended& BuildExtendedHeader(GameObject& parent, board::Canvas_MultiPlayer& canvas,
                                                          bool marks) {
  GameObject* box = nullptr;
  GameObject& panel = ui::Dialog(parent, names::object::UI_Header_MultiplayerExtended, "جزئیات بازی", "", true, &box);
  ui::Place(*box, {0.5f, 0.5f}, {0, 0}, {660, 980});
  box->Child("RtlText_Title")->rect.anchoredPosition = {0, -30};
  auto& header = panel.AddComponent<board::UI_Header_MultiplayerExtended>();
  canvas.UI_Header_MultiplayerExtended = &panel;

  GameObject& top = box->AddChild("Players");
  ui::Strip(top, true, 240, 100);
  Player(top, header, nullptr, true, 110);
  Player(top, header, nullptr, false, 110);
  for (bool own : {true, false}) {
    GameObject& levelLabel = ui::RtlText(top, own ? "RtlText_OwnLevel" : "RtlText_RivalLevel", "سطح", 24);
    ui::Place(levelLabel, {own ? 1.f : 0.f, 1}, {own ? -80.f : 80.f, -176}, {70, 32});
    GameObject& level = ui::Text(top, own ? "OwnPlayerLevel" : "RivalPlayerLevel", "", 24);
    ui::Place(level, {own ? 1.f : 0.f, 1}, {own ? -30.f : 30.f, -176}, {50, 32});
    (own ? header.OwnPlayerLevel : header.RivalPlayerLevel) = &level;
  }
  for (auto* name : {header.OwnPlayerName, header.RivalPlayerName}) name->text->color = colors::Text;
  Clock(top, header, -30, 44, colors::Text);
  GameObject& coins = ui::Image(top, "Coins", "", colors::Card);
  coins.image->cornerRadius = 26;
  ui::Place(coins, {0.5f, 1}, {0, -150}, {170, 56});
  GameObject& coin = ui::Image(coins, "CoinIcon", "coin", colors::GoldColor);
  ui::Place(coin, {1, 0.5f}, {-8, 0}, {40, 40});
  GameObject& gold = ui::RtlText(coins, "RtlText_CoinNumber", "", 28);
  ui::Place(gold, {0, 0.5f}, {8, 0}, {110, 48});
  header.RtlText_CoinNumber = &gold;

  header.IndicatorElement = MiniRowTemplate(40, marks);
  header.OwnList = &RowList(*box, "OwnList", true, 40, 230, 430, -360);
  header.RivalList = &RowList(*box, "RivalList", false, 40, 230, 430, -360);
  ui::DialogButton(
      *box, "Button_Back", "بازگشت", [&canvas] { canvas.CloseUI_Header_MultiplayerExtended(); }, 0, 1, colors::Neutral);
  return header;
}

}  // namespace wr::scenes
