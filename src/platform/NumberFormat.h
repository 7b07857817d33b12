#pragma once

#include <string>

namespace wr::platform {

// The number format "0.##" of the invariant culture: at most two decimals, rounded half away
// from zero, no trailing zeros, no decimal point for whole numbers, "." as the point.
// Like .NET the value is first taken to 15 significant digits, so 2.675 gives "2.68".
// A value that rounds to zero is written "0", never "-0".
std::string FormatNumber(double value);

}  // namespace wr::platform
