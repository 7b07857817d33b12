#include "platform/Input.h"

namespace wr::platform {

void LatchedInput::BeginFrame() {
  back_ = pendingBack_;
  release_ = pendingRelease_;
  pendingBack_ = pendingRelease_ = false;
}

}  // namespace wr::platform
