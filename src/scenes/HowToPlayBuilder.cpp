// "How to play": the rules and the numbers of the game on one scrolling page of the main
// menu. The numbers (fees, prizes, clocks, hint prices, tries, experience, weekly prizes)
// are the settings the server sent, filled each time the page shows.

#include <array>
#include <string>

#include "menu/ControlList.h"
#include "menu/HowToPlay.h"
#include "menu/MainMenuHandler.h"
#include "names/Names.h"
#include "scenes/MainMenuParts.h"
#include "scenes/MatchNames.h"
#include "scenes/ScoreMarkBuilder.h"

namespace wr::scenes {

namespace colors = ui::colors;
using ui::GameObject;

namespace {

constexpr float kPageWidth = 680;
// The columns of both tables, right to left: what the row is, then four figures.
constexpr std::array<float, 5> kColumnX = {225, 70, -55, -165, -275};
constexpr std::array<float, 5> kColumnWidth = {210, 120, 120, 100, 100};
constexpr float kRowHeight = 54;

// Lays the page out from the top down.
class Page {
public:
  explicit Page(GameObject& content) : content_(content) {}

  float y() const { return y_; }

  void Title(const std::string& name, const char* text) {
    y_ += 18;
    GameObject& t = ui::RtlText(content_, "RtlText_" + name, text, 34);
    t.text->bold = true;
    t.text->align = platform::TextAlign::Right;
    ui::Place(t, {0.5f, 1}, {0, -y_}, {kPageWidth - 40, 52});
    y_ += 58;
  }

  GameObject& Paragraph(const std::string& name, const char* text, float height, float size = 28) {
    GameObject& p = ui::RtlText(content_, name, text, size);
    p.text->align = platform::TextAlign::Right;
    ui::Place(p, {0.5f, 1}, {0, -y_}, {kPageWidth - 40, height});
    y_ += height + 6;
    return p;
  }

  // A row of a table: its label and four figures; `header` rows are muted.
  std::array<GameObject*, 4> Row(const std::string& name, const char* label, bool header,
                                 const std::array<const char*, 4>& figures = {"", "", "", ""}) {
    GameObject& band = ui::Image(content_, name, "", header ? colors::Background : colors::Card);
    band.image->cornerRadius = 14;
    ui::Place(band, {0.5f, 1}, {0, -y_}, {kPageWidth - 10, kRowHeight - 6});
    const ui::Color ink = header ? colors::TextMuted : colors::Text;
    GameObject& l = ui::RtlText(band, "RtlText_Label", label, header ? 24 : 27, ink);
    l.text->align = platform::TextAlign::Right;
    ui::Place(l, {0.5f, 0.5f}, {kColumnX[0], 0}, {kColumnWidth[0], kRowHeight - 6});
    std::array<GameObject*, 4> cells{};
    for (std::size_t c = 0; c < 4; ++c) {
      GameObject& cell = ui::RtlText(band, "Cell" + std::to_string(c), figures[c], header ? 24 : 28, ink);
      cell.text->bold = !header;
      ui::Place(cell, {0.5f, 0.5f}, {kColumnX[c + 1], 0}, {kColumnWidth[c + 1], kRowHeight - 6});
      cells[c] = &cell;
    }
    y_ += kRowHeight;
    return cells;
  }

