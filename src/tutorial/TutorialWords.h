#pragma once
// The tutorial's answer words: common five-letter words a beginner knows, each typed on
// the on-screen keyboard, one a line in assets/words/tutorial.txt and compiled in.

#include <string>
#include <string_view>
#include <vector>

namespace wr::tutorial {

// The committed list as it is built into the program.
std::vector<std::string> TutorialWords();

// The words of a list's text: one a line; blanks around a word and empty lines skipped.
std::vector<std::string> ParseWordList(std::string_view text);

// The text of the committed list (generated from the assets when the build is configured).
std::string_view TutorialWordListText();

}  // namespace wr::tutorial
