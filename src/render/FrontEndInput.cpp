#include "render/FrontEnd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/PersianKeyboard.h"
#include "render/BidiText.h"
#include "render/SingleInstance.h"

namespace wr::render {

using platform::GameObject;

// Key positions reach the game as SDL reports them: USB HID usage ids.
static_assert(SDL_SCANCODE_A == platform::scancode::A && SDL_SCANCODE_Z == platform::scancode::Z &&
              SDL_SCANCODE_BACKSPACE == platform::scancode::Backspace &&
              SDL_SCANCODE_RETURN == platform::scancode::Return && SDL_SCANCODE_COMMA == platform::scancode::Comma &&
              SDL_SCANCODE_KP_ENTER == platform::scancode::KeypadEnter);

namespace {

constexpr float kDragThreshold = 12;  // canvas pixels before a press becomes a drag
constexpr float kWheelStep = 80;      // canvas pixels per wheel notch
constexpr double kWheelRest = 0.15;   // seconds without a notch before the swipe ends

}  // namespace

void FrontEnd::WindowToCanvas(float wx, float wy, float& cx, float& cy) const {
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_.get(), &ww, &wh);
  const float s = std::max(1e-6f, std::min(ww / kCanvasWidth, wh / kCanvasHeight));
  cx = (wx - (ww - kCanvasWidth * s) / 2) / s;
  cy = (wy - (wh - kCanvasHeight * s) / 2) / s;
}

void FrontEnd::CanvasToWindow(float cx, float cy, int& wx, int& wy) const {
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_.get(), &ww, &wh);
  const float s = std::min(ww / kCanvasWidth, wh / kCanvasHeight);
  wx = static_cast<int>(std::lround((ww - kCanvasWidth * s) / 2 + cx * s));
  wy = static_cast<int>(std::lround((wh - kCanvasHeight * s) / 2 + cy * s));
}

bool FrontEnd::ScrollBy(GameObject* scroll, float dx, float dy) {
  auto n = Locate(scroll);
  if (!n || !scroll->scroll || scroll->children().empty()) return false;
  auto& s = *scroll->scroll;
  const RectF content = ResolveRect(scroll->children()[0]->rect, n->layout);
  // Canvas pixels to layout units of this subtree.
  dx /= n->xf.scale;
  dy /= n->xf.scale;
  bool moved = false;
  if (s.vertical && content.h > n->layout.h) {
    s.normalizedPosition.y = std::clamp(s.normalizedPosition.y + dy / (content.h - n->layout.h), 0.f, 1.f);
    moved = true;
  }
  if (s.horizontal && content.w > n->layout.w) {
    s.normalizedPosition.x = std::clamp(s.normalizedPosition.x - dx / (content.w - n->layout.w), 0.f, 1.f);
    moved = true;
  }
  return moved;
}

void FrontEnd::Focus(GameObject* input) {
  if (input == focused_) return;
  focused_ = input;
  if (input) {
    if (auto r = CanvasRectOf(*input)) {
      int x = 0, y = 0, x1 = 0, y1 = 0;
      CanvasToWindow(r->x, r->y, x, y);
      CanvasToWindow(r->right(), r->bottom(), x1, y1);
      SDL_Rect area{x, y, x1 - x, y1 - y};
      SDL_SetTextInputRect(&area);
    }
  }
  UpdateTextInput();
}

void FrontEnd::UpdateTextInput() {
  // On while a text field has the focus or a screen takes typed letters (the board).
  const bool wanted = focused_ != nullptr || engine_.input().LettersWanted();
  if (wanted == textInput_) return;
  textInput_ = wanted;
  wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

void FrontEnd::PointerDown(float x, float y) {
  pointerDown_ = true;
  pressX_ = lastX_ = x;
  pressY_ = lastY_ = y;
  dragging_ = false;
  const platform::PointerHit hit = HitTest(x, y);
  pressedButton_ = hit.button && hit.button->button->interactable ? hit.button : nullptr;
  overPressed_ = pressedButton_ != nullptr;
  dragScroll_ = hit.scroll;
  Focus(hit.input);
}

void FrontEnd::PointerMove(float x, float y) {
  mouseX_ = x;
  mouseY_ = y;
  if (!pointerDown_) return;
  if (dragScroll_ && !dragging_ && std::hypot(x - pressX_, y - pressY_) > kDragThreshold) {
    dragging_ = true;
    lastX_ = pressX_;
    lastY_ = pressY_;
  }
  if (dragging_) {
    if (!ScrollBy(dragScroll_, x - lastX_, y - lastY_) && !Locate(dragScroll_)) dragScroll_ = nullptr;
  } else if (pressedButton_) {
    overPressed_ = HitTest(x, y).button == pressedButton_;
  }
  lastX_ = x;
  lastY_ = y;
}

void FrontEnd::PointerUp(float x, float y) {
  if (!pointerDown_) return;
  pointerDown_ = false;
  input_.ReleasePointer();
  GameObject* pressed = pressedButton_;
  const bool wasDrag = dragging_;
  pressedButton_ = nullptr;
  dragScroll_ = nullptr;
  dragging_ = false;
  overPressed_ = false;
  if (!pressed || wasDrag) return;
  // The object under the pointer now is alive; the one pressed only counts if it is it.
  GameObject* now = HitTest(x, y).button;
  if (now != pressed || !now->button->interactable) return;
  if (!now->button->sound.empty()) engine_.audio().Play("Button", now->button->sound);
  if (auto onClick = now->button->onClick) onClick();
}

void FrontEnd::HandleText(const char* utf8) {
  GameObject* f = focusedInput();
  if (!f || !f->input) {
    input_.TypeText(utf8);
    return;
  }
  auto& in = *f->input;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x20 || c == 0x7F || c == U'\uFFFD') continue;
    if (in.maxLength > 0 && CodePointCount(in.text) >= static_cast<std::size_t>(in.maxLength)) break;
    in.text += EncodeUtf8(std::u32string(1, c));
  }
}

