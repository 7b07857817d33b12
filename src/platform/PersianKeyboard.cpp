/*
 * Maps key positions to Persian letters, key names to positions, and typed code points to the
 * letters used here. All lookups go through small constant tables or ranges and keep no state. A
 * physical key takes the path from ScancodeNamed or a reported scancode to PersianLetterAt; a
 * character typed by the system's layout can be tested with IsArabicLetter and normalised with
 * FoldToPersian.
 */
#include "platform/PersianKeyboard.h"

#include <array>
#include <charconv>
#include <utility>

namespace wr::platform {

namespace {

// ISIRI 9147, the unshifted letters of each key position.
constexpr std::array<std::pair<int, const char*>, 31> kLetters = {{
    {20, "ض"}, {26, "ص"}, {8, "ث"},  {21, "ق"}, {23, "ف"}, {28, "غ"}, {24, "ع"}, {12, "ه"},
    {18, "خ"}, {19, "ح"}, {47, "ج"}, {48, "چ"},  // Q W E R T Y U I O P [ ]
    {4, "ش"},  {22, "س"}, {7, "ی"},  {9, "ب"},  {10, "ل"}, {11, "ا"}, {13, "ت"}, {14, "ن"},
    {15, "م"}, {51, "ک"}, {52, "گ"},                                                         // A S D F G H J K L ; '
    {29, "ظ"}, {27, "ط"}, {6, "ز"},  {25, "ر"}, {5, "ذ"},  {17, "د"}, {16, "پ"}, {54, "و"},  // Z X C V B N M ,
}};

// Positions count up from A at 4, so H is 4 + 7 and C is 4 + 2.
constexpr int kH = 11, kC = 6;

constexpr std::array<std::pair<std::string_view, int>, 11> kNamed = {{
    {"[", scancode::LeftBracket},
    {"]", scancode::RightBracket},
    {";", scancode::Semicolon},
    {"'", scancode::Apostrophe},
    {",", scancode::Comma},
    {"Backspace", scancode::Backspace},
    {"Return", scancode::Return},
    {"Enter", scancode::Return},
    {"KeypadEnter", scancode::KeypadEnter},
    {"Escape", scancode::Escape},
    {"Space", scancode::Space},
}};

}  // namespace

std::string PersianLetterAt(int code, bool shift) {
  // The shifted letters must be tried before the table, which holds the unshifted letters for
  // these same two keys.
  if (shift && code == kH) return "آ";
  if (shift && code == kC) return "ژ";
  for (auto [at, letter] : kLetters)
    if (at == code) return letter;
  return {};
}

std::optional<int> ScancodeNamed(std::string_view name) {
  // Letter positions are consecutive, so "C" gives 4 + 2 = 6. Single letters work in either case,
  // but the longer names match exactly: "enter" is not found.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return scancode::A + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return scancode::A + (name[0] - 'a');
  for (auto [named, code] : kNamed)
    if (named == name) return code;
  // A number is a position, not the digit printed on a key: "4" is the A key. from_chars must
  // consume the whole name, so "40x" and an empty name are refused, as are overflowing, zero and
  // negative numbers.
  int number = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (ec == std::errc{} && end == name.data() + name.size() && number > 0 && number < 512) return number;
  return std::nullopt;
}

bool IsArabicLetter(char32_t c) {
  // The gaps are deliberate: they leave out the vowel marks from 064B, both digit rows, the
  // superscript alef at 0670 and the full stop at 06D4.
  return (c >= 0x0621 && c <= 0x064A) || (c >= 0x066E && c <= 0x066F) || (c >= 0x0671 && c <= 0x06D3) || c == 0x06D5 ||
         (c >= 0x06EE && c <= 0x06EF) || (c >= 0x06FA && c <= 0x06FC) || c == 0x06FF;
}

// Without this, a yeh or kaf typed on an Arabic layout would compare unequal to the Persian letter
// that looks like it. Folding twice changes nothing.
char32_t FoldToPersian(char32_t c) {
  if (c == U'\u064A' || c == U'\u0649') return U'\u06CC';  // yeh, alef maksura: Persian yeh
  if (c == U'\u0643') return U'\u06A9';                    // kaf: keheh
  return c;
}

}  // namespace wr::platform
