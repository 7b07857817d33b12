#pragma once
// Widget state held by scene objects. The engine keeps state only; the front end draws it
// and feeds input back (button clicks, scrolling, text entry).

#include <functional>
#include <map>
#include <string>

#include "platform/Color.h"

namespace wr::platform {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

// Layout rectangle in the parent's space, in the style of anchored UI layouts: the
// anchors are fractions of the parent rectangle; position and size are in layout units.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // offset of the pivot from the anchors' reference point
  Vec2 sizeDelta{100, 100};     // size added to the anchors' span
  float scale = 1;              // uniform scale of the object and its subtree about the pivot
};

enum class TextAlign { Left, Center, Right };

struct TextWidget {
  std::string text;
  bool rightToLeft = false;  // the RtlText_ widgets: shaped and laid out right to left
  float fontSize = 36;
  bool bold = false;
  Color color = Color::Text;
  TextAlign align = TextAlign::Center;
  // Digits are drawn as Persian digits unless this is set: codes a player types back
  // (friend codes) keep the Latin digits they are typed with.
  bool latinDigits = false;
  // Drawn right after the text and never part of it: a unit beside a number ("٪").
  std::string suffix;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

struct ImageWidget {
  std::string picture;  // picture id (file stem under assets/), empty: a plain shape
  Color color = Color::Picture;
  float fillAmount = 1.0f;  // 0..1, used with a fill method (clock bar, experience bars)
  FillMethod fill = FillMethod::None;
  float cornerRadius = 0;  // rounded panels
};

struct SliderWidget {
  float value = 0, minValue = 0, maxValue = 1;
  bool rightToLeft = false;  // fills from the right edge, as a Persian screen reads
};

struct ScrollViewWidget {
  Vec2 normalizedPosition{0, 1};  // 0..1 on each axis; y 1 is the top
  bool horizontal = false;
  bool vertical = true;
};

struct ButtonWidget {
  std::function<void()> onClick;
  bool interactable = true;
  std::string sound;  // clip played on click, empty for none
};

struct TextInputWidget {
  std::string text;
  std::string placeholder;
  int maxLength = 0;               // 0: unlimited (in letters)
  std::function<void()> onSubmit;  // Enter in the field, as it closes; empty: it only closes
};

// Named animator booleans ("Open", "Exit"); the front end eases panels by them and reads
// when each last changed.
class Animator {
public:
  void SetBool(const std::string& name, bool value, double atRealSeconds);
  bool GetBool(const std::string& name) const;
  double ChangedAt(const std::string& name) const;  // real seconds of the last change

private:
  struct Entry {
    bool value = false;
    double changedAt = -1e9;
  };
  std::map<std::string, Entry> bools_;
};

}  // namespace wr::platform
