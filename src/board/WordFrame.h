#pragma once
// One letter cell of a board row (or one mark of a mini row): the typed look, the three
// scored looks, the hint letter and the letter itself.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace wr::board {

class WordFrame final : public platform::Component {
public:
  platform::GameObject* ImageEnter = nullptr;
  platform::GameObject* ImageWrong = nullptr;
  platform::GameObject* ImageIncluded = nullptr;
  platform::GameObject* ImageCorrect = nullptr;
  platform::GameObject* RtlText_WordCurrectHint = nullptr;  // hidden until a correct-letter hint
  platform::GameObject* character = nullptr;                // the typed letter; empty while free
};

}  // namespace wr::board
