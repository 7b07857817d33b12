/*
 * Chooses a hint by first replaying the side's scored rows to learn which positions and letters
 * the player already knows. A position hint then draws from the unsolved places, while a letter
 * hint puts new letters ahead of known ones and cuts the list to size.
 */
#include "game/HintPicker.h"

#include <algorithm>

namespace wrs {

Hint PickHint(const Match& match, const Side& side, int type, std::mt19937_64& rng) {
  bool known[kWordLength] = {};      // positions already scored correct
  bool seen[kAlphabetSize] = {};     // letters already guessed
  bool located[kAlphabetSize] = {};  // letters already scored 1 or 2
  for (std::size_t r = 0; r < side.rows.size(); ++r) {
    for (std::size_t i = 0; i < kWordLength; ++i) {
      const auto l = side.guesses[r][i];
      seen[l] = true;
      if (side.rows[r][i] == 2) known[i] = true;
      if (side.rows[r][i] >= 1) located[l] = true;
    }
  }
  bool inAnswer[kAlphabetSize] = {};
  for (auto l : match.answer) inAnswer[l] = true;
  Hint hint;
  hint.type = type;
  if (type == 2) {
    std::vector<int> open;
    for (int i = 0; i < kWordLength; ++i)
      if (!known[i]) open.push_back(i);
    // With every position already scored correct, any of them may be revealed, which also keeps
    // the range below from being empty.
    if (open.empty())
      for (int i = 0; i < kWordLength; ++i) open.push_back(i);
    std::uniform_int_distribution<std::size_t> d(0, open.size() - 1);
    const int at = open[d(rng)];
    hint.letters.push_back(LetterText(match.answer[static_cast<std::size_t>(at)]));
    hint.index = at;
    return hint;
  }
  std::vector<std::uint8_t> fresh, stale;
  for (int l = 0; l < kAlphabetSize; ++l) {
    const auto letter = static_cast<std::uint8_t>(l);
    // Walking the alphabet rather than the answer lists a repeated letter once, so a hint never
    // names it twice.
    if (type == 1 && inAnswer[l]) (located[l] ? stale : fresh).push_back(letter);
    if (type == 0 && !inAnswer[l]) (seen[l] ? stale : fresh).push_back(letter);
  }
  std::shuffle(fresh.begin(), fresh.end(), rng);
  std::shuffle(stale.begin(), stale.end(), rng);
  // Two letters of the answer, or five letters that are not in it; new ones first.
  const std::size_t want = type == 1 ? 2 : 5;
  // Each group is shuffled separately to keep this order. With one fresh and three stale letters,
  // type 1 gives the fresh one and a random stale one.
  fresh.insert(fresh.end(), stale.begin(), stale.end());
  for (std::size_t i = 0; i < fresh.size() && i < want; ++i) hint.letters.push_back(LetterText(fresh[i]));
  return hint;
}

}  // namespace wrs
