#include "tutorial/LocalScore.h"

#include <algorithm>

namespace wr::tutorial {

namespace {

constexpr int kLength = 5;

bool Holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// The status of guess letter i alone; `elsewhere` receives the last other answer
// position that holds it.
int LetterStatus(const Letters& answer, const Letters& guess, int i, int& elsewhere) {
  int s = 0;
  for (int j = 0; j < kLength; ++j) {
    if (answer[j] != guess[i]) continue;
    if (j == i) {
      s = 2;
    } else if (s != 2) {
      s = 1;
      elsewhere = j;
    }
  }
  return s;
}

// The answer's repeated letter (the letter of the last pair found, a space without one)
// and the number of ordered position pairs that hold a repeated letter: 2 for a letter
// twice, 6 for three times, 4 for two doubled letters.
std::pair<std::string, int> RepeatedLetter(const Letters& answer) {
  std::string r = " ";
  int n = 0;
  for (int i = 0; i < kLength; ++i)
    for (int j = 0; j < kLength; ++j)
      if (i != j && answer[i] == answer[j]) {
        r = answer[i];
        ++n;
      }
  return {r, n};
}

// A letter typed more than once keeps only the marks the answer explains: once it is in
// place its other copies are wrong, and of several copies present elsewhere only the
// first stays. The answer's repeated letter keeps as many marks as it has pairs.
void ReconcileRepeats(const Letters& answer, const Letters& guess, std::vector<int>& S) {
  const auto [r, n] = RepeatedLetter(answer);
  for (int i = 0; i < kLength; ++i) {
    int k = 0;
    for (int j = 0; j < kLength; ++j) {
      if (guess[j] != guess[i]) continue;
      const bool repeated = guess[i] == r;
      const bool inPlaceBeside = S[i] == 2 && S[j] != 2;
      const bool presentTwice = S[i] == 1 && j != i && S[j] == 1;
      if (!(inPlaceBeside || presentTwice)) continue;
      if (!repeated) {
        S[j] = 0;
      } else {
        if (k >= n) S[j] = 0;
        ++k;
      }
    }
  }
}

}  // namespace

Letters SplitLetters(const std::string& word) {
  Letters out;
  for (unsigned char c : word) {
    if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
    out.back() += static_cast<char>(c);
  }
  return out;
}

std::vector<int> ScoreGuess(const Letters& answer, const Letters& guess, Clues& clues) {
  std::vector<int> S;
  if (answer.size() != kLength || guess.size() != kLength) return S;
  for (int i = 0; i < kLength; ++i) {
    int b = 0;
    const int s = LetterStatus(answer, guess, i, b);
    if (s == 2 && !Holds(clues.GreenWord, i)) {
      clues.GreenWord.push_back(i);
      clues.YellowWord.push_back(i);
    }
    if (s == 1 && !Holds(clues.YellowWord, b)) clues.YellowWord.push_back(b);
    if (s == 0) clues.RedWord.push_back(guess[i]);
    S.push_back(s);
  }
  ReconcileRepeats(answer, guess, S);
  return S;
}

}  // namespace wr::tutorial