  // A cell of the board in the scored look of `code` with its letter (and its mark, as
  // the board shows them), and what it means beside it.
  void Sample(const std::string& name, int code, const char* letter, const char* meaning, bool marks) {
    const ui::Color look = colors::ForStatus(code);
    GameObject& cell = ui::Image(content_, name, "", look);
    cell.image->cornerRadius = 10;
    ui::Place(cell, {0.5f, 1}, {kPageWidth / 2 - 70, -y_}, {76, 64});
    AddScoreMark(cell, code, look, kCellMark, marks);
    GameObject& l = ui::RtlText(cell, "RtlText_Letter", letter, 40, colors::TextOn(look));
    ui::Stretch(l, 2);
    GameObject& text = ui::RtlText(content_, name + "Meaning", meaning, 28);
    text.text->align = platform::TextAlign::Right;
    ui::Place(text, {0.5f, 1}, {-50, -y_}, {kPageWidth - 180, 64});
    y_ += 74;
  }

private:
  GameObject& content_;
  float y_ = 0;
};

}  // namespace

void BuildHowToPlay(GameObject& parent, menu::MainMenuHandler& menu, bool marks) {
  GameObject& panel = MenuScreen(parent, names::object::UI_PanelHowToPlay, "راهنمای بازی", true, menu);
  auto& rules = panel.AddComponent<menu::HowToPlay>();
  GameObject& view = panel.AddChild("Page");
  view.rect.anchorMin = {0, 0};
  view.rect.anchorMax = {1, 1};
  view.rect.pivot = {0.5f, 1};
  view.rect.anchoredPosition = {0, -120};
  view.rect.sizeDelta = {0, -120};
  view.scroll = platform::ScrollViewWidget{};
  view.AddComponent<menu::ControlList>();
  GameObject& content = view.AddChild("Content");
  content.rect.anchorMin = content.rect.anchorMax = content.rect.pivot = {0.5f, 1};
  Page page(content);

  page.Title("GoalTitle", "هدف بازی");
  page.Paragraph("RtlText_Goal",
                 "یک کلمهٔ پنج‌حرفی پنهان است. هر حدس را در یک ردیف بنویس و «ثبت» را بزن؛ ده ردیف "
                 "داری "
                 "و "
                 "هر حدس باید کلمه‌ای از فهرست باشد. بعد از هر حدس، خانه‌ها نشان می‌دهند هر "
                 "حرف "
                 "کجاست:",
                 150);
  page.Sample("SampleCorrect", 2, "ب", "این حرف در جای درست است", marks);
  page.Sample("SampleIncluded", 1, "ا", "این حرف در کلمه هست، ولی جای دیگری", marks);
  page.Sample("SampleWrong", 0, "ر", "این حرف در کلمه نیست", marks);
  page.Paragraph("RtlText_Keys",
                 "دکمه‌های صفحه‌کلید هم رنگ حرف‌هایشان را می‌گیرند.", 50);

  page.Title("LeaguesTitle", "لیگ‌ها و بازی تک‌نفره");
  page.Row("LeaguesHeader", "", true, {"ورود (سکه)", "جایزه (سکه)", "جام", "زمان"});
  for (int match = 0; match < 4; ++match) {
    const auto cells = page.Row("League" + std::to_string(match), kMatchNames[static_cast<std::size_t>(match)], false);
    rules.Leagues[static_cast<std::size_t>(match)] = {cells[0], cells[1], cells[2], cells[3]};
  }
  page.Paragraph("RtlText_Race",
                 "در لیگ، تو و حریفت همزمان یک کلمه را حدس می‌زنید و ردیف‌های او را بالای "
                 "صفحه "
                 "می‌بینی؛ "
                 "هر که زودتر پیدایش کند برنده است و جایزه را می‌برد. اگر حریف زودتر برسد و هنوز "
                 "وقت "
                 "باشد، "
                 "می‌توانی ادامه بدهی تا کلمه را پیدا کنی. هزینهٔ ورود پیش از بازی "
                 "کم "
                 "می‌شود.",
                 196, 26);

  page.Title("HintsTitle", "راهنماها و قیمتشان (سکه)");
  page.Row("HintsHeader", "", true, {"برنز", "نقره", "طلا", "تک‌نفره"});
  const std::array<const char*, 3> hints = {"حذف حروف", "حروف موجود", "یک حرف"};
  for (int type = 0; type < 3; ++type) {
    const auto cells = page.Row("Hint" + std::to_string(type), hints[static_cast<std::size_t>(type)], false);
    for (std::size_t match = 0; match < 4; ++match)
      rules.HintPrices[static_cast<std::size_t>(type)][match] = cells[match];
  }
  page.Paragraph(
      "RtlText_HintRules",
      "«حذف حروف» چند حرف را که در کلمه نیستند، «حروف موجود» حرف‌هایی از کلمه را "
      "روی "
      "صفحه‌کلید "
      "نشان می‌دهد و «یک حرف» یک حرف را در جای درستش می‌نویسد. هر راهنما در هر بازی یک بار "
      "به "
      "کار "
      "می‌آید و تا سه ثانیهٔ آخر؛ قیمتش وقتی جواب رسید از سکه‌ات کم "
      "می‌شود.",
      196, 26);

  page.Title("TriesTitle", "فرصت‌های تک‌نفره");
  rules.RtlText_Tries = &page.Paragraph("RtlText_Tries", "", 150);
  page.Title("ExperienceTitle", "تجربه و سطح");
  rules.RtlText_Experience = &page.Paragraph("RtlText_Experience", "", 150);
  page.Title("WeeklyTitle", "جدول هفتگی");
  rules.RtlText_Weekly = &page.Paragraph("RtlText_Weekly", "", 110);

  content.rect.sizeDelta = {kPageWidth, page.y() + 40};
  menu.UI_PanelHowToPlay = &panel;
}

}  // namespace wr::scenes
