/*
 * Cuts a list's text into trimmed, non-empty lines, keeping their order and any repeats.
 */
#include "tutorial/TutorialWords.h"

namespace wr::tutorial {

std::vector<std::string> ParseWordList(std::string_view text) {
  std::vector<std::string> words;
  // '\r' counts as blank so that a list with Windows line ends gives the same words.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // Without a further newline, the line above took the whole rest, and emptying text ends the
    // loop.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (!line.empty()) words.emplace_back(line);
  }
  return words;
}

std::vector<std::string> TutorialWords() { return ParseWordList(TutorialWordListText()); }

}  // namespace wr::tutorial
