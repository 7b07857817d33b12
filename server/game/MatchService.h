#pragma once
// The match service made from parts, so that tests and tools can give it word lists of
// their own and a virtual clock. (The server's own, with the word files and real timers,
// is MakeMatchService in GamePorts.h.)

#include <memory>

#include "game/GamePorts.h"
#include "game/Timers.h"
#include "game/Words.h"

namespace wrs {

// With storeThread, storage calls run in order on a thread of the service's own (as in
// the server); without, on the calling thread (tests step everything synchronously).
std::unique_ptr<MatchService> MakeMatchService(GameStore& store, const MatchServiceOptions& options,
                                               std::shared_ptr<const Lexicon> lexicon,
                                               std::shared_ptr<TimerQueue> timers, bool storeThread = false);

}  // namespace wrs
