#pragma once
// Small operations on the objects the board screens hold: each skips an object the scene
// did not set.

#include <string>

#include "platform/GameObject.h"

namespace wr::board {

inline void Show(platform::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

inline bool Active(const platform::GameObject* o) { return o && o->ActiveInHierarchy(); }

inline void SetText(platform::GameObject* o, const std::string& text) {
  if (o && o->text) o->text->text = text;
}

inline std::string TextOf(const platform::GameObject* o) { return o && o->text ? o->text->text : std::string{}; }

// Sets a panel's animator booleans: opening is "Open" true and "Exit" false, closing the
// reverse. A panel without an animator is skipped.
inline void Animate(platform::GameObject* panel, bool open, double atRealSeconds) {
  if (!panel || !panel->animator) return;
  panel->animator->SetBool("Open", open, atRealSeconds);
  panel->animator->SetBool("Exit", !open, atRealSeconds);
}

// Letters of a UTF-8 text: the typed word counts letters, not bytes (a Persian letter
// takes two bytes).
inline int LetterCount(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Removes the last letter of a UTF-8 text.
inline void PopLastLetter(std::string& text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace wr::board
