#pragma once

namespace wr::platform {

// Per-frame input the game reads: the device back key (Escape on the desktop) and the
// release of the primary pointer.
class Input {
public:
  virtual ~Input() = default;
  virtual bool BackKeyDown() const = 0;             // went down this frame
  virtual bool PrimaryPointerReleased() const = 0;  // released this frame
  virtual void BeginFrame() = 0;                    // latches what arrived since the last frame
};

// Events pushed by the front end, the automation driver or a test, latched per frame.
class LatchedInput final : public Input {
public:
  void PressBack() { pendingBack_ = true; }
  void ReleasePointer() { pendingRelease_ = true; }
  bool BackKeyDown() const override { return back_; }
  bool PrimaryPointerReleased() const override { return release_; }
  void BeginFrame() override;

private:
  bool pendingBack_ = false, pendingRelease_ = false;
  bool back_ = false, release_ = false;
};

}  // namespace wr::platform
