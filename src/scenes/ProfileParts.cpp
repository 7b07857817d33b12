/*
 * Builds a rounded card centred on a panel and the rows on it, each a fixed caption with a bold
 * value text that starts empty for the caller to fill.
 */
#include "scenes/ProfileParts.h"

namespace wr::scenes {

namespace colors = ui::colors;

// A card row: its caption on the right, its value on the left.
ui::GameObject& StatRow(ui::GameObject& card, const std::string& name, const char* caption, float y) {
  // `y` is used as given, so lower rows need more negative values: -24 and -94 leave 16 units
  // between two rows 54 high.
  ui::GameObject& label = ui::RtlText(card, "RtlText_" + name + "Caption", caption, 32);
  label.text->align = platform::TextAlign::Right;
  ui::Place(label, {1, 1}, {-36, y}, {320, 54});
  ui::GameObject& value = ui::RtlText(card, name, "", 36);
  value.text->bold = true;
  value.text->align = platform::TextAlign::Left;
  ui::Place(value, {0, 1}, {36, y}, {260, 54});
  return value;
}

ui::GameObject& ProfileCard(ui::GameObject& panel, const char* name, float top, float height) {
  ui::GameObject& card = ui::Image(panel, name, "", colors::Card);
  card.image->cornerRadius = 28;
  ui::Place(card, {0.5f, 1}, {0, -top}, {640, height});
  return card;
}

}  // namespace wr::scenes
