/*
 * Writes the engine's value types as text. Structures show their fields, colour roles and palette
 * names go through NameOf, and enums show their qualified names. PrintWallTime is a plain helper
 * for other printers to call, since GoogleTest looks only for functions named PrintTo.
 */
#include "support/PlatformPrinters.h"

#include "platform/InvariantDate.h"

namespace wr::platform {

void PrintTo(const Vec2& v, std::ostream* os) { *os << '(' << v.x << ", " << v.y << ')'; }

void PrintTo(const RectF& r, std::ostream* os) {
  *os << "{x=" << r.x << ", y=" << r.y << ", w=" << r.w << ", h=" << r.h << '}';
}

void PrintTo(Color role, std::ostream* os) { *os << "Color::" << NameOf(role); }

// The channels are widened to int because a stream writes a char-sized integer as a character: 65
// would show as A.
void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ')';
}

void PrintTo(PaletteName name, std::ostream* os) { *os << "PaletteName(\"" << NameOf(name) << "\")"; }

// Without a default case, compiler warnings can point out an enumerator that the switch lacks. A
// value outside the list reaches the last line and prints as a number, such as TextAlign(7).
void PrintTo(TextAlign a, std::ostream* os) {
  switch (a) {
    case TextAlign::Left: *os << "TextAlign::Left"; return;
    case TextAlign::Center: *os << "TextAlign::Center"; return;
    case TextAlign::Right: *os << "TextAlign::Right"; return;
  }
  *os << "TextAlign(" << static_cast<int>(a) << ')';
}

void PrintTo(FillMethod f, std::ostream* os) {
  switch (f) {
    case FillMethod::None: *os << "FillMethod::None"; return;
    case FillMethod::Horizontal: *os << "FillMethod::Horizontal"; return;
    case FillMethod::Vertical: *os << "FillMethod::Vertical"; return;
    case FillMethod::Radial: *os << "FillMethod::Radial"; return;
  }
  *os << "FillMethod(" << static_cast<int>(f) << ')';
}

void PrintTo(Reachability r, std::ostream* os) {
  switch (r) {
    case Reachability::NotReachable: *os << "Reachability::NotReachable"; return;
    case Reachability::ViaCarrierData: *os << "Reachability::ViaCarrierData"; return;
    case Reachability::ViaLocalArea: *os << "Reachability::ViaLocalArea"; return;
  }
  *os << "Reachability(" << static_cast<int>(r) << ')';
}

void PrintTo(Log::Level l, std::ostream* os) {
  switch (l) {
    case Log::Level::Debug: *os << "Log::Level::Debug"; return;
    case Log::Level::Info: *os << "Log::Level::Info"; return;
    case Log::Level::Warn: *os << "Log::Level::Warn"; return;
    case Log::Level::Error: *os << "Log::Level::Error"; return;
  }
  *os << "Log::Level(" << static_cast<int>(l) << ')';
}

}  // namespace wr::platform

namespace wr::testing {

void PrintWallTime(platform::WallTime t, std::ostream& os) {
  os << platform::FormatInvariant(t);
  // floor goes to the earlier second even before the epoch, so the fraction is never negative:
  // 0.25 s before the epoch gives 0.75.
  const auto fraction = t - std::chrono::floor<std::chrono::seconds>(t);
  // Half a second adds " +0.5 s", which tells apart instants within one second. At the stream's
  // default precision, six significant digits show.
  if (fraction.count() != 0) os << " +" << std::chrono::duration<double>(fraction).count() << " s";
}

}  // namespace wr::testing
