#include "core/GoldLedger.h"

#include "core/Sqlite.h"

namespace wrs::ledger {

bool ApplyGold(db::Db& db, const std::string& player, int delta, const std::string& reason, const std::string& ref,
               std::int64_t now) {
  db::Stmt ins(db,
               "INSERT OR IGNORE INTO gold_ledger(player_id, delta, reason, ref, at) "
               "VALUES(?, ?, ?, ?, ?)");
  ins.Bind(1, player).Bind(2, delta).Bind(3, reason).Bind(4, ref).Bind(5, now).Run();
  if (db.Changes() == 0) return false;
  db::Stmt up(db, "UPDATE players SET gold = gold + ? WHERE id = ?");
  up.Bind(1, delta).Bind(2, player).Run();
  return true;
}

int GoldOf(db::Db& db, const std::string& player) {
  db::Stmt q(db, "SELECT gold FROM players WHERE id = ?");
  q.Bind(1, player);
  return q.Step() ? static_cast<int>(q.Int(0)) : -1;
}

}  // namespace wrs::ledger
