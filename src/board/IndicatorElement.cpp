/*
 * Turns score codes into marks by switching the four images of each mark on or off.
 */
#include "board/IndicatorElement.h"

#include "board/Ui.h"
#include "board/WordFrame.h"

namespace wr::board {

void IndicatorElement::SetElementsStatus(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5) {
  SetElementsStatus(std::vector<int>{elTy1, elTy2, elTy3, elTy4, elTy5});
}

void IndicatorElement::SetElementsStatus(const std::vector<int>& codes) {
  // The shorter list ends the loop: three codes for five marks leave the last two untouched.
  for (std::size_t i = 0; i < elements.size() && i < codes.size(); ++i) {
    WordFrame* mark = elements[i];
    const int code = codes[i];
    if (!mark || code < 0 || code > 2) continue;
    Show(mark->ImageEnter, false);
    Show(mark->ImageCorrect, code == 2);
    Show(mark->ImageIncluded, code == 1);
    Show(mark->ImageWrong, code == 0);
  }
}

}  // namespace wr::board
