#include "scenes/ResultPanelBuilder.h"

#include "board/ShareResult.h"
#include "scenes/AvatarView.h"
#include "scenes/MatchNames.h"

namespace wr::scenes {

using ui::GameObject;
namespace colors = ui::colors;

namespace {

// The prize block starts 580 below the top, under the last player line, which ends at 516 + 36 =
// 552. Without it the box can be 200 shorter.
constexpr float kBoxWidth = 640, kBoxHeight = 980;
constexpr float kShortBoxHeight = 780;  // without the prize and the bar

// A label and its number on one line, right to left, `y` below the top of `parent`: near
// the edge of a column at one side, around the middle for a column alone.
GameObject& Figure(GameObject& parent, const std::string& name, const char* label, float side, float y) {
  // The exact comparison works because callers pass the literal 0.5f, which a float holds exactly.
  // In that case the label covers 0 to 90 right of the centre and the number 5 to 75 left of it.
  const bool middle = side == 0.5f;
  const float dir = side > 0.5f ? -1.f : 1.f;
  GameObject& l = ui::RtlText(parent, "RtlText_" + name, label, 26, colors::TextMuted);
  ui::Place(l, {side, 1}, {middle ? 45 : dir * 150, y}, {90, 36});
  GameObject& n = ui::Text(parent, name, "0", 28, colors::Text);
  n.text->bold = true;
  ui::Place(n, {side, 1}, {middle ? -40 : dir * 80, y}, {70, 36});
  return n;
}

void PlayerColumn(GameObject& box, board::Result& result, const ResultPanelLayout& layout, bool own) {
  // Online the player stands on the right and the rival on the left; alone, in the middle.
  const float side = !layout.online ? 0.5f : own ? 1.f : 0.f, dir = !layout.online ? 0.f : own ? -1.f : 1.f;
  // `dir` points from the column's edge into the box, and 0 keeps a lone column centred. Online,
  // the avatar's centre is 110 + 60 = 170 from the edge and the name's is 60 + 110 = 170, so the
  // two line up.
  const std::string who = own ? "Own" : "Rival";
  avatars::Avatar& avatar = AvatarView(box, who + "PlayerAvatar", 120);
  ui::Place(avatar.gameObject(), {side, 1}, {dir * 110, -300}, {120, 120});
  GameObject& name = ui::RtlText(box, who + "PlayerName", "", 28);
  ui::Place(name, {side, 1}, {dir * 60, -430}, {220, 40});
  GameObject& level = Figure(box, who + "Level", "سطح", side, -476);
  (own ? result.OwnPlayerAvatar : result.RivalPlayerAvatar) = &avatar.gameObject();
  (own ? result.OwnPlayerName : result.RivalPlayerName) = &name;
  (own ? result.OwnLevel : result.RivalLevel) = &level;
  // When the layout leaves the tries out, no line is made and the matching pointer in `result` is
  // not set here.
  if (own ? layout.ownTries : layout.rivalTries)
    (own ? result.OwnTryNumber : result.RivalTryNumber) = &Figure(box, who + "TryNumber", "تلاش", side, -516);
}

void Prize(GameObject& box, board::Result& result) {
  GameObject& coins = ui::Image(box, "Prize", "", colors::Card);
  coins.image->cornerRadius = 30;
  ui::Place(coins, {0.5f, 1}, {0, -580}, {220, 64});
  GameObject& coin = ui::Image(coins, "CoinIcon", "coin", colors::GoldColor);
  ui::Place(coin, {1, 0.5f}, {-10, 0}, {46, 46});
  GameObject& gold = ui::RtlText(coins, "RtlText_CoinNumber", "", 32);
  ui::Place(gold, {0, 0.5f}, {10, 0}, {140, 50});
  result.RtlText_CoinNumber = &gold;

  // The bar fills as Persian reads, from the level it fills on the right towards the next
  // one on the left.
  GameObject& now = ui::RtlText(box, "RtlText_LevelNumberNow", "", 30);
  ui::Place(now, {1, 1}, {-40, -676}, {60, 44});
  GameObject& next = ui::RtlText(box, "RtlText_LevelNumberNext", "", 30);
  ui::Place(next, {0, 1}, {40, -676}, {60, 44});
  GameObject& bar = box.AddChild("slider");
  bar.slider = platform::SliderWidget{};
  bar.slider->rightToLeft = true;
  ui::Place(bar, {0.5f, 1}, {0, -680}, {420, 36});
  result.RtlText_LevelNumberNow = &now;
  result.RtlText_LevelNumberNext = &next;
  result.slider = &bar;
  GameObject& amount = ui::RtlText(box, "RtlText_XpAmount", "", 26, colors::TextMuted);
  ui::Place(amount, {0.5f, 1}, {0, -720}, {420, 38});
  result.RtlText_XpAmount = &amount;

  GameObject& effect = ui::Text(box, "Text_CurrentLevelEffect", "", 60, colors::TextSuccess);
  effect.text->bold = true;
  ui::Place(effect, {0.5f, 1}, {-70, -762}, {120, 80});
  effect.animator = platform::Animator{};
  effect.SetActive(false);
  GameObject& label = ui::RtlText(effect, "RtlText_LevelUp", "سطح جدید!", 30, colors::TextSuccess);
  // Read first, on the right: "new level" and then the level.
  ui::Place(label, {0.5f, 0.5f}, {150, 0}, {200, 50});
  result.Text_CurrentLevelEffect = &effect;
}

// The share button in the button row, and the confirmation that shows above the row for
// a moment after a copy.
void ShareButton(GameObject& box, int slot, int of) {
  // The button is made without a handler because the handler needs the ShareResult component,
  // which can only be added once the button exists.
  GameObject& button = ui::DialogButton(box, "Button_Share", "اشتراک نتیجه", nullptr, slot, of, colors::Secondary);
  auto& share = button.AddComponent<board::ShareResult>();
  button.button->onClick = [&share] { share.Share(); };
  share.Title = kGameTitle;
  // Copied index by index, so the component's MatchNames must have room for at least as many
  // entries as kMatchNames.
  for (std::size_t i = 0; i < kMatchNames.size(); ++i) share.MatchNames[i] = kMatchNames[i];
  share.CopiedMessage = "نتیجه برای فرستادن کپی شد";
  share.FailedMessage = "کپی نشد";
  GameObject& toast = ui::Image(box, "Confirmation", "", colors::Neutral);
  toast.image->cornerRadius = 28;
  ui::Place(toast, {0.5f, 0}, {0, 152}, {420, 56});
  GameObject& message = ui::RtlText(toast, "RtlText_Message", "", 26, colors::TextOnNeutral);
  ui::Stretch(message, 6);
  toast.SetActive(false);
  // One toast serves both outcomes: the copied and failed messages share this single text, so it
  // has to be set before the toast is shown.
  share.Confirmation = &toast;
  share.ConfirmationText = &message;
}

}  // namespace

// `box` is filled in by Dialog and is the inner frame that holds the content, while the Result
// component goes on the outer panel.
board::Result& BuildResultPanel(GameObject& parent, const ResultPanelLayout& layout) {
  GameObject* box = nullptr;
  GameObject& panel = ui::Dialog(parent, layout.name, layout.title, layout.message, true, &box);
  ui::Place(*box, {0.5f, 0.5f}, {0, 0}, {kBoxWidth, layout.prize ? kBoxHeight : kShortBoxHeight});
  ui::Place(*box->Child("RtlText_Title"), {0.5f, 1}, {0, -36}, {580, 70});
  box->Child("RtlText_Title")->text->fontSize = 46;
  ui::Place(*box->Child("RtlText_Message"), {0.5f, 1}, {0, -104}, {580, 50});
  box->Child("RtlText_Message")->text->fontSize = 28;
  auto& result = panel.AddComponent<board::Result>();

  // The background is a child of a plain "Answer" holder, reached below as word.parent(). The
  // answer text is added to the same holder after the background so that it is drawn on top.
  GameObject& word = ui::Image(box->AddChild("Answer"), "AnswerBack", "", colors::Card);
  ui::Place(*word.parent(), {0.5f, 1}, {0, -160}, {360, 84});
  word.image->cornerRadius = 20;
  ui::Stretch(word);
  GameObject& answer = ui::RtlText(*word.parent(), "AnswerWord", layout.hiddenAnswer, 54);
  answer.text->bold = true;
  ui::Stretch(answer);
  result.AnswerWord = &answer;

  if (layout.players) PlayerColumn(*box, result, layout, true);
  if (layout.players && layout.online) {
    PlayerColumn(*box, result, layout, false);
    GameObject& versus = ui::RtlText(*box, "RtlText_Versus", "در برابر", 28, colors::TextMuted);
    ui::Place(versus, {0.5f, 1}, {0, -340}, {160, 44});
  }
  if (layout.prize) Prize(*box, result);

  result.OpenClip = layout.clip;

  // The share button counts as one more slot, so the row is divided evenly. Two layout buttons
  // plus share give a count of 3: the layout buttons take slots 0 and 1, and share takes slot 2.
  const int count = static_cast<int>(layout.buttons.size()) + (layout.share ? 1 : 0);
  for (int i = 0; i < static_cast<int>(layout.buttons.size()); ++i) {
    const ResultButton& b = layout.buttons[static_cast<std::size_t>(i)];
    ui::DialogButton(*box, b.name, b.label, b.onClick, i, count, i == 0 ? colors::Primary : colors::Neutral);
  }
  if (layout.share) ShareButton(*box, count - 1, count);
  return result;
}

}  // namespace wr::scenes
