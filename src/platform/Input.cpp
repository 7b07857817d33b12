/*
 * Gathers input events as they arrive and hands them over as one frame's input when BeginFrame
 * runs. PressKey records a stroke at once and remembers its index, so that a following TypeText
 * can still replace or erase that one stroke.
 */
#include "platform/Input.h"

#include "platform/PersianKeyboard.h"
#include "platform/Utf8.h"

namespace wr::platform {

void LatchedInput::PressKey(int code, KeyModifiers modifiers, bool repeat) {
  // Any key down ends the previous key's claim, so text that follows a shortcut or Backspace
  // cannot alter an older letter.
  awaitingText_ = kNone;
  if (modifiers.command) return;
  if (code == scancode::Escape) {
    if (!repeat) PressBack();
    return;
  }
  if (code == scancode::Backspace) {
    pendingStrokes_.push_back({KeyStroke::Kind::Remove, {}});
    return;
  }
  if (repeat) return;
  if (code == scancode::Return || code == scancode::KeypadEnter) {
    pendingStrokes_.push_back({KeyStroke::Kind::Submit, {}});
    return;
  }
  std::string letter = PersianLetterAt(code, modifiers.shift);
  if (letter.empty()) return;
  pendingStrokes_.push_back({KeyStroke::Kind::Letter, std::move(letter)});
  awaitingText_ = pendingStrokes_.size() - 1;
}

void LatchedInput::TypeText(const std::string& utf8) {
  for (char32_t c : DecodeUtf8(utf8)) {
    const bool awaited = awaitingText_ != kNone;
    const std::size_t at = awaitingText_;
    // Only the first character is matched to the key: of two letters, the first replaces the
    // stroke and the second is appended.
    awaitingText_ = kNone;
    if (IsArabicLetter(c)) {
      std::string letter = EncodeUtf8(std::u32string(1, FoldToPersian(c)));
      if (awaited)
        pendingStrokes_[at].letter = std::move(letter);
      else
        pendingStrokes_.push_back({KeyStroke::Kind::Letter, std::move(letter)});
    } else if (awaited && IsArabicScript(c)) {
      // The system's Persian layout typed a mark or sign at that key: no letter.
      pendingStrokes_.erase(pendingStrokes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
}

void LatchedInput::BeginFrame() {
  back_ = pendingBack_;
  release_ = pendingRelease_;
  pendingBack_ = pendingRelease_ = false;
  strokes_ = std::move(pendingStrokes_);
  pendingStrokes_.clear();
  // The index belongs to the list just moved away.
  awaitingText_ = kNone;
}

}  // namespace wr::platform
