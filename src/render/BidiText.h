#pragma once
// Bidirectional text: a line split into runs of one direction, in visual order, so that
// each run can be shaped on its own (Persian right to left, digits and Latin left to
// right) and the runs placed left to right.

#include <string>
#include <string_view>
#include <vector>

namespace wr::render {

std::u32string DecodeUtf8(std::string_view text);  // invalid bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view text);
// Drops the last code point of a UTF-8 text (Backspace in a text field).
void PopLastCodePoint(std::string& text);
std::size_t CodePointCount(std::string_view text);

bool IsArabicScript(char32_t c);

struct BidiRun {
  std::string utf8;
  bool rightToLeft = false;
  bool arabicScript = false;  // shape with the Arabic script, else Latin/common
};

// The runs of one line in visual order (left to right on the screen). A right-to-left
// base direction is used for right-to-left widgets; otherwise the first strong letter
// decides, left to right when there is none.
std::vector<BidiRun> VisualRuns(std::u32string_view line, bool baseRightToLeft);

}  // namespace wr::render
