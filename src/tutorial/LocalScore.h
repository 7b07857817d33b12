#pragma once
// The tutorial scores a guess on the device. A letter scores 2 in its place, 1 when the
// answer holds it elsewhere and 0 otherwise; then repeated letters of the guess are
// reconciled so that a letter is not marked more often than the answer can explain.
// Along the way it records what the guess has shown about the answer, for the hints.

#include <string>
#include <vector>

namespace wr::tutorial {

// A word as its letters, each one UTF-8 character as the keyboard types it.
using Letters = std::vector<std::string>;
Letters SplitLetters(const std::string& word);

// What scored guesses have shown about the answer. Each hint draws only what is not
// known yet.
struct Clues {
  std::vector<int> GreenWord;        // answer positions known as correct
  std::vector<int> YellowWord;       // answer positions known as present (a position may repeat)
  std::vector<std::string> RedWord;  // letters known as wrong (may repeat)
};

// The five LetterStatus codes of `guess` against `answer`, both five letters; `clues`
// gains what the guess showed. An answer equal to the guess is the caller's case.
std::vector<int> ScoreGuess(const Letters& answer, const Letters& guess, Clues& clues);

}  // namespace wr::tutorial
