#pragma once
// UTF-8 text as code points: the letters typed, shown and shaped are counted, removed and
// told apart by script through these.

#include <string>
#include <string_view>

namespace wr::platform {

std::u32string DecodeUtf8(std::string_view text);  // invalid bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view text);
// Drops the last code point of a UTF-8 text (Backspace in a text field).
void PopLastCodePoint(std::string& text);
std::size_t CodePointCount(std::string_view text);

bool IsArabicScript(char32_t c);

}  // namespace wr::platform
