#pragma once
// One scored row: five LetterStatus codes (0 wrong, 1 included, 2 correct), letter 1 first.

#include <vector>

namespace wr::match {

struct Rows {
  std::vector<int> Row;
  bool operator==(const Rows&) const = default;
};

}  // namespace wr::match
