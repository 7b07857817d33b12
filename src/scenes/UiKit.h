#pragma once
// Small helpers that keep the scene builders short: canvases, panels, dialogs, texts,
// buttons, images and overlays on the 720 x 1280 portrait canvas. Layout uses anchors in
// the y-up convention of anchored layouts (anchor y 1 is the parent's top edge).
//
// Colours are roles of the theme, never RGBA: a text takes the role made for the surface
// it is drawn on (`colors::TextOn(surface)`; a button's label does so by itself). Digits
// are drawn in Persian unless a text sets `latinDigits` (codes a player types back).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace wr::scenes::ui {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

inline constexpr float kWidth = 720, kHeight = 1280;

// Colours by role (platform/Color.h): `colors::Primary`, `colors::TextOn(surface)`.
namespace colors {
using namespace platform::colors;
using platform::ForStatus;
using platform::TextOn;
}  // namespace colors

// ---- layout ------------------------------------------------------------------------

// Fills the parent, less `inset` on every side.
void Stretch(GameObject& o, float inset = 0);
// A fixed size at an anchor point of the parent, moved by `offset` (y up).
void Place(GameObject& o, Vec2 anchor, Vec2 offset, Vec2 size);
// A strip across the parent's width: at the top (`top` true) or bottom, `height` high.
void Strip(GameObject& o, bool top, float height, float offset = 0);

// ---- objects -----------------------------------------------------------------------

// A scene root that fills the canvas, with a background colour.
GameObject& Canvas(std::vector<std::unique_ptr<GameObject>>& roots, std::string name,
                   Color background = colors::Background);
// An empty container that fills its parent.
GameObject& Group(GameObject& parent, std::string name);
// A plain image (picture id; the front end draws a shape when the picture is missing).
GameObject& Image(GameObject& parent, std::string name, std::string picture, Color color = colors::Picture);
// A text in the given direction.
GameObject& Text(GameObject& parent, std::string name, std::string text, float fontSize = 36,
                 Color color = colors::Text, bool rightToLeft = false);
// A Persian text: right to left. By convention its name starts with "RtlText_".
GameObject& RtlText(GameObject& parent, std::string name, std::string text, float fontSize = 36,
                    Color color = colors::Text);
// A button: a rounded image with a click operation and, when `label` is not empty, a
// right-to-left label child "RtlText_Label" in the text colour of the button's colour.
GameObject& Button(GameObject& parent, std::string name, std::string label, std::function<void()> onClick,
                   Color color = colors::Primary, float fontSize = 34);
// A full-canvas panel, hidden, with a background and (when `animated`) an animator for
// the "Open" and "Exit" booleans.
GameObject& Panel(GameObject& parent, std::string name, bool animated, Color color = colors::Panel);
// A full-canvas overlay (dimmed or veiled), hidden.
GameObject& Overlay(GameObject& parent, std::string name, Color color = colors::Dim);
// A modal dialog: a hidden dimmed panel with a centred box "Box" holding a title
// "RtlText_Title" and a message "RtlText_Message". Returns the panel; `box` receives the
// box, where the buttons go (use DialogButton).
GameObject& Dialog(GameObject& parent, std::string name, std::string title, std::string message, bool animated,
                   GameObject** box = nullptr);
// A button in a dialog box's button row: `slot` 0 is the right one (the first in reading
// order), 1 the left one; `of` the number of buttons in the row.
GameObject& DialogButton(GameObject& box, std::string name, std::string label, std::function<void()> onClick, int slot,
                         int of, Color color = colors::Primary);
// Where DialogButton puts a button of the row.
void PlaceDialogButton(GameObject& button, int slot, int of);
// The busy overlay of a scene: the screen dimmed, and a spinner turning on a card of its
// own, so it reads apart from whatever text lies under it.
GameObject& BusyOverlay(GameObject& parent, std::string name);
// A title bar with a back button "Button_Back" bound to `back`, for full-screen panels.
GameObject& TitleBar(GameObject& panel, std::string title, std::function<void()> back);

}  // namespace wr::scenes::ui
