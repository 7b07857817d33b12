#pragma once
// A match link for the decode benchmarks: its transport is never open, so the decoder's
// answers (none for the benchmarked frames) go nowhere.

#include <memory>

#include "Frames.h"
#include "match/SocketHandler.h"
#include "support/ScriptedTransport.h"

namespace wr::bench {

inline std::unique_ptr<match::SocketHandler> MakeBenchLink() {
  static wr::testing::TransportScript closed;
  auto link = std::make_unique<match::SocketHandler>(match::LinkOptions{"bench:443"},
                                                     wr::testing::ScriptedTransports(closed));
  link->WithState([](match::MatchState& s) { s.username = kUser; });
  return link;
}

}  // namespace wr::bench
