#pragma once
// How GoogleTest prints the match side's enums in a failed comparison: by name.

#include <ostream>

#include "game/MatchDecision.h"
#include "game/StompCodec.h"

namespace wrs {

inline void PrintTo(Outcome o, std::ostream* os) { *os << OutcomeName(o); }

inline void PrintTo(StompParse::Kind k, std::ostream* os) {
  switch (k) {
    case StompParse::Kind::Frame: *os << "Kind::Frame"; return;
    case StompParse::Kind::HeartBeat: *os << "Kind::HeartBeat"; return;
    case StompParse::Kind::Error: *os << "Kind::Error"; return;
  }
  *os << "Kind(" << static_cast<int>(k) << ')';
}

}  // namespace wrs
