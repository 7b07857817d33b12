#pragma once
// How GoogleTest prints the engine's records and enums in a failed comparison: by value
// and by name, not as bytes. Found by argument-dependent lookup; include before comparing.

#include <ostream>

#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/DeviceBridge.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Palette.h"
#include "platform/Widgets.h"

namespace wr::platform {

void PrintTo(const Vec2& v, std::ostream* os);
void PrintTo(const RectF& r, std::ostream* os);
void PrintTo(Color role, std::ostream* os);
void PrintTo(const Rgba& c, std::ostream* os);
void PrintTo(PaletteName name, std::ostream* os);
void PrintTo(TextAlign a, std::ostream* os);
void PrintTo(FillMethod f, std::ostream* os);
void PrintTo(Reachability r, std::ostream* os);
void PrintTo(Log::Level l, std::ostream* os);

}  // namespace wr::platform

namespace wr::testing {

// A wall-clock instant as its invariant text, with the fraction of a second when it has one.
void PrintWallTime(platform::WallTime t, std::ostream& os);

}  // namespace wr::testing
