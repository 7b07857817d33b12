#pragma once
// A physical keyboard read as the standard Persian layout (ISIRI 9147): letters come from
// key positions, so they land where a Persian player expects them whatever layout the
// system has, and letters the system's own layout types are taken too.

#include <optional>
#include <string>
#include <string_view>

namespace wr::platform {

// Key positions as USB HID usage ids: the scancodes SDL and the phone platforms report.
namespace scancode {
inline constexpr int A = 4, Z = 29;
inline constexpr int Return = 40, Escape = 41, Backspace = 42, Space = 44;
inline constexpr int LeftBracket = 47, RightBracket = 48, Semicolon = 51, Apostrophe = 52, Comma = 54;
inline constexpr int KeypadEnter = 88;
}  // namespace scancode

// The letter at a key position: the Persian letters of the three letter rows; with shift,
// alef madda on H and zhe on C, and the same letter on every other key. Empty for a key
// without a letter.
std::string PersianLetterAt(int scancode, bool shift);

// A key position by the name tools write: "A" to "Z", "[", "]", ";", "'", ",",
// "Backspace", "Return" (or "Enter"), "KeypadEnter", "Escape", "Space", or its number.
std::optional<int> ScancodeNamed(std::string_view name);

// Whether a code point is a letter of the Arabic script (not a mark, digit or sign).
bool IsArabicLetter(char32_t c);
// The letter as the board's keys write it: Arabic yeh, alef maksura and kaf become the
// Persian yeh and keheh; other letters stay.
char32_t FoldToPersian(char32_t c);

}  // namespace wr::platform
