#include "board/RowNotice.h"

#include <algorithm>

#include "board/GameHandler.h"
#include "platform/Layout.h"

namespace wr::board {

void RowNotice::OnShow() {
  const int rows = static_cast<int>(board_.WordList.size());
  platform::GameObject* parent = gameObject().parent();
  if (rows < 2 || !parent) return;
  const int active = std::clamp(board_.ActiveIndex, 0, rows - 1);
  const int target = active + 1 < rows ? active + 1 : active - 1;
  const platform::RectF row = platform::LaidOutRect(*board_.WordList[static_cast<std::size_t>(target)]);
  const platform::RectF outer = platform::LaidOutRect(*parent);
  platform::RectTransform& rect = gameObject().rect;
  rect.anchorMin = rect.anchorMax = {0, 1};
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = {row.x + row.w / 2 - outer.x, -(row.y + row.h / 2 - outer.y)};
  rect.sizeDelta.y = row.h;
}

}  // namespace wr::board
