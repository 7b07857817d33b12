#pragma once

#include <string>
#include <string_view>

namespace wr::platform {

// The text as a Persian reader expects its numbers: Latin (0-9) and Arabic-Indic digits
// become Persian digits (۰-۹), a point between digits the Persian decimal separator (٫)
// and a percent sign after a digit the Persian one (٪). Signs and everything else stay.
// A word (a run without blanks) that holds a Latin letter keeps its digits: "v2", "A1B2"
// are codes and names, not numbers.
std::string ToPersianDigits(std::string_view text);

}  // namespace wr::platform
