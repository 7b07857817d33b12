#include "scenes/RivalProfileView.h"

#include "scenes/AvatarView.h"
#include "scenes/ProfileParts.h"

namespace wr::scenes {

menu::UI_OtherPlayerStats& RivalProfileView(ui::GameObject& panel) {
  auto& other = panel.AddComponent<menu::UI_OtherPlayerStats>();
  // Spread over the panel: a large picture, the name, and the record in roomy rows.
  avatars::Avatar& avatar = AvatarView(panel, "Avatar", 320);
  ui::Place(avatar.gameObject(), {0.5f, 1}, {0, -180}, {320, 320});
  other.Avatar = &avatar.gameObject();
  ui::GameObject& name = ui::RtlText(panel, "PlayerName", "", 52);
  name.text->bold = true;
  ui::Place(name, {0.5f, 1}, {0, -530}, {620, 80});
  other.PlayerName = &name;
  ui::GameObject& record = ProfileCard(panel, "Record", 650, 350);
  other.RtlText_LevelNumberNow = &StatRow(record, "RtlText_LevelNumberNow", "سطح", -44);
  other.RtlText_PlayNumber = &StatRow(record, "RtlText_PlayNumber", "بازی‌های انجام شده", -148);
  other.RtlText_WinrateNumber = &StatRow(record, "RtlText_WinrateNumber", "درصد برد", -252);
  other.RtlText_WinrateNumber->text->suffix = "٪";
  return other;
}

}  // namespace wr::scenes
