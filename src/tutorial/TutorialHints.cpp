/*
 * Draws positions and letters at random, throws away what the caller's Clues already hold and
 * records each accepted one there, so the next hint moves on. Every pick first makes sure that
 * something acceptable is left, because the redraw loops have no limit of their own. The two
 * position hints share DrawPosition, while the letter hint draws a keyboard row and then a key in
 * it.
 */
#include "tutorial/TutorialHints.h"

#include <algorithm>

namespace wr::tutorial {

namespace {

constexpr int kPositions = 5;
constexpr int kWrongLetters = 3;
constexpr std::size_t kKeyRows = 3;

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool Qualifies(const std::string& letter, const Letters& answer, const Clues& clues) {
  return !Holds(answer, letter) && !Holds(clues.RedWord, letter);
}

bool AnyQualifies(const std::vector<Letters>& keyRows, const Letters& answer, const Clues& clues) {
  // Looks only at the rows DrawKeyRow can reach; a letter counted from a fourth row would keep
  // PickWrongLetters drawing for ever.
  for (std::size_t r = 0; r < std::min(kKeyRows, keyRows.size()); ++r)
    for (const std::string& letter : keyRows[r])
      if (Qualifies(letter, answer, clues)) return true;
  return false;
}

int DrawKeyRow(platform::Random& random) {
  const int d = random.Range(0, 30);
  return d <= 10 ? 0 : d <= 20 ? 1 : 2;
}

}  // namespace

int DrawPosition(platform::Random& random) {
  const int d = random.Range(0, 50);
  if (d <= 10) return 0;
  if (d <= 20) return 1;
  if (d <= 30) return 2;
  if (d <= 40) return 3;
  return 4;
}

std::optional<int> PickCorrectPosition(platform::Random& random, Clues& clues) {
  bool allKnown = true;
  for (int p = 0; p < kPositions; ++p) allKnown = allKnown && Holds(clues.GreenWord, p);
  if (allKnown) return std::nullopt;
  int p = DrawPosition(random);
  while (Holds(clues.GreenWord, p)) p = DrawPosition(random);
  clues.GreenWord.push_back(p);
  return p;
}

std::vector<int> PickIncludedPositions(platform::Random& random, Clues& clues) {
  const std::size_t known = clues.YellowWord.size();
  // Entries count, not distinct positions: {1, 1, 2, 2} is four entries and gives one pick, though
  // three positions are free.
  const int count = known <= 3 ? 2 : known == 4 ? 1 : 0;
  // With three entries or fewer at least two positions are free, with four at least
  // one, so each draw ends.
  std::vector<int> picks;
  for (int n = 0; n < count; ++n) {
    int p = DrawPosition(random);
    while (Holds(clues.YellowWord, p)) p = DrawPosition(random);
    clues.YellowWord.push_back(p);
    picks.push_back(p);
  }
  return picks;
}

std::vector<std::string> PickWrongLetters(platform::Random& random, const std::vector<Letters>& keyRows,
                                          const Letters& answer, Clues& clues) {
  std::vector<std::string> picks;
  // Asked again after each pick, since that pick may have taken the last letter: with two letters
  // left the loop ends with two picks.
  while (picks.size() < kWrongLetters && AnyQualifies(keyRows, answer, clues)) {
    const auto row = static_cast<std::size_t>(DrawKeyRow(random));
    // A drawn row can be missing or empty while another still holds a letter, so this draws again
    // instead of giving up.
    if (row >= keyRows.size() || keyRows[row].empty()) continue;
    const Letters& keys = keyRows[row];
    const std::string& letter = keys[static_cast<std::size_t>(random.Range(0, static_cast<int>(keys.size())))];
    if (!Qualifies(letter, answer, clues)) continue;
    picks.push_back(letter);
    clues.RedWord.push_back(letter);
  }
  return picks;
}

}  // namespace wr::tutorial
