#pragma once
// The server's present: the device's time plus the offset measured at start-up, stored as
// seconds under "Teloranc" (0 when missing). Match ends are compared against it.

#include "names/PrefKeys.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace wr::match {

// Held at the ends of the clock's range for an offset of centuries (a launch answer's odd
// "time"); compare with SecondsBetween, which holds any two instants.
inline platform::WallTime ServerNow(const platform::Engine& engine) {
  return platform::AddSeconds(engine.Now(), engine.preferences().GetFloat(names::pref::ClockOffset));
}

}  // namespace wr::match
