/*
 * Keeps named flags together with the time each last flipped.
 */
#include "platform/Widgets.h"

namespace wr::platform {

void Animator::SetBool(const std::string& name, bool value, double atRealSeconds) {
  Entry& e = bools_[name];
  // Setting the same value again keeps the old time. A new name starts as false, so a first false
  // is no change.
  if (e.value != value) e.changedAt = atRealSeconds;
  e.value = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second.value;
}

double Animator::ChangedAt(const std::string& name) const {
  auto it = bools_.find(name);
  return it == bools_.end() ? -1e9 : it->second.changedAt;
}

}  // namespace wr::platform
