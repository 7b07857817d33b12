#include "scenes/RivalProfileView.h"

#include "scenes/AvatarView.h"
#include "scenes/ProfileParts.h"

namespace wr::scenes {

menu::UI_OtherPlayerStats& RivalProfileView(ui::GameObject& panel) {
  auto& other = panel.AddComponent<menu::UI_OtherPlayerStats>();
  avatars::Avatar& avatar = AvatarView(panel, "Avatar", 220);
  ui::Place(avatar.gameObject(), {0.5f, 1}, {0, -160}, {220, 220});
  other.Avatar = &avatar.gameObject();
  ui::GameObject& name = ui::RtlText(panel, "PlayerName", "", 44);
  name.text->bold = true;
  ui::Place(name, {0.5f, 1}, {0, -400}, {620, 70});
  other.PlayerName = &name;
  ui::GameObject& record = ProfileCard(panel, "Record", 500, 240);
  other.RtlText_LevelNumberNow = &StatRow(record, "RtlText_LevelNumberNow", "سطح", -24);
  other.RtlText_PlayNumber = &StatRow(record, "RtlText_PlayNumber", "بازی‌های انجام شده", -94);
  other.RtlText_WinrateNumber = &StatRow(record, "RtlText_WinrateNumber", "درصد برد", -164);
  other.RtlText_WinrateNumber->text->suffix = "٪";
  return other;
}

}  // namespace wr::scenes
