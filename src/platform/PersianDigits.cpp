/*
 * Rewrites numbers for Persian readers, one blank-separated word at a time. ToPersianDigits copies
 * blanks and words with Latin letters as they are and hands other words to AppendConverted, which
 * walks the UTF-8 bytes and uses DigitAt to recognise digits in three scripts.
 */
#include "platform/PersianDigits.h"

#include <algorithm>

namespace wr::platform {

namespace {

// UTF-8 lead and trail bytes of the Arabic-Indic (U+0660..) and Persian (U+06F0..) digits,
// of the Arabic decimal separator (U+066B) and percent sign (U+066A).
constexpr unsigned char kArabicLead = 0xD9, kArabicZero = 0xA0;
constexpr unsigned char kPersianLead = 0xDB, kPersianZero = 0xB0;
constexpr char kDecimalSeparator[] = "\xD9\xAB";
constexpr char kPercent[] = "\xD9\xAA";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The digit's value when a digit starts at `i`, and its length in bytes.
int DigitAt(std::string_view s, std::size_t i, std::size_t& length) {
  // Lets callers ask about the position after the last byte. On -1, `length` keeps the value the
  // caller gave it.
  if (i >= s.size()) return -1;
  const auto c = static_cast<unsigned char>(s[i]);
  if (c >= '0' && c <= '9') {
    length = 1;
    return c - '0';
  }
  if (i + 1 < s.size() && (c == kArabicLead || c == kPersianLead)) {
    const unsigned char zero = c == kArabicLead ? kArabicZero : kPersianZero;
    const auto t = static_cast<unsigned char>(s[i + 1]);
    // The ten digits of each script have consecutive trail bytes, so the value is the distance
    // from zero: D9 A3 is 3, and so is DB B3.
    if (t >= zero && t < zero + 10) {
      length = 2;
      return t - zero;
    }
  }
  return -1;
}

void AppendConverted(std::string_view word, std::string& out) {
  // True only directly after a digit. A point also needs a digit behind it, so in "12.5%" both
  // signs are converted, while the point in "3." and the second sign in "5%%" stay.
  bool afterDigit = false;
  for (std::size_t i = 0; i < word.size();) {
    std::size_t length = 1, next = 0;
    if (const int d = DigitAt(word, i, length); d >= 0) {
      out += static_cast<char>(kPersianLead);
      out += static_cast<char>(kPersianZero + d);
      afterDigit = true;
      i += length;
      continue;
    }
    if (word[i] == '.' && afterDigit && DigitAt(word, i + 1, next) >= 0)
      out += kDecimalSeparator;
    else if (word[i] == '%' && afterDigit)
      out += kPercent;
    else
      out += word[i];
    // Other characters are copied byte by byte, which is fine for UTF-8: continuation bytes lie in
    // 80 to BF and cannot be mistaken for an ASCII digit or a digit's lead byte.
    afterDigit = false;
    ++i;
  }
}

}  // namespace

std::string ToPersianDigits(std::string_view text) {
  // A cheap test that may say yes too often: D9 also leads Arabic letters such as meem (D9 85).
  // That costs a walk through the text, and the letters come out unchanged.
  const bool hasDigits = std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || static_cast<unsigned char>(c) == kArabicLead;
  });
  if (!hasDigits) return std::string(text);
  std::string out;
  // An upper bound, since a one-byte digit, point or percent sign grows to two bytes and nothing
  // grows further.
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    if (IsBlank(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(i, end - i);
    // One Latin letter anywhere protects the whole word, its points and percent signs included:
    // "v2.5" stays as it is.
    if (std::any_of(word.begin(), word.end(), IsLatinLetter))
      out += word;
    else
      AppendConverted(word, out);
    i = end;
  }
  return out;
}

}  // namespace wr::platform
