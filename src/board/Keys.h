#pragma once
// One key used in the active row: the key's object and the letter it typed.

#include <string>

namespace wr::platform {
class GameObject;
}

namespace wr::board {

struct Keys {
  platform::GameObject* Object = nullptr;
  std::string word;
};

}  // namespace wr::board
