/*
 * Pins the text FormatNumber gives for a double: at most two decimals, no trailing zeros, no
 * exponent, and fixed words for NaN and the infinities.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using wr::platform::FormatNumber;

TEST(NumberFormatTest, Table) {
  struct Case {
    const char* label;
    double value;
    const char* expected;
  };
  // Halves round away from zero after the value is taken at 15 significant digits. The double
  // nearest 1.005 lies slightly below it, so rounding the exact binary value would give 1; at 15
  // digits it is 1.00500000000000 and gives 1.01. A negative value that rounds to zero loses its
  // sign, as -0.001 shows.
  const Case cases[] = {
      {"zero", 0.0, "0"},
      {"negative zero", -0.0, "0"},
      {"whole", 42.0, "42"},
      {"negative whole", -7.0, "-7"},
      {"one decimal", 1.5, "1.5"},
      {"negative one decimal", -1.5, "-1.5"},
      {"two decimals", 3.14, "3.14"},
      {"third decimal rounds up", 3.146, "3.15"},
      {"third decimal rounds down", 3.144, "3.14"},
      {"half away from zero", 0.125, "0.13"},
      {"negative half away from zero", -0.125, "-0.13"},
      {"2.675 taken at 15 digits", 2.675, "2.68"},
      {"1.005 taken at 15 digits", 1.005, "1.01"},
      {"trailing zero dropped", 2.50, "2.5"},
      {"rounds to whole", 1.999, "2"},
      {"carry through nines", 99.995, "100"},
      {"carry into decimals", 0.095, "0.1"},
      {"small rounds to zero", 0.004, "0"},
      {"small rounds up", 0.005, "0.01"},
      {"negative rounds to zero", -0.001, "0"},
      {"tiny", 1e-20, "0"},
      {"ratio", 2.0 / 3.0, "0.67"},
      {"percent", 66.666666, "66.67"},
      {"large", 123456789.0, "123456789"},
      {"beyond 15 digits", 1e20, "100000000000000000000"},
      {"large with decimals", 1234567.891, "1234567.89"},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {"infinity", std::numeric_limits<double>::infinity(), "Infinity"},
      {"minus infinity", -std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) { EXPECT_EQ(FormatNumber(c.value), c.expected) << c.label; }
}

}  // namespace
