#pragma once
// The JSON bodies of the events and game errors the match service sends. Kept in one
// place so the rest of the match side builds no JSON of its own.

#include <cstdint>
#include <optional>
#include <string>

#include "game/GamePorts.h"
#include "game/HintPicker.h"
#include "game/Match.h"
#include "game/Words.h"

namespace wrs::events {

std::string Started();
std::string Canceled();
// {"entity":"match","type":T} on the error queue.
std::string GameError(const char* type);
// The match with every player's card; their rows once any row exists.
std::string ProvideMatch(const Match& match);
// A scored row: `me` for the guesser. `done` and `answer` only on the guesser's own row.
std::string Submitted(bool me, const Score& score, bool done = false, std::optional<std::string> answer = {});
std::string Validated(const Score& score);
// "victory", "defeat" or "draw"; a victory carries the level and experience change.
std::string Result(const char* event, bool current, const std::string& answer, const std::optional<XpChange>& xp);
std::string Hinted(const Hint& hint);

// ISO 8601 in UTC with milliseconds: 2026-12-23T10:04:05.120Z.
std::string IsoMillis(std::int64_t unixMillis);

}  // namespace wrs::events