void FrontEnd::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode k = key.keysym.sym;
  GameObject* f = focusedInput();
  if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
    if (key.repeat) return;
    if (f)
      Focus(nullptr);  // the back key first closes the keyboard
    else
      input_.PressBack();
    return;
  }
  if (k == SDLK_F12 && !options_.screenshotKeyPath.empty() && !key.repeat) {
    Screenshot(options_.screenshotKeyPath);
    return;
  }
  if (!f || !f->input) {
    const Uint16 mod = key.keysym.mod;
    input_.PressKey(static_cast<int>(key.keysym.scancode),
                    {(mod & KMOD_SHIFT) != 0, (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0}, key.repeat != 0);
    return;
  }
  if (k == SDLK_BACKSPACE) PopLastCodePoint(f->input->text);
  if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
    const auto submit = f->input->onSubmit;  // the field may be gone once it has run
    Focus(nullptr);
    if (submit) submit();
  }
  if (k == SDLK_v && (key.keysym.mod & KMOD_CTRL)) {
    if (char* clip = SDL_GetClipboardText()) {
      HandleText(clip);
      SDL_free(clip);
    }
  }
}

bool FrontEnd::PumpEvents() {
  if (wheelRestsAt_ >= 0 && engine_.time().realTime >= wheelRestsAt_) {
    wheelRestsAt_ = -1;
    input_.ReleasePointer();
  }
  UpdateTextInput();
  if (links_)
    for (auto& url : links_->Poll()) engine_.device().DeliverDeepLink(url);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == wakeEvent_) {
      wakePending_->store(false);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: windowStale_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
          windowStale_ = true;
        // A minimized window is an app sent to the background: the pause hooks run.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
          minimized_ = true;
          engine_.SetPaused(true);
        }
        if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) && minimized_) {
          minimized_ = false;
          engine_.SetPaused(false);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        float x, y;
        WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
          PointerDown(x, y);
        else
          PointerUp(x, y);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        float x, y;
        WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
        PointerMove(x, y);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        GameObject* s = HitTest(mouseX_, mouseY_).scroll;
        if (!s) break;
        float dx = static_cast<float>(-e.wheel.x) * kWheelStep, dy = static_cast<float>(e.wheel.y) * kWheelStep;
        // An ordinary wheel over a view that only scrolls sideways moves it sideways: down
        // goes on to what lies to the right.
        if (dx == 0 && s->scroll->horizontal && !s->scroll->vertical) std::swap(dx, dy);
        if (ScrollBy(s, dx, dy) && !pointerDown_) wheelRestsAt_ = engine_.time().realTime + kWheelRest;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.type == SDL_FINGERDOWN && !fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
        } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
          break;  // only the primary finger points
        }
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_.get(), &ww, &wh);
        float x, y;
        WindowToCanvas(e.tfinger.x * ww, e.tfinger.y * wh, x, y);
        if (e.type == SDL_FINGERDOWN)
          PointerDown(x, y);
        else if (e.type == SDL_FINGERMOTION)
          PointerMove(x, y);
        else {
          PointerUp(x, y);
          fingerDown_ = false;
        }
        break;
      }
      case SDL_KEYDOWN: HandleKey(e.key); break;
      case SDL_TEXTINPUT: HandleText(e.text.text); break;
      default: break;
    }
  }
  return !closed_;
}

}  // namespace wr::render
