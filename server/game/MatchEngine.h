#pragma once
// The match service made from parts, so that tests and tools can give it word lists of
// their own and a virtual clock.

#include <memory>

#include "game/GamePorts.h"
#include "game/Timers.h"
#include "game/Words.h"

namespace wrs {

std::unique_ptr<MatchService> MakeMatchService(GameStore& store,
                                               const MatchServiceOptions& options,
                                               std::shared_ptr<const Lexicon> lexicon,
                                               std::shared_ptr<TimerQueue> timers);

}  // namespace wrs
