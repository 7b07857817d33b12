#pragma once
// The tutorial's free hints choose what to reveal by drawing from the random service,
// skipping what the clues already hold. When nothing is left to choose a pick comes back
// empty rather than drawing for ever.

#include <optional>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "tutorial/LocalScore.h"

namespace wr::tutorial {

// An answer position 0 to 4, weighted 11, 10, 10, 10 and 9 in 50.
int DrawPosition(platform::Random& random);

// The correct-letter hint: a position not in GreenWord (appended to it); none when all
// five are known.
std::optional<int> PickCorrectPosition(platform::Random& random, Clues& clues);

// The present-letters hint: two positions while YellowWord holds three entries or fewer,
// one at four, none from five (entries counted with repeats); each appended to it.
std::vector<int> PickIncludedPositions(platform::Random& random, Clues& clues);

// The wrong-letters hint: up to three keys from the keyboard's first three rows whose
// letter is neither in the answer nor in RedWord (each added to it), fewer when fewer
// are left. A row is drawn 11, 10 and 9 in 30, then a key of it uniformly.
std::vector<std::string> PickWrongLetters(platform::Random& random, const std::vector<Letters>& keyRows,
                                          const Letters& answer, Clues& clues);

}  // namespace wr::tutorial
