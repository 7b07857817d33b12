/*
 * Formats a double by working on its decimal digits as text: snprintf yields 15 significant digits
 * and an exponent, the digits are cut and rounded at the second decimal, then split at the point
 * and trimmed.
 */
#include "platform/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wr::platform {

std::string FormatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  constexpr int kSignificant = 15;
  constexpr int kDecimals = 2;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificant - 1, std::fabs(value));
  // buffer: "d.dddddddddddddde+XX"
  std::string digits;
  digits.push_back(buffer[0]);
  digits.append(buffer + 2, kSignificant - 1);
  // The exponent starts at index 17, after the first digit, the point, 14 digits and the "e"; atoi
  // reads its sign too. 1234.5678 has exponent 3, so 4 integer digits.
  int integerDigits = std::atoi(buffer + 2 + kSignificant) + 1;  // digits before the point

  // Keep the digits up to the second decimal and round half away from zero on the rest.
  const int keep = integerDigits + kDecimals;
  // Below 0.001 even the first digit lies past the third decimal, so it cannot round up to 0.01.
  // With keep at 0, the first digit still decides: 0.005 gives "0.01", 0.004 gives "0".
  if (keep < 0) return "0";
  if (keep < kSignificant) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        // The carry ran through every kept digit, so the number grows by one place: 0.999 keeps
        // "99", becomes "00", then "100" with one integer digit, and prints as "1".
        digits.insert(digits.begin(), '1');
        ++integerDigits;
      }
    }
  }
  // Returning here, before the sign is added, is what keeps a small negative value from printing
  // as "-0".
  if (digits.find_first_not_of('0') == std::string::npos) return "0";

  std::string integer;
  std::string fraction;
  for (int i = 0; i < static_cast<int>(digits.size()); ++i) {
    (i < integerDigits ? integer : fraction).push_back(digits[static_cast<std::size_t>(i)]);
  }
  // Values with more than 15 integer digits are filled up with zeros, and those below 0.1 get back
  // the zeros that follow the point: 0.012 has digits "1" and integerDigits -1, giving fraction
  // "01".
  for (int i = static_cast<int>(digits.size()); i < integerDigits; ++i) integer.push_back('0');
  if (integerDigits < 0) fraction.insert(0, static_cast<std::size_t>(-integerDigits), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);

  std::string text = value < 0 ? "-" : "";
  text += integer;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace wr::platform
