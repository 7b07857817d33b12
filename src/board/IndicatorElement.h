#pragma once
// A mini row of five status marks: the match header stacks one per scored row.

#include <vector>

#include "platform/Component.h"

namespace wr::board {

class WordFrame;

class IndicatorElement final : public platform::Component {
public:
  std::vector<WordFrame*> elements;

  // Code 2 shows only the correct mark, 1 only the included mark, 0 only the wrong mark
  // (each hiding the typed look); any other code leaves that mark as it is.
  void SetElementsStatus(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5);
  void SetElementsStatus(const std::vector<int>& codes);
};

}  // namespace wr::board
