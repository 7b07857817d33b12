#pragma once
// Bidirectional text: a line split into runs of one direction, in visual order, so that
// each run can be shaped on its own (Persian right to left, digits and Latin left to
// right) and the runs placed left to right.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Utf8.h"

namespace wr::render {

using platform::CodePointCount;
using platform::DecodeUtf8;
using platform::EncodeUtf8;
using platform::IsArabicScript;
using platform::PopLastCodePoint;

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
