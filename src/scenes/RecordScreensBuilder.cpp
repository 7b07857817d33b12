// The leaderboards (all-time and weekly tabs, paged rows, the player's own row) and the
// match history (paged rows, one per match).

#include <array>

#include "menu/ControlList.h"
#include "menu/LeaderBoard.h"
#include "menu/LeaderboardBtn.h"
#include "menu/MainMenuHandler.h"
#include "menu/ResultElement.h"
#include "menu/UI_Results.h"
#include "names/Names.h"
#include "scenes/AvatarView.h"
#include "scenes/MainMenuParts.h"

namespace wr::scenes {

namespace colors = ui::colors;
using ui::GameObject;

namespace {

// Shared by the scroll view, its content and the rows. Rows take 20 less, so they are 660 wide and
// leave 10 units at each side when centred.
constexpr float kListWidth = 680;

// A vertical scroll view of a fixed size with its (empty) content.
GameObject& ListView(GameObject& parent, std::string name, float top, float height) {
  // `top` is a positive distance below the parent's top edge and is negated here, because offsets
  // grow upwards.
  GameObject& view = parent.AddChild(std::move(name));
  ui::Place(view, {0.5f, 1}, {0, -top}, {kListWidth, height});
  view.scroll = platform::ScrollViewWidget{};
  view.AddComponent<menu::ControlList>();
  GameObject& content = view.AddChild("Content");
  // Anchors and pivot all sit at the top middle, so when the content's height grows for more rows
  // it extends downwards and the first row stays at the top. With no rows yet, its height is just
  // the list padding.
  content.rect.anchorMin = content.rect.anchorMax = content.rect.pivot = {0.5f, 1};
  content.rect.sizeDelta = {kListWidth, menu::kListPadding};
  return view;
}

// The text starts empty. A caller either keeps the returned label in a component field to be
// filled per row, or looks it up by name straight away to set a fixed caption.
GameObject& Label(GameObject& row, std::string name, float fontSize, ui::Vec2 anchor, ui::Vec2 offset, ui::Vec2 size,
                  platform::TextAlign align, bool rtl = true) {
  GameObject& t = ui::Text(row, std::move(name), "", fontSize, colors::Text, rtl);
  t.text->align = align;
  ui::Place(t, anchor, offset, size);
  return t;
}

// A leaderboard row: rank, avatar, name and level on the right; score on the left; the
// medal of the top three behind them, with the weekly prize.
void LeaderboardRow(GameObject& row) {
  // This function sets the row's size but not its position, so the same builder serves both the
  // list rows and the player's own row, which OwnRow places itself.
  row.rect.sizeDelta = {kListWidth - 20, menu::LeaderBoard::kRowHeight - 12};
  row.image = platform::ImageWidget{};
  row.image->color = colors::Card;
  row.image->cornerRadius = 22;
  auto& button = row.AddComponent<menu::LeaderboardBtn>();
  row.button = platform::ButtonWidget{};
  // The handler holds a reference to the component added to this same row, so that component must
  // live as long as the button can be tapped.
  row.button->onClick = [&button] { button.getuserprofile(); };
  row.button->sound = "click";

  // The columns are packed by hand from the right edge: the rank covers 14 to 78, the avatar 84 to
  // 172, and the name starts at 184. Widening one means moving those after it.
  button.Rank = &Label(row, "Rank", 34, {1, 0.5f}, {-14, 0}, {64, 60}, platform::TextAlign::Center, false);
  button.Rank->text->bold = true;
  avatars::Avatar& avatar = AvatarView(row, "Avatar", 88);
  ui::Place(avatar.gameObject(), {1, 0.5f}, {-84, 0}, {88, 88});
  button.Avatar = &avatar.gameObject();
  button.Name = &Label(row, "RtlText_Name", 30, {1, 0.5f}, {-184, 18}, {260, 46}, platform::TextAlign::Right);
  Label(row, "RtlText_LevelLabel", 24, {1, 0.5f}, {-184, -24}, {60, 36}, platform::TextAlign::Right);
  row.Child("RtlText_LevelLabel")->text->text = "سطح";
  button.Level = &Label(row, "Level", 24, {1, 0.5f}, {-248, -24}, {80, 36}, platform::TextAlign::Right, false);
  // Right alignment keeps the digits against their caption whatever their length: the number's box
  // ends at 20 + 100 = 120 from the left and the caption starts at 126.
  button.ScoreNumber =
      &Label(row, "ScoreNumber", 32, {0, 0.5f}, {20, 18}, {100, 50}, platform::TextAlign::Right, false);
  button.ScoreNumber->text->bold = true;
  Label(row, "RtlText_ScoreLabel", 24, {0, 0.5f}, {126, 18}, {80, 40}, platform::TextAlign::Right);
  row.Child("RtlText_ScoreLabel")->text->text = "امتیاز";

  // The top three: a medal over the rank number, and the weekly prize under the score.
  const std::array<std::pair<const char*, ui::Color>, 3> medals = {
      {{"ImageBack1st", colors::GoldColor}, {"ImageBack2nd", colors::Silver}, {"ImageBack3rd", colors::Bronze}}};
  static const char* const kPlaces[] = {"1", "2", "3"};  // drawn in Persian digits
  std::array<GameObject*, 3> backs{}, prizes{}, coins{};
  // One group per medal place, each stretched over the row and inactive at first. Medal and prize
  // are children of the group, so switching the group on or off takes both with it.
  for (std::size_t i = 0; i < medals.size(); ++i) {
    GameObject& back = row.AddChild(medals[i].first);
    ui::Stretch(back);
    back.SetActive(false);
    // Same offset as the Rank label and 64 by 64 against its 64 by 60, so the medal hides the rank
    // number. That is why it needs a place digit of its own.
    GameObject& medal = ui::Image(back, "Medal", "", medals[i].second);
    medal.image->cornerRadius = 32;
    ui::Place(medal, {1, 0.5f}, {-14, 0}, {64, 64});
    GameObject& place = ui::Text(medal, "Place", kPlaces[i], 32, colors::TextOn(medals[i].second));
    place.text->bold = true;
    ui::Stretch(place);
    GameObject& prize = CoinAmount(back, "ChampionRewardText" + std::to_string(i + 1), 26, {0, 0.5f}, {20, -26}, 90);
    // The coin arrives under the name "Coin" and is renamed to carry its place, so the first group
    // holds "CoinIcon1". The lookup below uses the new name and must stay after this line.
    prize.Child("Coin")->SetName("CoinIcon" + std::to_string(i + 1));
    backs[i] = &back;
    prizes[i] = &prize;
    coins[i] = prize.Child("CoinIcon" + std::to_string(i + 1));
  }
  button.ImageBack1st = backs[0];
  button.ImageBack2nd = backs[1];
  button.ImageBack3rd = backs[2];
  button.ChampionRewardText1 = prizes[0];
  button.ChampionRewardText2 = prizes[1];
  button.ChampionRewardText3 = prizes[2];
  button.CoinIcon1 = coins[0];
  button.CoinIcon2 = coins[1];
  button.CoinIcon3 = coins[2];
}

// The own row of one tab, on a strip of its own at the panel's bottom.
GameObject& OwnRow(GameObject& panel, std::string area, const char* caption, GameObject*& rowOut) {
  // Two objects go back to the caller: the strip as the return value, which is shown or hidden
  // with its tab, and the row inside it through `rowOut`, which holds the player's figures.
  GameObject& strip = ui::Image(panel, std::move(area), "", colors::Header);
  ui::Strip(strip, false, 190);
  GameObject& label = ui::RtlText(strip, "RtlText_Caption", caption, 26, colors::LightText);
  label.text->align = platform::TextAlign::Right;
  ui::Place(label, {1, 1}, {-30, -6}, {400, 44});
  GameObject& row = strip.AddChild("ButtonPlayersScore");
  LeaderboardRow(row);
  // LeaderboardRow must run first, since it sets the size that is passed back in here. In the
  // other order the row would be placed with a size it does not have yet.
  ui::Place(row, {0.5f, 0}, {0, 20}, row.rect.sizeDelta);
  rowOut = &row;
  return strip;
}

// A tab as chosen (in Tbs): a label on the accent colour.
GameObject& ChosenTab(GameObject& panel, std::string name, const char* label, float x) {
  // Position and size match PlainTab's, so a tab keeps its place on screen when its chosen and
  // plain forms are swapped.
  GameObject& tab = ui::Image(panel, std::move(name), "", colors::Primary);
  tab.image->cornerRadius = 24;
  ui::Place(tab, {0.5f, 1}, {x, -135}, {330, 90});
  GameObject& text = ui::RtlText(tab, "RtlText_Label", label, 32, colors::TextOn(colors::Primary));
  text.text->bold = true;
  ui::Stretch(text, 8);
  return tab;
}

// A tab not chosen (in DeTbs of the chosen one): a plain button that switches to it.
GameObject& PlainTab(GameObject& panel, std::string name, const char* label, float x, std::function<void()> tap) {
  GameObject& tab = ui::Button(panel, std::move(name), label, std::move(tap), colors::Card, 32);
  ui::Place(tab, {0.5f, 1}, {x, -135}, {330, 90});
  return tab;
}

void BuildLeaderboards(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& panel = MenuScreen(parent, names::object::UI_Leaderboards, "جدول رتبه‌ها", false, menu, true);
  auto& board = panel.AddComponent<menu::LeaderBoard>();
  board.BetScoreUserBtn = LeaderboardRow;
  // Right to left: the weekly tab (the one that opens first) on the right.
  constexpr float kWeeklyX = 170, kAllTimeX = -170;
  const struct {
    const char* chosen;
    const char* plain;
    const char* listName;
    const char* area;
    const char* caption;
  } tabs[] = {{"همه زمان‌ها", "هفتگی", "BestScoreUserList", "Player_AllTime",
               "رتبهٔ تو در همهٔ زمان‌ها"},
              {"هفتگی", "همه زمان‌ها", "BestWeeklyScoreUserList", "Player_Weekly", "رتبهٔ تو در این هفته"}};
  for (int i = 0; i < 2; ++i) {
    const bool weekly = i == 1;
    const float mine = weekly ? kWeeklyX : kAllTimeX, other = weekly ? kAllTimeX : kWeeklyX;
    GameObject& on = ChosenTab(panel, "Tab" + std::to_string(i) + "_Chosen", tabs[i].chosen, mine);
    GameObject& off = PlainTab(panel, "Tab" + std::to_string(1 - i) + "_Plain", tabs[i].plain, other,
                               [&board, i] { board.ChangeTabs(1 - i); });
    GameObject& list = ListView(panel, tabs[i].listName, 240, 690);
    GameObject& empty =
        ui::RtlText(list, "RtlText_Empty", "هنوز کسی در این جدول امتیاز نگرفته است", 30, colors::TextMuted);
    ui::Place(empty, {0.5f, 1}, {0, -60}, {600, 60});
    board.EmptyNote.push_back(&empty);
    GameObject* own = nullptr;
    GameObject& area = OwnRow(panel, tabs[i].area, tabs[i].caption, own);
    board.Tbs.push_back(&on);
    board.DeTbs.push_back(&off);
    board.Listobj.push_back(&list);
    board.Player.push_back(&area);
    (weekly ? board.BestWeeklyScoreUserList : board.BestScoreUserList) = &list;
    (weekly ? board.BestWeeklyScoreUserLeaderboardParent : board.BestScoreUserLeaderboardParent) =
        list.Child("Content");
    (weekly ? board.ButtonWeeklyPlayersScore : board.ButtonPlayersScore) = own;
    for (GameObject* o : {&on, &off, &list, &area}) o->SetActive(weekly);
  }
  menu.UI_Leaderboards = &panel;
}

// A history row: the outcome band and word on the left, the opponent on the right.
void HistoryRow(GameObject& row) {
  // As with the leaderboard rows, only the size is set here; the position is left to whoever adds
  // the row to the list.
  row.rect.sizeDelta = {kListWidth - 20, menu::UI_Results::kRowHeight - 14};
  row.image = platform::ImageWidget{};
  row.image->color = colors::Card;
  row.image->cornerRadius = 22;
  auto& element = row.AddComponent<menu::ResultElement>();
  row.button = platform::ButtonWidget{};
  row.button->onClick = [&element] { element.getuserprofile(); };
  row.button->sound = "click";

  // The order win, lose, draw is relied on after the loop, where `backs` is assigned to the
  // component's fields by fixed index. Reordering the entries would show the wrong outcome.
  const struct {
    const char* name;
    const char* label;
    ui::Color color, ink;
  } outcomes[] = {{"ImageBackWin", "برد", colors::Primary, colors::TextSuccess},
                  {"ImageBackLose", "باخت", colors::Danger, colors::TextDanger},
                  {"ImageBackDraw", "مساوی", colors::Neutral, colors::TextMuted}};
  std::array<GameObject*, 3> backs{};
  for (std::size_t i = 0; i < 3; ++i) {
    GameObject& back = row.AddChild(outcomes[i].name);
    ui::Stretch(back);
    back.SetActive(false);
    // The row is kRowHeight - 14 high and the band kRowHeight - 40, which leaves 13 units above
    // and below it. The band ends 32 from the left, and the outcome word starts at 44.
    GameObject& band = ui::Image(back, "Band", "", outcomes[i].color);
    band.image->cornerRadius = 10;
    ui::Place(band, {0, 0.5f}, {12, 0}, {20, menu::UI_Results::kRowHeight - 40});
    GameObject& label = ui::RtlText(back, "RtlText_Outcome", outcomes[i].label, 28, outcomes[i].ink);
    label.text->bold = true;
    ui::Place(label, {0, 0.5f}, {44, -26}, {110, 44});
    backs[i] = &back;
  }
  element.ImageBackWin = backs[0];
  element.ImageBackLose = backs[1];
  element.ImageBackDraw = backs[2];

  avatars::Avatar& avatar = AvatarView(row, "GeneralAvatar", 100);
  ui::Place(avatar.gameObject(), {1, 0.5f}, {-16, 0}, {100, 100});
  element.GeneralAvatar = &avatar.gameObject();
  element.RtlText_Playername =
      &Label(row, "RtlText_Playername", 32, {1, 0.5f}, {-132, 22}, {280, 50}, platform::TextAlign::Right);
  Label(row, "RtlText_LevelLabel", 26, {1, 0.5f}, {-132, -26}, {70, 40}, platform::TextAlign::Right);
  row.Child("RtlText_LevelLabel")->text->text = "سطح";
  element.RtlText_LevelNumber =
      &Label(row, "RtlText_LevelNumber", 26, {1, 0.5f}, {-204, -26}, {90, 40}, platform::TextAlign::Right);
  // Shares the left edge at 44 with the outcome word and sits above it: this text reaches down to
  // 8 below the row's middle, while the outcome... starts at 4 below, so the two boxes meet with
  // little overlap and no room to grow.
  element.RtlText_AnswerWord =
      &Label(row, "RtlText_AnswerWord", 38, {0, 0.5f}, {44, 20}, {200, 56}, platform::TextAlign::Left);
  element.RtlText_AnswerWord->text->bold = true;
}

void BuildHistory(GameObject& parent, menu::MainMenuHandler& menu) {
  GameObject& panel = MenuScreen(parent, names::object::UI_Results, "تاریخچه بازی‌ها", true, menu, true);
  auto& results = panel.AddComponent<menu::UI_Results>();
  results.ResultBtn = HistoryRow;
  GameObject& list = ListView(panel, "ResultList", 140, 970);
  results.ResultList = &list;
  results.ResultParent = list.Child("Content");
  GameObject& empty =
      ui::RtlText(list, "RtlText_Empty", "هنوز بازی‌ای نکرده‌ای", 30, colors::TextMuted);
  ui::Place(empty, {0.5f, 1}, {0, -60}, {600, 60});
  results.EmptyNote = &empty;
  menu.UI_Results = &panel;
}

}  // namespace

// Each call leaves its panel's address in `menu`, so the panels must stay alive for as long as the
// menu uses them.
void BuildRecordScreens(GameObject& parent, menu::MainMenuHandler& menu) {
  BuildLeaderboards(parent, menu);
  BuildHistory(parent, menu);
}

}  // namespace wr::scenes
