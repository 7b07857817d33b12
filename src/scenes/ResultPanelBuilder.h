#pragma once
// The result panels of the match scenes and the tutorial: a box with the title, the
// answer, the players (the rival only online; alone, the player stands in the middle), on
// the win panel the prize and the experience bar, and on a panel that ends the match a
// share button.

#include <functional>
#include <string>
#include <vector>

#include "board/Result.h"
#include "scenes/UiKit.h"

namespace wr::scenes {

struct ResultButton {
  std::string name, label;
  std::function<void()> onClick;
};

struct ResultPanelLayout {
  std::string name, title, message;
  bool online = false;                // the rival's name, avatar, level and tries
  bool ownTries = true;               // an own-tries text (the common fill writes both counts)
  bool rivalTries = true;             // a rival-tries text (online)
  bool prize = false;                 // the prize in gold and the experience bar
  std::string hiddenAnswer;           // what the answer shows before a panel reveals it
  std::vector<ResultButton> buttons;  // the first on the right
  bool players = true;                // the player's column (and online the rival's)
  std::string clip;                   // played as the panel opens
  bool share = false;                 // the match ends here: it can be shared
};

board::Result& BuildResultPanel(ui::GameObject& parent, const ResultPanelLayout& layout);

}  // namespace wr::scenes
