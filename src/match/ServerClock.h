#pragma once
// The server's present: the device's time plus the offset measured at start-up, stored as
// seconds under "Teloranc" (0 when missing). Match ends are compared against it.

#include <chrono>

#include "names/PrefKeys.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace wr::match {

inline platform::WallTime ServerNow(const platform::Engine& engine) {
  const std::chrono::duration<double> offset(engine.preferences().GetFloat(names::pref::ClockOffset));
  return engine.Now() + std::chrono::duration_cast<platform::WallTime::duration>(offset);
}

}  // namespace wr::match
