#include "scenes/ScoreMarkBuilder.h"

namespace wr::scenes {

MarkShape MiniRowMark(float mark) { return {mark * 0.7f, mark * 0.46f, mark * 0.08f, true}; }

void AddScoreMark(ui::GameObject& look, int code, ui::Color surface, const MarkShape& shape, bool shown) {
  if (code != 1 && code != 2) return;
  const ui::Color ink = ui::colors::TextOn(surface);
  ui::GameObject* mark = nullptr;
  if (code == 2) {
    mark = &ui::Image(look, "Mark", "mark_corner", ink);
    ui::Place(*mark, {0, 1}, {shape.inset, -shape.inset}, {shape.corner, shape.corner});
  } else {
    mark = &ui::Image(look, "Mark", "", ink);
    mark->image->cornerRadius = shape.dot / 2;
    if (shape.dotCentred)
      ui::Place(*mark, {0.5f, 0.5f}, {0, 0}, {shape.dot, shape.dot});
    else
      ui::Place(*mark, {1, 0}, {-shape.inset, shape.inset}, {shape.dot, shape.dot});
  }
  mark->SetActive(shown);
}

}  // namespace wr::scenes
