#pragma once
// The gold ledger: every change of a player's gold is a row, applied once per reason and
// reference, so a repeated request changes nothing.

#include <cstdint>
#include <string>

namespace wrs::db {
class Db;
}

namespace wrs::ledger {

// Credits or debits gold once per (player, reason, ref); false when already applied.
bool ApplyGold(db::Db& db, const std::string& player, int delta, const std::string& reason, const std::string& ref,
               std::int64_t now);

// The gold of a player, or -1 for an unknown one.
int GoldOf(db::Db& db, const std::string& player);

}  // namespace wrs::ledger
