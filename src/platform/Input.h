#pragma once
#include <string>
#include <vector>

namespace wr::platform {

// A key the board reads: a letter, the remove key or the submit key.
struct KeyStroke {
  enum class Kind { Letter, Remove, Submit };
  Kind kind = Kind::Letter;
  std::string letter;  // one letter (UTF-8) for Kind::Letter
  bool operator==(const KeyStroke&) const = default;
};

// Per-frame input the game reads: the device back key (Escape on the desktop), the
// release of the primary pointer, and the keys typed on a physical keyboard.
class Input {
public:
  virtual ~Input() = default;
  virtual bool BackKeyDown() const = 0;                          // went down this frame
  virtual bool PrimaryPointerReleased() const = 0;               // released this frame
  virtual const std::vector<KeyStroke>& KeyStrokes() const = 0;  // typed this frame, in order
  virtual void BeginFrame() = 0;                                 // latches what arrived since the last frame

  // A screen that takes typed letters says so; the front end then turns on the system's
  // text input, so letters of the system's own layout arrive too.
  void SetLettersWanted(bool wanted) { lettersWanted_ = wanted; }
  bool LettersWanted() const { return lettersWanted_; }

private:
  bool lettersWanted_ = false;
};

struct KeyModifiers {
  bool shift = false;
  bool command = false;  // Ctrl, Alt or the system key: a shortcut, never a letter
};

// Events pushed by the front end, the automation driver or a test, latched per frame.
//
// A key down at a position types the letter of the standard Persian layout there. The
// system's layout may type its own letter for the same press, as text right after the
// key: a letter then replaces the position's letter (the player's own Persian layout
// wins), any other Arabic-script text cancels it, and Latin text (a Latin layout) leaves
// it. Text without a key before it (an input method) types its letters.
class LatchedInput final : public Input {
public:
  void PressBack() { pendingBack_ = true; }
  void ReleasePointer() { pendingRelease_ = true; }
  // A key went down at a key position (a USB HID usage id). Backspace removes, Return and
  // keypad Enter submit, Escape is the back key. A held key repeats only Backspace.
  void PressKey(int scancode, KeyModifiers modifiers = {}, bool repeat = false);
  // Text the system's layout or input method typed.
  void TypeText(const std::string& utf8);

  bool BackKeyDown() const override { return back_; }
  bool PrimaryPointerReleased() const override { return release_; }
  const std::vector<KeyStroke>& KeyStrokes() const override { return strokes_; }
  void BeginFrame() override;

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  bool pendingBack_ = false, pendingRelease_ = false;
  bool back_ = false, release_ = false;
  std::vector<KeyStroke> pendingStrokes_, strokes_;
  std::size_t awaitingText_ = kNone;  // the stroke of the last key down, until its text came
};

}  // namespace wr::platform
