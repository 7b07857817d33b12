#include "scenes/UiKit.h"

namespace wr::scenes::ui {

void Stretch(GameObject& o, float inset) {
  o.rect.anchorMin = {0, 0};
  o.rect.anchorMax = {1, 1};
  o.rect.pivot = {0.5f, 0.5f};
  o.rect.anchoredPosition = {0, 0};
  // With the anchors in opposite corners, this is added to the parent's size. An inset of 8 gives
  // -16, which leaves 8 free on each side.
  o.rect.sizeDelta = {-2 * inset, -2 * inset};
}

// The anchor is also the pivot, so the offset runs between the same point of parent and object.
// With anchor {1, 0.5} and offset -20, the object's right edge lies 20 inside the parent's right
// edge.
void Place(GameObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
  o.rect.anchorMin = anchor;
  o.rect.anchorMax = anchor;
  o.rect.pivot = anchor;
  o.rect.anchoredPosition = offset;
  o.rect.sizeDelta = size;
}

void Strip(GameObject& o, bool top, float height, float offset) {
  const float y = top ? 1.f : 0.f;
  o.rect.anchorMin = {0, y};
  o.rect.anchorMax = {1, y};
  o.rect.pivot = {0.5f, y};
  // Positions grow upwards, so moving inwards means a negative value at the top and a positive one
  // at the bottom. The width of 0 below adds nothing to anchors that already span the parent.
  o.rect.anchoredPosition = {0, top ? -offset : offset};
  o.rect.sizeDelta = {0, height};
}

GameObject& Canvas(std::vector<std::unique_ptr<GameObject>>& roots, std::string name, Color background) {
  auto root = std::make_unique<GameObject>(std::move(name));
  Stretch(*root);
  root->image = platform::ImageWidget{};
  root->image->color = background;
  roots.push_back(std::move(root));
  // The reference stays valid when the list grows, since only the unique_ptrs move and not the
  // object.
  return *roots.back();
}

GameObject& Group(GameObject& parent, std::string name) {
  GameObject& o = parent.AddChild(std::move(name));
  Stretch(o);
  return o;
}

GameObject& Image(GameObject& parent, std::string name, std::string picture, Color color) {
  GameObject& o = parent.AddChild(std::move(name));
  o.image = platform::ImageWidget{};
  o.image->picture = std::move(picture);
  o.image->color = color;
  return o;
}

GameObject& Text(GameObject& parent, std::string name, std::string text, float fontSize, Color color,
                 bool rightToLeft) {
  GameObject& o = parent.AddChild(std::move(name));
  o.text = platform::TextWidget{};
  o.text->text = std::move(text);
  o.text->fontSize = fontSize;
  o.text->color = color;
  o.text->rightToLeft = rightToLeft;
  o.text->align = platform::TextAlign::Center;
  // A starting size, 64 high for a font of 40; a later Place or Stretch replaces it.
  o.rect.sizeDelta = {600, fontSize * 1.6f};
  return o;
}

GameObject& RtlText(GameObject& parent, std::string name, std::string text, float fontSize, Color color) {
  return Text(parent, std::move(name), std::move(text), fontSize, color, true);
}

GameObject& Button(GameObject& parent, std::string name, std::string label, std::function<void()> onClick, Color color,
                   float fontSize) {
  GameObject& o = parent.AddChild(std::move(name));
  o.image = platform::ImageWidget{};
  o.image->color = color;
  o.image->cornerRadius = 24;
  o.button = platform::ButtonWidget{};
  o.button->onClick = std::move(onClick);
  o.button->sound = "click";
  o.rect.sizeDelta = {460, 110};
  // An empty label makes no text child, which TitleBar uses for its button with only a picture.
  if (!label.empty()) {
    GameObject& l = RtlText(o, "RtlText_Label", std::move(label), fontSize, colors::TextOn(color));
    Stretch(l, 8);
  }
  return o;
}

GameObject& Panel(GameObject& parent, std::string name, bool animated, Color color) {
  GameObject& o = parent.AddChild(std::move(name));
  Stretch(o);
  o.image = platform::ImageWidget{};
  o.image->color = color;
  if (animated) o.animator = platform::Animator{};
  o.SetActive(false);
  return o;
}

// Like a Panel without an animator; a caller that wants it to fade has to add one.
GameObject& Overlay(GameObject& parent, std::string name, Color color) {
  GameObject& o = parent.AddChild(std::move(name));
  Stretch(o);
  o.image = platform::ImageWidget{};
  o.image->color = color;
  o.SetActive(false);
  return o;
}

// The result is hidden until the caller activates it. Other builders look up "RtlText_Message" by
// name and use it without a check, so renaming that child breaks them.
GameObject& Dialog(GameObject& parent, std::string name, std::string title, std::string message, bool animated,
                   GameObject** boxOut) {
  GameObject& panel = Panel(parent, std::move(name), animated, colors::Dim);
  GameObject& box = Image(panel, "Box", "panel", colors::Panel);
  box.image->cornerRadius = 32;
  Place(box, {0.5f, 0.5f}, {0, 0}, {620, 560});
  GameObject& t = RtlText(box, "RtlText_Title", std::move(title), 42, colors::Text);
  t.text->bold = true;
  Place(t, {0.5f, 1}, {0, -40}, {560, 70});
  GameObject& m = RtlText(box, "RtlText_Message", std::move(message), 32, colors::Text);
  Place(m, {0.5f, 0.5f}, {0, 40}, {560, 220});
  // The box is handed out only if asked for; null is allowed.
  if (boxOut) *boxOut = &box;
  return panel;
}

GameObject& DialogButton(GameObject& box, std::string name, std::string label, std::function<void()> onClick, int slot,
                         int of, Color color) {
  GameObject& b = Button(box, std::move(name), std::move(label), std::move(onClick), color, 32);
  PlaceDialogButton(b, slot, of);
  return b;
}

void PlaceDialogButton(GameObject& button, int slot, int of) {
  const float width = of > 1 ? 260.f : 400.f;
  // Right to left: slot 0 sits on the right.
  const float x = of > 1 ? (slot == 0 ? 145.f : -145.f) : 0.f;
  Place(button, {0.5f, 0}, {x, 40}, {width, 100});
}

GameObject& BusyOverlay(GameObject& parent, std::string name) {
  GameObject& busy = Overlay(parent, std::move(name));
  GameObject& card = Image(busy, "Card", "", colors::Panel);
  card.image->cornerRadius = 36;
  Place(card, {0.5f, 0.5f}, {0, 0}, {170, 170});
  GameObject& spinner = Image(card, "Spinner", "spinner", colors::Primary);
  Place(spinner, {0.5f, 0.5f}, {0, 0}, {100, 100});
  return busy;
}

GameObject& TitleBar(GameObject& panel, std::string title, std::function<void()> back) {
  GameObject& bar = Image(panel, "TitleBar", "", colors::Header);
  Strip(bar, true, 120);
  GameObject& t = RtlText(bar, "RtlText_Title", std::move(title), 40, colors::TextOn(colors::Header));
  t.text->bold = true;
  Place(t, {0.5f, 0.5f}, {0, 0}, {460, 80});
  // A right-to-left layout starts at the right: the back arrow sits there.
  GameObject& b = Button(bar, "Button_Back", "", std::move(back), colors::TextOn(colors::Header));
  // The button has no label, so its own image becomes the arrow.
  b.image->picture = "back";
  Place(b, {1, 0.5f}, {-20, 0}, {90, 90});
  return bar;
}

}  // namespace wr::scenes::ui
